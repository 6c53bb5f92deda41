"""End-to-end: the real program at high-density scales (QT_SCALE_FACTOR, and
QT_FONT_DPI=144, which Qt turns into a ratio of 1.5) on screens of several sizes.
The window fits the screen, the picture covers its rectangle in the layout's units
(exact blocks at whole-number scales, smoothed at fractional ones) and the ribbon's
text is drawn at the screen's own density."""

import json
import math
import os
import subprocess
import sys
import tempfile

from x_session import read_ppm, run_tests

PROGRAM, PROBE = sys.argv[1], sys.argv[2]
LAID_OUT = (1022, 813)  # the client size the layout gives, in its units
STATUS_BAR = 23


class Expected:
    """What the program should draw with `env`, rendered by the probe on the same display."""

    def __init__(self, session, env):
        self.dir = tempfile.mkdtemp(prefix="e2e-scale-")
        subprocess.run([PROBE, self.dir], env=dict(session.env, **env), check=True, timeout=60, capture_output=True)
        with open(os.path.join(self.dir, "geometry.json")) as f:
            self.geometry = json.load(f)
        self.ratio = self.geometry["device_pixel_ratio"]
        # Device pixels per unit of the layout.
        self.units = self.ratio * self.geometry["layout_scale"]

    def image(self, name):
        with open(os.path.join(self.dir, name + ".ppm"), "rb") as f:
            return read_ppm(f.read())


def pixel(shot, x, y):
    w, _, pixels = shot
    i = (y * w + x) * 3
    return pixels[i:i + 3]


def row(shot, x, y, count):
    w, _, pixels = shot
    i = (y * w + x) * 3
    return pixels[i:i + count * 3]


def frame_extents(session, window):
    value = session.run("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False).partition("= ")[2]
    parts = [int(v) for v in value.replace(",", " ").split()]
    return tuple(parts) if len(parts) == 4 else None


def framed_geometry(session, window):
    """(left, top, right, bottom) of the window with the window manager's frame, or None before it has one."""
    extents = frame_extents(session, window)
    if not extents:
        return None
    x, y, w, h = session.geometry(window)
    left, right, top, bottom = extents
    return x - left, y - top, x + w + right, y + h + bottom


def picture_shown(shot, client, expected):
    """Whether the view area shows the design picture over its rectangle in layout units."""
    pw, ph, picture = expected.image("design")
    _, vy, _, _ = expected.geometry["design"]["view_area"]
    ratio, scale = expected.ratio, expected.units
    cx, cy, cw, ch = client
    ox, oy = cx, cy + round(vy * ratio)
    view_w, view_h = cw, ch - round(vy * ratio + STATUS_BAR * scale)
    covered_w, covered_h = pw * scale, ph * scale
    background = bytes.fromhex(expected.geometry["background"][1:])
    # Right of the picture, the page.
    strip_x = math.ceil(covered_w) + 1
    if strip_x < view_w:
        for y in range(0, min(view_h, int(covered_h)) - 1, 37):
            if row(shot, ox + strip_x, oy + y, view_w - strip_x) != background * (view_w - strip_x):
                return False
    if scale == int(scale):
        n = int(scale)
        for sy in range(min(ph, view_h // n)):
            source = picture[sy * pw * 3:(sy + 1) * pw * 3]
            blocks = b"".join(source[i:i + 3] * n for i in range(0, len(source), 3))
            width = min(len(blocks) // 3, view_w)
            for dy in range(n):
                if row(shot, ox, oy + sy * n + dy, width) != blocks[:width * 3]:
                    return False
        return True
    # Smoothed: a patch of the screen has the tone of the picture's part it covers.
    px0, py0, size = 100, 100, 200
    patch = [row(shot, ox + round(px0 * scale), oy + round(py0 * scale) + dy, round(size * scale))
             for dy in range(0, round(size * scale), 3)]
    shown = sum(sum(p) for p in patch) / sum(len(p) for p in patch)
    source = [picture[((py0 + y) * pw + px0) * 3:((py0 + y) * pw + px0 + size) * 3] for y in range(size)]
    original = sum(sum(p) for p in source) / sum(len(p) for p in source)
    return abs(shown - original) < 4 and pixel(shot, ox + math.floor(covered_w) - 1, oy + 10) != background


def tab_row_matches(shot, client, expected):
    """The left of the tab row, captions included, exactly as Qt draws it at this density."""
    w, h, pixels = expected.image("ribbon_design")
    width, height = min(w, round(300 * expected.units)), round(20 * expected.units)
    return all(row(shot, client[0], client[1] + y, width) == pixels[y * w * 3:(y * w + width) * 3]
               for y in range(height))


def check(session, env):
    expected = Expected(session, env)
    process = session.start(PROGRAM, env)
    window = session.find_window("Form1", process)
    screen_w, screen_h = session.screen_size

    def fits():
        frame = framed_geometry(session, window)
        return frame is not None and frame[0] >= 0 and frame[1] >= 0 and frame[2] <= screen_w and \
            frame[3] <= screen_h
    session.wait_for(fits, f"the window to fit the {screen_w} x {screen_h} screen")
    left, right, top, bottom = frame_extents(session, window)
    wanted = [round(v * expected.units) for v in LAID_OUT]
    if wanted[0] + left + right <= screen_w and wanted[1] + top + bottom <= screen_h:
        assert session.geometry(window)[2:] == tuple(wanted), \
            f"changed although it fits: {session.geometry(window)[2:]}, laid out {wanted}"

    session.run("xdotool", "mousemove", "--sync", str(screen_w - 1), str(screen_h - 1))
    state = {}

    def shows():
        client = session.geometry(window)
        shot = session.screenshot()
        state["picture"] = picture_shown(shot, client, expected)
        state["tabs"] = tab_row_matches(shot, client, expected)
        return state["picture"] and state["tabs"]
    if not session.holds_within(shows, timeout=20):
        raise AssertionError(f"with {env}: picture {state.get('picture')}, tab row {state.get('tabs')}")
    process.terminate()
    assert process.wait(20) == 0


CASES = [  # name, environment, screen
    ("scale_1", {"QT_SCALE_FACTOR": "1"}, (1280, 1024)),
    ("scale_1_25", {"QT_SCALE_FACTOR": "1.25"}, (1280, 1024)),
    ("scale_1_5", {"QT_SCALE_FACTOR": "1.5"}, (1600, 1200)),
    ("scale_2", {"QT_SCALE_FACTOR": "2"}, (1600, 1200)),
    ("scale_2_fitting", {"QT_SCALE_FACTOR": "2"}, (2560, 2048)),  # opens at the laid-out size
    ("font_dpi_144", {"QT_FONT_DPI": "144"}, (1600, 1200)),
]


def make_test(env, screen):
    def test(session):
        check(session, env)
    test.session = {"width": screen[0], "height": screen[1]}
    return test


for _name, _env, _screen in CASES:
    globals()[f"test_{_name}_on_{_screen[0]}x{_screen[1]}"] = make_test(_env, _screen)


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
