"""End-to-end: the program started where no display answers (an X display with no
server, a name that is no display, a Wayland socket that is not there, a platform
that cannot start). Each ends at once with exit code 1, not by a signal (so with no
core dump), and with one line that names what could not be reached and what to do."""

import os
import resource
import subprocess
import sys
import tempfile

from x_session import run_tests

PROGRAM = os.path.abspath(sys.argv[1])
LEAD = "installer-ribbon: no display to open the window on "
ADVICE = "or run it under a virtual one: xvfb-run -a installer-ribbon"


def free_display():
    """An X display number that no server on this machine holds."""
    for n in range(68, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    raise RuntimeError("no free display number")


NO_SERVER = free_display()

# case: (the variables that choose the display, what the line says of them)
CASES = {
    "nothing_set": ({}, "(DISPLAY is not set); run it on a desktop, "),
    "x_display_without_server": ({"DISPLAY": NO_SERVER}, f"(cannot reach DISPLAY={NO_SERVER}); check DISPLAY, "),
    "not_a_display_name": ({"DISPLAY": "nonsense:foo"}, "(cannot reach DISPLAY=nonsense:foo); check DISPLAY, "),
    "wayland_socket_missing": ({"WAYLAND_DISPLAY": "nowhere"},
                               "(cannot reach WAYLAND_DISPLAY=nowhere); check WAYLAND_DISPLAY, "),
    "neither_answers": ({"DISPLAY": NO_SERVER, "WAYLAND_DISPLAY": "nowhere"},
                        f"(cannot reach DISPLAY={NO_SERVER}, WAYLAND_DISPLAY=nowhere); "
                        "check DISPLAY and WAYLAND_DISPLAY, "),
    "wayland_platform_without_compositor": ({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "nowhere"},
                                            "(cannot reach WAYLAND_DISPLAY=nowhere, QT_QPA_PLATFORM=wayland); "
                                            "check WAYLAND_DISPLAY and QT_QPA_PLATFORM, "),
    "x_platform_without_display": ({"QT_QPA_PLATFORM": "xcb"},
                                   "(cannot reach QT_QPA_PLATFORM=xcb); check QT_QPA_PLATFORM, "),
    "unknown_platform": ({"QT_QPA_PLATFORM": "nonsense"},
                         "(cannot reach QT_QPA_PLATFORM=nonsense); check QT_QPA_PLATFORM, "),
}


def allow_core_dumps():
    """So that an abort would leave its core in the working folder, where the check looks."""
    hard = resource.getrlimit(resource.RLIMIT_CORE)[1]
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))


def check(variables, said):
    with tempfile.TemporaryDirectory(prefix="e2e-runtime-") as runtime:
        os.chmod(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
        env.update(variables, XDG_RUNTIME_DIR=runtime)
        result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=60, cwd=runtime,
                                preexec_fn=allow_core_dumps)
        assert result.returncode == 1, f"ended with {result.returncode}: {result.stderr}"
        assert result.stderr == LEAD + said + ADVICE + "\n", result.stderr
        assert not [f for f in os.listdir(runtime) if f.startswith("core")], "a core dump was written"


def make_test(variables, said):
    def test(_session):
        check(variables, said)
    test.session = None  # no display is the point
    return test


for _name, (_variables, _said) in CASES.items():
    globals()[f"test_{_name}"] = make_test(_variables, _said)

if __name__ == "__main__":
    sys.exit(run_tests(globals()))
