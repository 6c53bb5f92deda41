// The entry sequence: initialise the application, give the main window its
// own task-bar entry, create Form1, run the loop, end with exit code 0.

#include "app/entry_sequence.h"

int main(int argc, char** argv) { return app::runEntrySequence(argc, argv); }
