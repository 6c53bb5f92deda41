#include "app/entry_sequence.h"

#include "app/display_failure.h"
#include "app/display_scale.h"
#include "app/platform_choice.h"

#include "forms/application.h"
#include "forms/session_end.h"
#include "main_window/form1.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>

namespace app {

namespace {

int start(int argc, char** argv) {
    // First of all, so that a signal at any later moment ends the program in order.
    forms::catchSessionEndSignals();
    if (!checkDisplayScale()) return EXIT_FAILURE;
    // The program takes no command line: Qt is handed no argument of the user's to interpret either.
    QByteArray platform = preferredPlatform();
    char platformOption[] = "-platform";
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, platformOption, platform.data(), nullptr};
    int qtArgc = argc > 0 ? (platform.isEmpty() ? 1 : 3) : 0;
    // Guarded while the application object connects to its display: a fatal message from Qt then
    // means there is none to reach.
    std::optional<DisplayFailureGuard> displayGuard(std::in_place);
    forms::TApplication application(qtArgc, qtArgv);
    displayGuard.reset();
    if (!checkScreenDepth()) return EXIT_FAILURE;
    application.setMainFormOnTaskBar(true);
    try {
        application.createForm(main_window::Form1);
    } catch (...) {
        // Without its window the program has nothing to go on with: say why, then end.
        return application.showFatalError(std::current_exception());
    }
    return application.run();
}

}  // namespace

int runEntrySequence(int argc, char** argv) {
    try {
        return start(argc, argv);
    } catch (const std::bad_alloc&) {
        // Out of memory before a window could say so (Qt's font database, read as the application
        // object is made, throws it): one line, and no abort with a core.
        std::fputs(
            "installer-ribbon: out of memory while starting; free some memory, or raise the limit "
            "on it (ulimit -v)\n",
            stderr);
        // Not through the static destructors: a mutex Qt's font database held as it threw would warn.
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
}

}  // namespace app
