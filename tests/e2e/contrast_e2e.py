"""End-to-end: the ribbon's texts on the real window are readable, measured the way a
person with a screenshot would: the strongest pixel of each text against every pixel of
the ground beside it, by the WCAG 2 contrast ratio."""

import sys

from x_session import run_tests
from view_e2e import open_in_design_view, region

MINIMUM = 4.5


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def pixels(shot, x, y, w, h):
    data = region(shot, x, y, w, h)
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def text_contrast(shot, origin, rect, margin):
    """The worst contrast of a line of text centred in `rect`: its most contrasting pixel
    against every ground pixel of the same rows in the `margin` columns left of the text."""
    x, y, w, h = rect
    x, y = x + origin[0], y + origin[1]
    ground = pixels(shot, x + margin[0], y, margin[1] - margin[0], h)
    text = pixels(shot, x + margin[1], y, w - 2 * margin[1], h)
    mean = sum(map(luminance, ground)) / len(ground)
    ink = max(text, key=lambda p: abs(luminance(p) - mean))
    return min(ratio(ink, g) for g in ground)


def check(shot, origin, rects, margin, what, trim=(2, 2)):
    for name, (x, y, w, h) in rects.items():
        found = text_contrast(shot, origin, (x, y + trim[0], w, h - trim[0] - trim[1]), margin)
        assert found >= MINIMUM, f"{what} {name!r}: {found:.2f} : 1"


def ribbon_origin(session, window, expected, view):
    client = session.geometry(window)
    rx, ry, _, _ = expected.geometry[view]["ribbon"]
    return client[0] + rx, client[1] + ry


def show_project_tab(session, window, expected):
    """Clicks the Project tab and waits until the ribbon shows what the program should draw for it."""
    origin = ribbon_origin(session, window, expected, "design")
    tx, ty, tw, th = expected.geometry["design"]["tabs"]["Project"]
    session.click(origin[0] + tx + tw // 2, origin[1] + ty + th // 2)
    session.run("xdotool", "mousemove", "--sync", "1270", "1010")
    w, h, drawn = expected.image("ribbon_project")
    session.wait_for(lambda: region(session.screenshot(), *origin, w, h) == drawn, "the Project tab")


def test_tab_button_and_group_captions_are_readable_on_both_tabs(session):
    expected, process, window = open_in_design_view(session)
    for view in ("design", "project"):
        if view == "project":
            show_project_tab(session, window, expected)
        shot = session.screenshot()
        origin = ribbon_origin(session, window, expected, view)
        geometry = expected.geometry[view]
        check(shot, origin, geometry["group_captions"], (3, 6), "group caption")
        check(shot, origin, geometry["tabs"], (3, 6), "tab", trim=(5, 4))
        check(shot, origin, geometry["button_captions"], (2, 4), "button caption", trim=(0, 3))
    process.terminate()


def test_a_pressed_button_keeps_its_caption_readable(session):
    expected, process, window = open_in_design_view(session)
    origin = ribbon_origin(session, window, expected, "design")
    bx, by, bw, bh = expected.geometry["design"]["buttons"]["Deploy"]
    session.run("xdotool", "mousemove", "--sync", str(origin[0] + bx + bw // 2), str(origin[1] + by + bh // 2))
    session.run("xdotool", "mousedown", "1")
    try:
        caption = {"Deploy": expected.geometry["design"]["button_captions"]["Deploy"]}

        def pressed_and_readable():
            shot = session.screenshot()
            # The pressed face is orange: its centre's red well above its blue.
            centre = pixels(shot, origin[0] + bx + bw // 2, origin[1] + by + 4, 1, 1)[0]
            if centre[0] - centre[2] < 60:
                return False
            check(shot, origin, caption, (2, 4), "pressed button caption", trim=(0, 3))
            return True

        session.wait_for(pressed_and_readable, "the button to show as pressed")
    finally:
        # Released off the button, so it is not clicked.
        session.run("xdotool", "mousemove", "--sync", str(origin[0] + 600), str(origin[1] + 500))
        session.run("xdotool", "mouseup", "1")
    process.terminate()


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
