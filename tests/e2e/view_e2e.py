"""End-to-end: the view buttons of the real program, clicked with real X input,
checked against what the program should draw, pixel for pixel."""

import sys

from x_session import Expected, run_tests

PROGRAM, PROBE = sys.argv[1], sys.argv[2]


def region(shot, x, y, w, h):
    sw, _, pixels = shot
    return b"".join(pixels[((y + row) * sw + x) * 3:((y + row) * sw + x + w) * 3] for row in range(h))


def view_matches(shot, client, expected, view):
    """Whether the view area shows the view's picture from its top-left corner, background elsewhere."""
    geo = expected.geometry[view]
    vx, vy, _, _ = geo["view_area"]
    # The view area takes whatever the ribbon and the 23-pixel status bar leave of the window.
    vw, vh = client[2] - vx, client[3] - vy - 23
    pw, ph, picture = expected.image(view)
    w, h = min(pw, vw), min(ph, vh)
    ox, oy = client[0] + vx, client[1] + vy
    for row in range(h):
        if region(shot, ox, oy + row, w, 1) != picture[row * pw * 3:(row * pw + w) * 3]:
            return False
    strip = region(shot, ox + pw, oy, vw - pw, h) if vw > pw else b""
    return strip == expected.background * (len(strip) // 3)


def ribbon_matches(shot, client, expected, view):
    rx, ry, rw, rh = expected.geometry[view]["ribbon"]
    if client[2] != rw:
        raise AssertionError(f"the window is {client[2]} wide but the ribbon was drawn for {rw}")
    w, h, pixels = expected.image("ribbon_" + view)
    return (w, h) == (rw, rh) and region(shot, client[0] + rx, client[1] + ry, rw, rh) == pixels


def wait_for_view(session, window, expected, view, timeout=10.0):
    session.wait_for_window(window, {"picture": lambda shot, client: view_matches(shot, client, expected, view),
                                     "ribbon": lambda shot, client: ribbon_matches(shot, client, expected, view)},
                            f"the {view} view", timeout)


def click_button(session, window, expected, view, caption):
    client = session.geometry(window)
    rx, ry, _, _ = expected.geometry[view]["ribbon"]
    bx, by, bw, bh = expected.geometry[view]["buttons"][caption]
    session.click(client[0] + rx + bx + bw // 2, client[1] + ry + by + bh // 2)
    # Rest the pointer on the picture, away from every button, so no hot look or hint remains.
    session.run("xdotool", "mousemove", "--sync", str(client[0] + 600), str(client[1] + 500))


def open_in_design_view(session, maximised=False):
    """Starts the program and waits until it shows the design view; returns what it should
    draw, the process and its window."""
    process = session.start(PROGRAM)
    window = session.find_window("Form1", process)
    expected = Expected(PROBE, session.env, session.geometry(window)[2:] if maximised else None)
    session.run("xdotool", "mousemove", "--sync", "1270", "1010")
    wait_for_view(session, window, expected, "design")
    return expected, process, window


def test_opens_in_the_design_view_without_page_tabs(session):
    expected, process, window = open_in_design_view(session)
    process.terminate()


def test_view_buttons_switch_the_picture_and_the_ribbon(session):
    expected, process, window = open_in_design_view(session)
    click_button(session, window, expected, "design", "MSI")
    wait_for_view(session, window, expected, "msi")
    click_button(session, window, expected, "msi", "MSI")
    wait_for_view(session, window, expected, "msi")
    click_button(session, window, expected, "msi", "Design")
    wait_for_view(session, window, expected, "design")
    process.terminate()


def test_minimising_and_restoring_keeps_the_current_view(session):
    expected, process, window = open_in_design_view(session)
    click_button(session, window, expected, "design", "MSI")
    wait_for_view(session, window, expected, "msi")
    session.run("xdotool", "windowminimize", "--sync", window)
    session.run("xdotool", "windowactivate", "--sync", window)
    session.run("xdotool", "mousemove", "--sync", "1270", "1010")
    wait_for_view(session, window, expected, "msi")
    process.terminate()


def test_a_maximised_start_spans_the_screen_and_keeps_the_picture_at_natural_size(session):
    expected, process, window = open_in_design_view(session, maximised=True)
    _, _, width, height = session.geometry(window)
    assert width == 1280 and height > 900, f"not maximised: {width} x {height}"
    click_button(session, window, expected, "design", "MSI")
    wait_for_view(session, window, expected, "msi")
    process.terminate()


test_a_maximised_start_spans_the_screen_and_keeps_the_picture_at_natural_size.session = {
    "maximise_class": "installer-ribbon"}


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
