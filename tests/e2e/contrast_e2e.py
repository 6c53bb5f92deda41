"""End-to-end: the ribbon's texts on the real window are readable, measured the way a
person with a screenshot would: the strongest pixel of each text against every pixel of
the ground beside it, by the WCAG 2 contrast ratio. Over a table of desktop settings the
window takes the high-contrast look where the desktop asks for it, its states 3:1 apart,
and keeps the scheme its layout names under the ordinary themes."""

import os
import sys
import tempfile

from x_session import run_tests
from view_e2e import PROBE, open_in_design_view, region
from x_session import Expected

MINIMUM = 4.5
STATE_MINIMUM = 3.0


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


def kdeglobals(window, text, selection, selected):
    rgb = lambda c: ",".join(str(v) for v in c)  # noqa: E731
    groups = {"Window": (window, text), "Button": (window, text), "View": (window, text),
              "Selection": (selection, selected), "Tooltip": (window, text)}
    return "".join(f"[Colors:{name}]\nBackgroundNormal={rgb(b)}\nForegroundNormal={rgb(f)}\n\n"
                   for name, (b, f) in groups.items())


def gnome_switch(on):
    return f"[org/gnome/desktop/a11y/interface]\nhigh-contrast={'true' if on else 'false'}\n"


KDE = {"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5"}
GNOME = {"XDG_CURRENT_DESKTOP": "GNOME", "QT_QPA_PLATFORMTHEME": "gtk3", "GSETTINGS_BACKEND": "keyfile"}
KEYFILE = "glib-2.0/settings/keyfile"

# Each desktop setting: its environment, its files under XDG_CONFIG_HOME, and the tab row's colour
# under the high-contrast look (True: the theme's window colour; None: the layout's own scheme).
SETTINGS = {
    "KDE high contrast, white on black": (
        KDE, {"kdeglobals": kdeglobals((0, 0, 0), (255, 255, 255), (0, 255, 255), (0, 0, 0))}, (0, 0, 0)),
    "KDE high contrast, black on white": (
        KDE, {"kdeglobals": kdeglobals((255, 255, 255), (0, 0, 0), (0, 0, 128), (255, 255, 255))}, (255, 255, 255)),
    "GNOME's switch": (GNOME, {KEYFILE: gnome_switch(True)}, True),
    "Breeze": (KDE, {"kdeglobals": kdeglobals((239, 240, 241), (35, 38, 41), (61, 174, 233), (255, 255, 255))}, None),
    "Breeze Dark": (
        KDE, {"kdeglobals": kdeglobals((49, 54, 59), (239, 240, 241), (61, 174, 233), (255, 255, 255))}, None),
    "Adwaita": (GNOME, {KEYFILE: gnome_switch(False)}, None),
}


def with_setting(session, env, files):
    home = tempfile.mkdtemp(prefix="e2e-desktop-")
    for name, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(home, name)), exist_ok=True)
        with open(os.path.join(home, name), "w") as f:
            f.write(text)
    session.env = dict(session.env, XDG_CONFIG_HOME=home, **env)
    return home


def measure_states(session, window, expected, row):
    """The selected tab against the row, and a hovered button's face against the group beside it."""
    origin = ribbon_origin(session, window, expected, "design")
    geometry = expected.geometry["design"]
    shot = session.screenshot()
    tx, ty, tw, th = geometry["tabs"]["General"]
    face = pixels(shot, origin[0] + tx + 2, origin[1] + ty + th // 2, 1, 1)[0]
    beside = pixels(shot, origin[0] + tx - 2, origin[1] + ty + th // 2, 1, 1)[0]
    assert row is True or beside == row, f"the tab row is {beside}, not the palette's window {row}"
    assert ratio(face, beside) >= STATE_MINIMUM, f"selected tab: {ratio(face, beside):.2f} : 1"
    bx, by, bw, bh = geometry["buttons"]["Deploy"]
    ground = pixels(shot, origin[0] + bx + 1, origin[1] + by + 1, 1, 1)[0]
    session.run("xdotool", "mousemove", "--sync", str(origin[0] + bx + bw // 2), str(origin[1] + by + bh // 2))
    hot = {}

    def hovered():
        hot["face"] = pixels(session.screenshot(), origin[0] + bx + 1, origin[1] + by + 1, 1, 1)[0]
        return hot["face"] != ground

    session.wait_for(hovered, "the button to show as hot")
    assert ratio(hot["face"], ground) >= STATE_MINIMUM, f"hot button: {ratio(hot['face'], ground):.2f} : 1"
    check(session.screenshot(), origin, {"Deploy": geometry["button_captions"]["Deploy"]}, (2, 4),
          "hot button caption", trim=(0, 3))


def test_desktop_settings_high_contrast_followed_ordinary_themes_unchanged(session):
    # The layout's own scheme where nothing asks for high contrast: the tab row's first line, which
    # no font or theme moves.
    w, h, declared = Expected(PROBE, session.env).image("ribbon_design")
    declared_row = tuple(declared[6:9])
    base = session.env

    def row_colour(origin):
        return pixels(session.screenshot(), origin[0] + 2, origin[1], 1, 1)[0]

    for name, (env, files, row) in SETTINGS.items():
        with_setting(session, env, files)
        expected, process, window = open_in_design_view(session)
        try:
            origin = ribbon_origin(session, window, expected, "design")
            shot = session.screenshot()
            geometry = expected.geometry["design"]
            check(shot, origin, geometry["group_captions"], (3, 6), f"{name}: group caption")
            check(shot, origin, geometry["tabs"], (3, 6), f"{name}: tab", trim=(5, 4))
            check(shot, origin, geometry["button_captions"], (2, 4), f"{name}: button caption", trim=(0, 3))
            if row is None:
                assert row_colour(origin) == declared_row, f"{name}: the ribbon is not in the layout's scheme"
            else:
                assert row_colour(origin) != declared_row, f"{name}: the ribbon kept the layout's scheme"
                measure_states(session, window, expected, row)
            if name == "GNOME's switch":
                # Turned off while the program runs: the layout's scheme comes back.
                with open(os.path.join(session.env["XDG_CONFIG_HOME"], KEYFILE), "w") as f:
                    f.write(gnome_switch(False))
                session.wait_for(lambda: row_colour(origin) == declared_row,
                                 "the layout's scheme after GNOME's switch went off")
        finally:
            process.terminate()
            process.wait()
            session.env = base
            # Off the point the next start rests the pointer on: a --sync move to where the pointer
            # already is waits out xdotool's own timeout.
            session.run("xdotool", "mousemove", "0", "0")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
