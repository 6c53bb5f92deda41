"""End-to-end: the real program driven by the keyboard alone (Alt, then key tips),
and resized narrow and wide again, checked against what the program should draw."""

import sys

from view_e2e import open_in_design_view, wait_for_view
from x_session import run_tests


def keys(session, *names):
    """Each key, once what it changes is on the screen."""
    for name in names:
        session.key(name)


def resize(session, window, width, height):
    """The window at the new size, and what the program draws at it on the screen."""
    session.run("xdotool", "windowsize", "--sync", window, str(width), str(height))
    session.wait_for(lambda: session.geometry(window)[2:] == (width, height), f"the window at {width} x {height}")
    session.settle()


def alive(session, process):
    assert process.poll() is None, f"the program ended with {process.returncode}: {session.stderr_of(process)}"


def test_alt_and_key_tips_switch_the_views(session):
    expected, process, window = open_in_design_view(session)
    session.activate(window)
    keys(session, "alt", "g", "m")
    wait_for_view(session, window, expected, "msi")
    keys(session, "alt", "g", "d")
    wait_for_view(session, window, expected, "design")
    # F10 enters too, and Esc at each level leaves nothing behind on the ribbon.
    keys(session, "F10", "g", "Escape", "Escape")
    wait_for_view(session, window, expected, "design")
    process.terminate()


def test_arrows_and_enter_click_the_framed_button(session):
    expected, process, window = open_in_design_view(session)
    session.activate(window)
    keys(session, "alt", "Down", "Right", "Return")
    wait_for_view(session, window, expected, "msi")
    process.terminate()


def test_narrow_and_wide_again_comes_back_to_the_same_ribbon(session):
    expected, process, window = open_in_design_view(session)
    session.activate(window)
    keys(session, "alt", "g", "m")
    wait_for_view(session, window, expected, "msi")
    for width, height in ((360, 600), (280, 600), (700, 200), (300, 300), (1022, 813)):
        resize(session, window, width, height)
        alive(session, process)
    wait_for_view(session, window, expected, "msi")
    keys(session, "alt", "g", "d")
    wait_for_view(session, window, expected, "design")
    resize(session, window, 330, 500)
    alive(session, process)
    resize(session, window, 1022, 813)
    wait_for_view(session, window, expected, "design")
    process.terminate()


def test_ctrl_f1_minimises_and_restores(session):
    expected, process, window = open_in_design_view(session)
    session.activate(window)
    keys(session, "ctrl+F1")
    alive(session, process)
    keys(session, "ctrl+F1")
    wait_for_view(session, window, expected, "design")
    process.terminate()


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
