"""End-to-end: the ribbon away from its main surface, on the real window with real
input: hints and hover in drop-downs, a click on the title bar or on the group's button closing
one, Alt+F4 with one open, the Alt chord, Alt
then Left, a window too small for a ribbon, and the right-click menu."""

import re
import sys

from keyboard_e2e import alive, keys, resize
from view_e2e import open_in_design_view, region, wait_for_view
from x_session import run_tests

TAB_ROW = bytes.fromhex("BFDBFF")  # the "Blue" scheme's tab row


def on_screen(session, x, y, w, h):
    return region(session.screenshot(), x, y, w, h)


def ribbon_on_screen(session, window, expected):
    """Where the design view's ribbon is on the screen: x, y, width, height."""
    client = session.geometry(window)
    rx, ry, rw, rh = expected.geometry["design"]["ribbon"]
    return client[0] + rx, client[1] + ry, rw, rh


def viewable_windows(session):
    """Every mapped top-level window with its geometry: popups, hints, badges and menus included."""
    tree = session.run("xwininfo", "-root", "-children")
    found = {}
    for wid, w, h, x, y in re.findall(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", tree, re.M):
        if "IsViewable" in session.run("xwininfo", "-id", wid, check=False):
            found[wid] = (int(x), int(y), int(w), int(h))
    return found


def new_window(session, before, what, condition=lambda geometry: True):
    """Waits for a window that was not there `before` and meets `condition`; returns its geometry."""
    found = []

    def look():
        found[:] = [g for wid, g in viewable_windows(session).items() if wid not in before and condition(g)]
        return bool(found)

    session.wait_for(look, what, timeout=10)
    return found[0]


def started(session):
    """The program in the design view, its window active."""
    expected, process, window = open_in_design_view(session)
    session.activate(window)
    return expected, process, window


def run_drop_down(session, window):
    """The MSI view narrowed until its "Run" group is collapsed, and that group's drop-down opened
    from the keyboard; returns the drop-down's geometry."""
    keys(session, "alt", "g", "m")
    resize(session, window, 330, 700)
    before = viewable_windows(session)
    keys(session, "alt", "g", "u")
    return new_window(session, before, "the Run group's drop-down", lambda g: g[3] > 60 and g[2] < 400)


def test_a_hint_shows_inside_a_collapsed_groups_drop_down(session):
    expected, process, window = started(session)
    x, y, w, h = run_drop_down(session, window)
    # Found from the keyboard; now opened by the mouse, on the collapsed group's button above it.
    keys(session, "Escape", "Escape", "Escape")
    before = viewable_windows(session)
    session.click(x + 19, y - 40)
    x, y, w, h = new_window(session, before, "the drop-down opened by the mouse", lambda g: g[3] > 60 and g[2] < 400)
    # The pointer comes to rest on "Run" inside it.
    before = viewable_windows(session)
    session.run("xdotool", "mousemove", "--sync", str(x + 20), str(y + 30))
    session.run("xdotool", "mousemove", "--sync", str(x + 22), str(y + 32))
    hint = new_window(session, before, "a hint under the drop-down", lambda g: g[1] > y + h - 1 and g[3] < 40)
    assert abs(hint[0] - x) < 30, f"the hint at {hint} is not under the button of the drop-down at {x}"
    alive(session, process)
    process.terminate()


def test_no_hover_is_left_after_a_drop_down_closes(session):
    expected, process, window = started(session)
    x, y, w, h = run_drop_down(session, window)
    keys(session, "Escape", "Escape", "Escape")
    client = session.geometry(window)
    # The collapsed group's button, just above where its drop-down hung.
    gx, gy = x + 4, y - 70
    cold = on_screen(session, gx, gy, 30, 60)
    before = viewable_windows(session)
    session.click(gx + 15, gy + 30)
    new_window(session, before, "the drop-down opened by the mouse", lambda g: g[3] > 60 and g[2] < 400)
    # Away over the picture while the drop-down holds the pointer, then closed from the keyboard.
    session.run("xdotool", "mousemove", "--sync", str(client[0] + 100), str(client[1] + 500))
    keys(session, "Escape")
    session.wait_for(lambda: on_screen(session, gx, gy, 30, 60) == cold,
                     "the collapsed group to look as before it was hovered", timeout=5)
    process.terminate()


def test_a_click_on_the_title_bar_closes_a_drop_down_and_its_button_toggles_it(session):
    expected, process, window = started(session)
    x, y, w, h = run_drop_down(session, window)
    keys(session, "Escape", "Escape", "Escape")
    client = session.geometry(window)
    gx, gy = x + 19, y - 40  # the collapsed group's button above where its drop-down hung
    for closing in ("the title bar", "the group's button"):
        before = viewable_windows(session)
        session.click(gx, gy)
        new_window(session, before, "the drop-down opened by the mouse", lambda g: g[3] > 60 and g[2] < 400)
        drop_down = next(wid for wid in viewable_windows(session) if wid not in before)
        # The title bar the window manager draws, which the program never sees pressed; or the button
        # that opened it, which shuts it again rather than opening it anew.
        session.click(*((client[0] + client[2] // 2, client[1] - 8) if closing == "the title bar" else (gx, gy)))
        session.wait_for(lambda: drop_down not in viewable_windows(session), f"a click on {closing} to close it",
                         timeout=5)
    alive(session, process)
    process.terminate()


def test_alt_f4_with_a_drop_down_open_closes_the_window(session):
    expected, process, window = started(session)
    run_drop_down(session, window)
    session.run("xdotool", "key", "alt+F4")
    session.wait_for(lambda: process.poll() is not None, "the program to end")
    assert process.returncode == 0, f"exit code {process.returncode}: {session.stderr_of(process)}"


def test_the_alt_chord_is_alt_then_the_letter(session):
    expected, process, window = started(session)
    keys(session, "alt+g", "m")
    wait_for_view(session, window, expected, "msi")
    # From another tab's level a chord starts at the tabs again.
    keys(session, "alt+p", "alt+g", "d")
    wait_for_view(session, window, expected, "design")
    process.terminate()


def test_alt_then_left_shows_the_tab_it_selects(session):
    expected, process, window = started(session)
    x, y, w, h = ribbon_on_screen(session, window, expected)
    groups = (x, y + 30, w, h - 30)
    general = on_screen(session, *groups)
    keys(session, "alt", "Left")
    session.wait_for(lambda: on_screen(session, *groups) != general, "the groups of the tab Left selected")
    # Left again goes round to "General"; Down goes into its groups, Right to "MSI", Enter clicks it.
    keys(session, "Left", "Down", "Right", "Return")
    wait_for_view(session, window, expected, "msi")
    process.terminate()


def test_a_tiny_window_gives_the_whole_ribbon_to_the_view_and_gets_it_back(session):
    expected, process, window = started(session)
    for width, height in ((280, 600), (600, 200)):
        resize(session, window, width, height)
        client = session.geometry(window)
        top = (client[0] + 100, client[1] + 5, 1, 1)
        session.wait_for(lambda: on_screen(session, *top) != TAB_ROW, f"the tab row to give way at {width} x {height}")
        # Nothing to minimise: the shortcut waits for a ribbon, and changes nothing the test could wait
        # for; were it to minimise the ribbon after all, the design view would not come back below.
        session.run("xdotool", "key", "--clearmodifiers", "ctrl+F1")
        alive(session, process)
    resize(session, window, 1022, 813)
    wait_for_view(session, window, expected, "design")
    process.terminate()


def test_right_click_offers_minimize_the_ribbon(session):
    expected, process, window = started(session)
    x, y, _, _ = ribbon_on_screen(session, window, expected)
    # A point of the group area, in the ribbon's coordinates.
    gx, gy = 500, 60
    # Opened over a tab, so that a hover the menu left behind would show in the last comparison.
    tx, ty, tw, th = expected.geometry["design"]["tabs"]["Project"]
    for turn in ("minimise", "restore"):
        before = viewable_windows(session)
        session.run("xdotool", "mousemove", "--sync", str(x + tx + tw // 2), str(y + ty + th // 2))
        session.run("xdotool", "click", "3")
        new_window(session, before, "the ribbon's context menu", lambda g: g[3] < 60)
        # Away over the picture while the menu holds the pointer, then chosen from the keyboard.
        session.run("xdotool", "mousemove", "--sync", str(x + 600), str(y + 500))
        keys(session, "Down", "Return")
        if turn == "minimise":
            # Where the groups were, the view now shows.
            drawn = region(expected.image("ribbon_design"), gx, gy, 1, 1)
            session.wait_for(lambda: on_screen(session, x + gx, y + gy, 1, 1) != drawn, "the ribbon to minimise")
    wait_for_view(session, window, expected, "design")
    process.terminate()


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
