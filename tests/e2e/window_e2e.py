"""End-to-end: the real program in a real X session, started, measured and
closed the way a person's desktop does it."""

import os
import re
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


def test_the_main_window_has_its_own_task_bar_entry(session):
    process, window = start(session)
    clients = session.run("xprop", "-root", "_NET_CLIENT_LIST")
    assert int(window) in [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", clients)], clients
    state = session.run("xprop", "-id", window, "_NET_WM_STATE")
    assert "SKIP_TASKBAR" not in state, state
    transient = session.run("xprop", "-id", window, "WM_TRANSIENT_FOR")
    assert "not found" in transient, transient
    process.terminate()
    process.wait(20)


def test_window_offers_its_icon_at_every_size_it_carries(session):
    process, window = start(session)

    def sizes():
        # xprop reads only the first few kilobytes of a property unless told more.
        icon = session.run("xprop", "-len", "4000000", "-id", window, "_NET_WM_ICON", check=False)
        return sorted({int(s) for s in re.findall(r"Icon \((\d+) x \1\)", icon)})

    # The icon follows the window's first frame.
    session.wait_for(lambda: sizes() == [32, 64, 128, 256], "the icon at every size")
    process.terminate()
    process.wait(20)


def test_cannot_be_made_so_small_that_the_status_bar_covers_the_ribbon(session):
    process, window = start(session)
    hints = session.run("xprop", "-id", window, "WM_NORMAL_HINTS")
    minimum = re.search(r"minimum size: (\d+) by (\d+)", hints)
    assert minimum, hints
    # The ribbon's height, whatever its fonts make it, and the status bar's 23 pixels.
    assert int(minimum.group(2)) > 23 + 60, hints
    session.run("xdotool", "windowsize", "--sync", window, "400", "30")
    session.wait_for(lambda: session.geometry(window)[2] == 400, "the window at 400 wide")
    assert session.geometry(window)[3] == int(minimum.group(2)), session.geometry(window)
    process.terminate()
    process.wait(20)


def test_close_request_ends_the_process_with_exit_code_0(session):
    process, window = start(session)
    session.activate(window)
    session.run("xdotool", "key", "--clearmodifiers", "alt+F4")
    # On a loaded machine this has taken over 20 s; a close that never comes still fails.
    assert process.wait(60) == 0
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
