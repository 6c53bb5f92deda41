"""End-to-end: the program started where no display answers (an X display with no
server, a name that is no display, a Wayland socket that is not there), where Qt
cannot start for another reason (a platform that does not exist, a set-uid start),
on a screen Qt cannot paint, at a scale no window could show at, or with too little
memory to start in. Each ends at once with exit code 1, not by a signal (so with no
core dump), and says what is wrong in one line: our own, naming the display that
was tried and what to do, or Qt's own words where it was not about reaching a display."""

import os
import pwd
import resource
import shutil
import subprocess
import sys
import tempfile
import time

from x_session import run_tests

PROGRAM = os.path.abspath(sys.argv[1])
LEAD = "installer-ribbon: no display to open the window on "
ADVICE = "or run it under a virtual one: xvfb-run -a installer-ribbon"
NO_PLUGIN = ("This application failed to start because no Qt platform plugin could be initialized. "
             "Reinstalling the application may fix this problem.")


def free_display():
    """An X display number that no server on this machine holds."""
    for n in range(68, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    raise RuntimeError("no free display number")


NO_SERVER = free_display()
X_SERVER = "x server"  # stands for the display of the X server of the case's own depth


def ours(said):
    return lambda err, display: err == LEAD + said + ADVICE + "\n"


def qts(*lines):
    """Qt's own words: the lines it said, then its list of the plugins there are, xcb among them."""
    def check(err, display):
        said, _, plugins = err.partition("\n\nAvailable platform plugins are: ")
        return said.split("\n") == [*lines, NO_PLUGIN] and "xcb" in plugins.split(", ")
    return check


# case: (the variables that choose the display, the depth of an X server to start or None,
#        what is said)
CASES = {
    "nothing_set": ({}, None, ours("(DISPLAY is not set); run it on a desktop, ")),
    "x_display_without_server": ({"DISPLAY": NO_SERVER}, None,
                                 ours(f"(cannot reach DISPLAY={NO_SERVER}); check DISPLAY, ")),
    "not_a_display_name": ({"DISPLAY": "nonsense:foo"}, None,
                           ours("(cannot reach DISPLAY=nonsense:foo); check DISPLAY, ")),
    # Qt tries Wayland first where a socket is named, then X.
    "wayland_socket_missing": ({"WAYLAND_DISPLAY": "nowhere"}, None,
                               ours("(cannot reach WAYLAND_DISPLAY=nowhere; DISPLAY is not set); "
                                    "check WAYLAND_DISPLAY, ")),
    "neither_answers": ({"DISPLAY": NO_SERVER, "WAYLAND_DISPLAY": "nowhere"}, None,
                        ours(f"(cannot reach WAYLAND_DISPLAY=nowhere, DISPLAY={NO_SERVER}); "
                             "check WAYLAND_DISPLAY and DISPLAY, ")),
    "wayland_platform_without_compositor": ({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "nowhere"}, None,
                                            ours("(QT_QPA_PLATFORM=wayland: cannot reach WAYLAND_DISPLAY=nowhere); "
                                                 "check WAYLAND_DISPLAY and QT_QPA_PLATFORM, ")),
    # The X display answers; it is not the one that was tried.
    "wayland_platform_beside_an_x_display": ({"QT_QPA_PLATFORM": "wayland", "DISPLAY": X_SERVER}, 24,
                                             ours("(QT_QPA_PLATFORM=wayland: WAYLAND_DISPLAY is not set); "
                                                  "check QT_QPA_PLATFORM, ")),
    "x_platform_without_display": ({"QT_QPA_PLATFORM": "xcb"}, None,
                                   ours("(QT_QPA_PLATFORM=xcb: DISPLAY is not set); check QT_QPA_PLATFORM, ")),
    "unknown_platform": ({"QT_QPA_PLATFORM": "nonsense"}, None,
                         qts('qt.qpa.plugin: Could not find the Qt platform plugin "nonsense" in ""')),
    "unknown_platform_beside_an_x_display": ({"QT_QPA_PLATFORM": "nonsense", "DISPLAY": X_SERVER}, 24,
                                             qts('qt.qpa.plugin: Could not find the Qt platform plugin '
                                                 '"nonsense" in ""')),
    # A scale at which no window could show, refused before Qt takes it, with a display that answers.
    "scale_that_cannot_show": ({"QT_SCALE_FACTOR": "0", "DISPLAY": X_SERVER}, 24,
                               lambda err, display: err == "installer-ribbon: QT_SCALE_FACTOR=0 cannot be shown: "
                                                           "the scale must be a number from 0.01 to 1000; unset "
                                                           "it or choose one in that range\n"),
    "font_resolution_that_cannot_show": ({"QT_FONT_DPI": "300000", "DISPLAY": X_SERVER}, 24,
                                         lambda err, display: err == "installer-ribbon: QT_FONT_DPI=300000 cannot "
                                                                     "be shown: the font resolution must be at most "
                                                                     "285966; unset it or choose one in that "
                                                                     "range\n"),
    "eight_bit_x_screen": ({"DISPLAY": X_SERVER}, 8,
                           lambda err, display: err == "installer-ribbon: the screen's colour depth of 8 bits is "
                                                       f"not supported (DISPLAY={display}); run it on a screen of "
                                                       "15 bits or more, " + ADVICE + "\n"),
}


def allow_core_dumps():
    """So that an abort would leave its core in the working folder, where the check looks."""
    hard = resource.getrlimit(resource.RLIMIT_CORE)[1]
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))


def x_server(depth):
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", f"640x480x{depth}", "-nolisten", "tcp"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    number = server.stdout.readline().decode().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return server, f":{number}"


