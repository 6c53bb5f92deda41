#include "entry_sequence.h"

#include "forms/application.h"
#include "forms/session_end.h"
#include "main_window/form1.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace app {

namespace {

bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int runEntrySequence(int argc, char** argv) {
    // First of all, so that a signal at any later moment ends the program in order.
    forms::catchSessionEndSignals();
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "installer-ribbon: no display to open the window on (DISPLAY is not set); "
                     "run it on a desktop, or under a virtual one: xvfb-run -a installer-ribbon\n");
        return EXIT_FAILURE;
    }
    // The program takes no command line: Qt is not handed any argument to interpret either.
    int qtArgc = argc > 0 ? 1 : 0;
    forms::TApplication application(qtArgc, argv);
    application.setMainFormOnTaskBar(true);
    try {
        application.createForm(main_window::Form1);
    } catch (...) {
        // Without its window the program has nothing to go on with: say why, then end.
        return application.showFatalError(std::current_exception());
    }
    return application.run();
}

}  // namespace app
