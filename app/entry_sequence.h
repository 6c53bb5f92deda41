#pragma once

namespace app {

// The program from its first instruction to its exit code: signal handling, the
// application object, Form1 as the main window on the task bar, the loop.
int runEntrySequence(int argc, char** argv);

}  // namespace app