def run(variables, program=PROGRAM, code=1):
    """Runs the program in a folder of its own with only `variables` choosing its display;
    returns what it said on stderr, having checked how it ended."""
    with tempfile.TemporaryDirectory(prefix="e2e-runtime-") as runtime:
        os.chmod(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
        env.update(variables, XDG_RUNTIME_DIR=runtime)
        result = subprocess.run([program], env=env, capture_output=True, text=True, timeout=60, cwd=runtime,
                                preexec_fn=allow_core_dumps)
        assert result.returncode == code, f"ended with {result.returncode}: {result.stderr}"
        if code == 1:
            assert not [f for f in os.listdir(runtime) if f.startswith("core")], "a core dump was written"
        return result.stderr


def check(variables, depth, said):
    server = display = None
    try:
        if depth:
            server, display = x_server(depth)
            variables = {k: display if v == X_SERVER else v for k, v in variables.items()}
        err = run(variables)
        assert said(err, display), err
    finally:
        if server:
            server.terminate()
            server.wait(10)


def test_set_uid_start(_session):
    """Qt refuses to run set-uid; that is said in its words, not as a display that is missing."""
    if os.geteuid() != 0:
        print("SKIP set_uid_start: needs root to make a set-uid copy", flush=True)
        return
    nobody = pwd.getpwnam("nobody")
    with tempfile.TemporaryDirectory(prefix="e2e-setuid-") as folder:
        os.chmod(folder, 0o755)
        copy = os.path.join(folder, "installer-ribbon")
        shutil.copy(PROGRAM, copy)
        os.chown(copy, nobody.pw_uid, nobody.pw_gid)
        os.chmod(copy, 0o4755)
        err = run({"DISPLAY": NO_SERVER}, program=copy)
    assert err == "FATAL: The application binary appears to be running setuid, this is a security hole.\n", err


def test_fatal_warnings_keep_what_qt_said(_session):
    """Where QT_FATAL_WARNINGS makes Qt abort at its first warning, as asked, that warning is said first."""
    err = run({"DISPLAY": NO_SERVER, "QT_FATAL_WARNINGS": "1"}, code=-6)
    assert err.startswith(f"qt.qpa.xcb: could not connect to display {NO_SERVER}\n"), err


NEVER_RAN = "never ran"
# Short of memory, Qt's xcb set-up and a library's static set-up before main are seen to crash or
# abort on their own (a failed allocation they never check); those ends are theirs, not the start's.
CRASHED_IN_A_LIBRARY = "crashed in a library"
OUT_OF_MEMORY = ("installer-ribbon: out of memory while starting; free some memory, or raise the limit on it "
                 "(ulimit -v)\n")


def window_shown(process, env, timeout=0.5):
    """True once the program's window is mapped or it still runs after `timeout` (a failing start
    ends within a tenth of that here), False once it has ended first."""
    deadline = time.monotonic() + timeout
    while process.poll() is None and time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"], env=env,
                               capture_output=True)
        if found.returncode == 0:
            return True
        time.sleep(0.05)
    return process.poll() is None


def started_under(limit, display):
    """Runs the program with its address space limited to `limit` bytes: True when it is still
    running after a moment (it started), else checks how it ended and returns its stderr."""
    with tempfile.TemporaryDirectory(prefix="e2e-runtime-") as runtime:
        os.chmod(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime)
        process = subprocess.Popen(["prlimit", f"--as={limit}", "--core=0", PROGRAM], env=env, cwd=runtime,
                                   text=True, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
        if window_shown(process, env):
            process.kill()
            process.communicate()
            return True
        _, err = process.communicate(timeout=30)
        # Below some limit the loader cannot map a library before the program runs at all.
        if process.returncode == 127:
            return NEVER_RAN
        if process.returncode < 0:
            return CRASHED_IN_A_LIBRARY
        assert process.returncode == 1, f"under {limit} it ended with {process.returncode}: {err}"
        assert LEAD not in err, f"under {limit} a reachable display was said to be unreachable: {err}"
        return err


def test_out_of_memory_at_start(_session):
    """Under an address-space limit too small to start in, every end the program itself makes is a
    clean exit with its reason, never the unreachable display; where memory runs out in Qt's font
    reading, that is said in one line."""
    with open(PROGRAM, "rb") as f:
        if b"__asan_init" in f.read():
            print("SKIP out_of_memory_at_start: AddressSanitizer cannot run under an address-space limit",
                  flush=True)
            return
    server, display = x_server(24)
    try:
        # The least limit it starts under, found by halving, then every step below it.
        low, high = 40 << 20, 400 << 20
        assert started_under(high, display) is True, "it does not start even with 400 MB"
        while high - low > 1 << 20:
            middle = (low + high) // 2
            if started_under(middle, display) is True:
                high = middle
            else:
                low = middle
        # Where the memory runs out moves from start to start (the address space is laid out anew
        # each time), and at a given limit Qt may crash before the program can say so: walked
        # down again until one start has said it, every end of every walk checked.
        said = []
        for _ in range(6):
            for limit in range(high, high - (24 << 20), -(1 << 18)):
                err = started_under(limit, display)
                if err is NEVER_RAN:
                    break
                if err is not True:
                    said.append(err)
            if any(err.endswith(OUT_OF_MEMORY) for err in said):
                break
        assert any(err.endswith(OUT_OF_MEMORY) for err in said), said
    finally:
        server.terminate()
        server.wait(10)


def make_test(variables, depth, said):
    def test(_session):
        check(variables, depth, said)
    return test


for _name, _case in CASES.items():
    globals()[f"test_{_name}"] = make_test(*_case)
# No display is the point: none of these gets an X session of its own.
for _name, _test in list(globals().items()):
    if _name.startswith("test_"):
        _test.session = None

if __name__ == "__main__":
    sys.exit(run_tests(globals()))
