"""End-to-end: the real program in a real X session, started, measured and
closed the way a person's desktop does it."""

import os
import signal
import subprocess
import sys

from x_session import XSession, run_tests

PROGRAM = sys.argv[1]


def start(session):
    process = session.start(PROGRAM)
    window = session.find_window("Form1", process)
    return process, window


def test_window_maps_with_its_title_and_client_size(session):
    process, window = start(session)
    _, _, width, height = session.geometry(window)
    assert (width, height) == (1022, 813), f"client area {width} x {height}"
    process.terminate()
    process.wait(20)


def test_close_request_ends_the_process_with_exit_code_0(session):
    process, window = start(session)
    session.activate(window)
    session.run("xdotool", "key", "--clearmodifiers", "alt+F4")
    assert process.wait(20) == 0
    assert session.stderr_of(process).strip() == ""


def test_session_end_signals_end_the_process_with_exit_code_0(session):
    for sig in (signal.SIGTERM, signal.SIGHUP):
        process, _ = start(session)
        process.send_signal(sig)
        assert process.wait(20) == 0, f"after {sig.name}"


def test_without_a_display_it_says_so_and_how_to_run_it(_session):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=30)
    assert result.returncode != 0
    assert "xvfb-run" in result.stderr and len(result.stderr.strip().splitlines()) == 1, result.stderr


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
