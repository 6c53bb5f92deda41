// The entry sequence: initialise the application, give the main window its
// own task-bar entry, create Form1, run the loop, end with exit code 0.

#include "forms/application.h"
#include "main_window/form1.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool DisplayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "installer-ribbon: no display to open the window on (DISPLAY is not set); "
                     "run it on a desktop, or under a virtual one: xvfb-run -a installer-ribbon\n");
        return EXIT_FAILURE;
    }
    // The program takes no command line: Qt is not handed any argument to interpret either.
    int qtArgc = argc > 0 ? 1 : 0;
    forms::TApplication application(qtArgc, argv);
    application.SetMainFormOnTaskBar(true);
    application.CreateForm(main_window::Form1);
    return application.Run();
}
