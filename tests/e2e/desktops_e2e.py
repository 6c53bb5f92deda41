"""End-to-end: the real program on the desktops people run, one fresh display and font
configuration per case: other faces as "Tahoma" and sans-serif, device-pixel ratios from
QT_SCALE_FACTOR, QT_FONT_DPI and Xft.dpi, the GTK platform theme, Wayland on a small output,
and the desktops' own compositors and window managers (KWin, sway, GNOME Shell, xfwm4), where a
collapsed group's drop-down must also hang under its window and a close end the program with 0.
On each, the whole window, frame included, fits the screen, and the design picture
is shown at its natural size: pixel for pixel at ratio 1, exact blocks at whole ratios,
smoothed at fractional ones, whatever the font. On a few, no caption of the ribbon is
clipped, and no key tip covers one."""

import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

import compositors
from x_session import Expected, run_tests

PROGRAM, PROBE, FONTS = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
# "K/N": this run takes every Nth case from the Kth on, so that N runs share the table.
PART, PARTS = (int(n) for n in (sys.argv[4] if len(sys.argv) > 4 else "1/1").split("/"))
LAID_OUT = (1022, 813)  # the client size the layout gives, in its units
UNSEEN_BORDERS = 16  # at most what room for the borders of a frame nobody reports takes, in pixels


@dataclass
class Case:
    face: str = "DejaVu Sans"  # what "Tahoma" and sans-serif become
    fonts: str = ""  # the font configuration; by default the face's first word
    env: dict = field(default_factory=dict)
    screen: tuple = (1280, 1024)
    resources: str = ""  # merged into the X server's resources before anything starts
    gtk_font: str = ""  # the GTK theme's font, with QT_QPA_PLATFORMTHEME=gtk3
    wayland: bool = False
    captions: bool = False  # also read every caption and key tip off the real window
    compositor: str = ""  # a desktop's own Wayland compositor (compositors.py) instead of weston
    window_manager: str = "openbox"  # on X11
    work_area: str = ""  # the root's _NET_WORKAREA, set by hand before the program starts

    def font_config(self):
        return os.path.join(FONTS, (self.fonts or self.face.split()[0].lower()) + ".conf")


CASES = {
    "dejavu": Case(captions=True),
    "nimbus_sans": Case(face="Nimbus Sans", captions=True),
    "noto_sans": Case(face="Noto Sans", captions=True),
    "liberation_sans": Case(face="Liberation Sans"),
    "cantarell": Case(face="Cantarell"),
    "scale_1_25": Case(env={"QT_SCALE_FACTOR": "1.25"}),
    "scale_1_5": Case(env={"QT_SCALE_FACTOR": "1.5"}, screen=(1600, 1200)),
    "scale_2": Case(env={"QT_SCALE_FACTOR": "2"}, screen=(1600, 1200), captions=True),
    "scale_2_fitting": Case(env={"QT_SCALE_FACTOR": "2"}, screen=(2560, 2048)),  # opens at the laid-out size
    "font_dpi_144": Case(env={"QT_FONT_DPI": "144"}, screen=(1600, 1200)),
    "xft_dpi_144": Case(resources="Xft.dpi: 144\n", screen=(1600, 1200)),
    "gtk_theme": Case(fonts="gtk", gtk_font="Cantarell 11", captions=True),
    # Outputs smaller than the laid-out window with its frame, where only fitting the frame too keeps
    # the status bar on screen.
    "wayland_1": Case(wayland=True, screen=(900, 700)),
    "wayland_2": Case(wayland=True, env={"QT_SCALE_FACTOR": "2"}, screen=(1580, 1180)),
    # The desktops' own compositors, whose frames the program is not told of, on outputs too small
    # for the laid-out window with its frame.
    "kwin": Case(compositor="kwin", screen=(1280, 800)),
    "kwin_small": Case(compositor="kwin", screen=(1024, 600)),
    "sway_tiled": Case(compositor="sway", screen=(360, 600)),  # a small tile, the size sway gives
    "sway_floating": Case(compositor="sway_floating", screen=(1280, 800)),
    # GNOME frames a window only through Xwayland, where the program goes there itself.
    "gnome_shell": Case(compositor="gnome", screen=(1280, 800)),
    # A laptop's panel at 2 beside a monitor at 1, which Xwayland's one scale cannot both serve.
    "gnome_mixed_scales": Case(compositor="gnome_mixed", screen=(2560, 1600)),
    "xfwm4": Case(window_manager="xfwm4", screen=(1280, 800)),
    # A work area no window manager means (openbox's own under a strut larger than the screen): the
    # screen serves instead, and the window is mapped at its laid-out size all the same.
    "empty_work_area": Case(work_area="0, 0, 0, 0"),
}


# Screens as (width, height, rgb bytes), as x_session reads them.

def row(shot, x, y, count):
    w, _, pixels = shot
    i = (y * w + x) * 3
    return pixels[i:i + count * 3]


def luminance(rgb, i):
    return (299 * rgb[i] + 587 * rgb[i + 1] + 114 * rgb[i + 2]) // 1000


def blocks(line, n):
    """A row of pixels with each pixel made n wide."""
    return b"".join(line[i:i + 3] * n for i in range(0, len(line), 3))


def run_of(line):
    """How many pixels from the start of `line` have its first pixel's colour."""
    return next((i for i in range(len(line) // 3) if line[i * 3:i * 3 + 3] != line[:3]), len(line) // 3)


def find_row(shot, line, start=0):
    """The first whole pixel at or after byte `start` where `line` begins, as (x, y), or None."""
    sw, _, pixels = shot
    at = pixels.find(line, start)
    while at >= 0 and at % 3:
        at = pixels.find(line, at + 1)
    return None if at < 0 else ((at // 3) % sw, (at // 3) // sw)


def picture_at_natural_size(shot, origin, view_size, expected):
    """Whether the view area, at `origin` on the screen and `view_size` device pixels, shows the design
    picture from its top-left corner at its natural size, and the page's background right of it."""
    pw, ph, picture = expected.image("design")
    ratio = expected.ratio
    ox, oy = origin
    view_w, view_h = view_size
    shown_w, shown_h = pw * ratio, ph * ratio
    strip_x = math.ceil(shown_w) + 1
    if strip_x < view_w:
        for y in range(0, min(view_h, int(shown_h)) - 1, 37):
            if row(shot, ox + strip_x, oy + y, view_w - strip_x) != expected.background * (view_w - strip_x):
                return False
    if ratio == int(ratio):
        n = int(ratio)
        for sy in range(min(ph, view_h // n)):
            line = blocks(picture[sy * pw * 3:(sy + 1) * pw * 3], n)
            width = min(len(line) // 3, view_w)
            if any(row(shot, ox, oy + sy * n + dy, width) != line[:width * 3] for dy in range(n)):
                return False
        return True
    # Smoothed: a patch of the screen has the tone of the picture's part under it, and the picture
    # ends where its natural size does.
    px0, py0, size = 100, 100, 200
    patch = [row(shot, ox + round(px0 * ratio), oy + round(py0 * ratio) + dy, round(size * ratio))
             for dy in range(0, round(size * ratio), 3)]
    shown = sum(sum(p) for p in patch) / sum(len(p) for p in patch)
    source = [picture[((py0 + y) * pw + px0) * 3:((py0 + y) * pw + px0 + size) * 3] for y in range(size)]
    original = sum(sum(p) for p in source) / sum(len(p) for p in source)
    edge = row(shot, ox + math.floor(shown_w) - 1, oy + 10, 1)
    return abs(shown - original) < 4 and edge != expected.background


def tab_row_matches(shot, client_origin, expected):
    """The left of the tab row, captions included, exactly as Qt draws it with this font and density."""
    w, _, pixels = expected.image("ribbon_design")
    width, height = min(w, round(300 * expected.units)), round(20 * expected.units)
    x, y = client_origin
    return all(row(shot, x, y + r, width) == pixels[r * w * 3:(r * w + width) * 3] for r in range(height))


def font_env(case, session):
    """The case's own fonts and theme, checked to be what the machine gives under them."""
    env = {"FONTCONFIG_FILE": case.font_config(), **case.env}
    face = subprocess.run(["fc-match", "-f", "%{family[0]}", "Tahoma"], env=dict(os.environ, **env),
                          capture_output=True, text=True, timeout=60).stdout
    assert face == case.face, f'"Tahoma" is {face!r}, not {case.face!r}: run tools/install-deps'
    if case.gtk_font:
        config = os.path.join(session.runtime, "config")
        os.makedirs(os.path.join(config, "gtk-3.0"))
        with open(os.path.join(config, "gtk-3.0", "settings.ini"), "w") as f:
            f.write(f"[Settings]\ngtk-font-name={case.gtk_font}\n")
        env.update(QT_QPA_PLATFORMTHEME="gtk3", XDG_CONFIG_HOME=config)
    return env


# The X server with openbox.

def frame_extents(session, window):
    value = session.run("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False).partition("= ")[2]
    parts = [int(v) for v in value.replace(",", " ").split()]
    return tuple(parts) if len(parts) == 4 else None


def framed_geometry(session, window):
    """(left, top, right, bottom) of the window with its frame, or None before it has one."""
    extents = frame_extents(session, window)
    if not extents:
        return None
    x, y, w, h = session.geometry(window)
    left, right, top, bottom = extents
    return x - left, y - top, x + w + right, y + h + bottom


def ink(shot, rect):
    """The dark pixels of the text inside `rect` (x, y, w, h) of the screen, as a set of (x, y)."""
    sw, sh, pixels = shot
    x0, y0, w, h = rect
    return {(x, y) for y in range(max(0, y0), min(sh, y0 + h)) for x in range(max(0, x0), min(sw, x0 + w))
            if luminance(pixels, (y * sw + x) * 3) < 128}


def caption_rects(expected, view, client_origin):
    """Every caption of the ribbon in `view` in screen pixels: tabs, group captions, button captions."""
    geo = expected.geometry[view]
    rx, ry = geo["ribbon"][:2]
    ratio = expected.ratio

    def on_screen(r):
        x0, y0 = math.floor((rx + r[0]) * ratio), math.floor((ry + r[1]) * ratio)
        x1, y1 = math.ceil((rx + r[0] + r[2]) * ratio), math.ceil((ry + r[1] + r[3]) * ratio)
        return client_origin[0] + x0, client_origin[1] + y0, x1 - x0, y1 - y0
    names = [("tab", k, v) for k, v in geo["tabs"].items()]
    names += [("group", k, v) for k, v in geo["group_captions"].items()]
    names += [("button", k, v) for k, v in geo["button_captions"].items()]
    return {f"{kind} {name}": on_screen(r) for kind, name, r in names if r[2] > 0 and r[3] > 0}


def press(session, window, keys):
    session.activate(window)
    for key in keys:
        session.key(key)


def check_captions(session, window, env, view, keys):
    """On the real window in `view`: no two captions overlap, every caption's text lies inside its own
    rectangle, and after `keys` (Alt and a tab's key tip) the text is still all there: no tip covers it."""
    x, y, w, h = session.geometry(window)
    ratio = Expected(PROBE, env).ratio
    expected = Expected(PROBE, env, (round(w / ratio), round(h / ratio)))
    rects = caption_rects(expected, view, (x, y))
    names = sorted(rects)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            ra, rb = rects[a], rects[b]
            apart = ra[0] + ra[2] <= rb[0] or rb[0] + rb[2] <= ra[0] or ra[1] + ra[3] <= rb[1] or rb[1] + rb[3] <= ra[1]
            assert apart, f"{a} {ra} overlaps {b} {rb}"
    session.run("xdotool", "mousemove", "--sync", str(x + w - 2), str(y + h - 2))
    before = session.screenshot()
    sw, _, pixels = before
    texts = {}
    for name, (rx, ry, rw, rh) in rects.items():
        inside = ink(before, (rx, ry, rw, rh))
        around = ink(before, (rx - 2, ry, rw + 4, rh))
        assert inside, f"the {name} caption at {rects[name]} shows no text"
        # Text cut off at the rectangle's edge reaches the edge; text that overflows lies beyond it.
        edge = {(px, py) for px, py in inside if px in (rx, rx + rw - 1)}
        assert not edge and around <= inside, \
            f"the {name} caption at {rects[name]} is clipped or spills out of it"
        texts[name] = inside
    press(session, window, keys)
    after = session.screenshot()
    covered = {name: len([p for p in text if luminance(after[2], (p[1] * sw + p[0]) * 3) >= 160])
               for name, text in texts.items()}
    covered = {name: n for name, n in covered.items() if n}
    press(session, window, ["Escape", "Escape"])
    assert not covered, f"key tips cover the captions {covered}"


def on_x(session, case):
    env = font_env(case, session)
    if case.resources:
        path = os.path.join(session.runtime, "resources")
        with open(path, "w") as f:
            f.write(case.resources)
        session.run("xrdb", "-merge", path)
    full_env = dict(session.env, DBUS_SESSION_BUS_ADDRESS=session.private_bus(), **env)
    expected = Expected(PROBE, full_env)
    if case.work_area:
        session.run("xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", case.work_area)
    process = session.start(PROGRAM, env)
    window = session.find_window("Form1", process)
    screen_w, screen_h = session.screen_size

    def fits():
        frame = framed_geometry(session, window)
        return frame is not None and frame[0] >= 0 and frame[1] >= 0 and frame[2] <= screen_w and \
            frame[3] <= screen_h
    session.wait_for(fits, f"the window with its frame to fit the {screen_w} x {screen_h} screen")
    left, right, top, bottom = frame_extents(session, window)
    wanted = [round(v * expected.units) for v in LAID_OUT]
    if wanted[0] + left + right <= screen_w and wanted[1] + top + bottom <= screen_h:
        assert session.geometry(window)[2:] == tuple(wanted), \
            f"changed although it fits: {session.geometry(window)[2:]}, laid out {wanted}"

    session.run("xdotool", "mousemove", "--sync", str(screen_w - 1), str(screen_h - 1))
    status_h = expected.image("status_bar")[1]
    state = {}

    def shows():
        cx, cy, cw, ch = session.geometry(window)
        vy = round(expected.geometry["design"]["view_area"][1] * expected.ratio)
        shot = session.screenshot()
        state["picture"] = picture_at_natural_size(shot, (cx, cy + vy), (cw, ch - vy - status_h), expected)
        state["tabs"] = tab_row_matches(shot, (cx, cy), expected)
        return state["picture"] and state["tabs"]
    if not session.holds_within(shows, timeout=20):
        raise AssertionError(f"picture at natural size {state.get('picture')}, tab row {state.get('tabs')}")
    if case.captions:
        check_captions(session, window, full_env, "design", ["alt", "g"])
        # The Project tab's two groups, and its buttons with two-line captions.
        press(session, window, ["alt", "p", "Escape", "Escape"])
        check_captions(session, window, full_env, "project", ["alt", "p"])
    process.terminate()
    assert process.wait(20) == 0, session.stderr_of(process)


# Wayland: weston's desktop shell, as a window on the X server.

def on_wayland(session, case):
    if not shutil.which("weston"):
        raise RuntimeError("weston is missing: run tools/install-deps")
    output_w, output_h = case.screen
    runtime = tempfile.mkdtemp(prefix="e2e-wayland-")
    os.chmod(runtime, 0o700)
    socket = "e2e-wayland"
    # The desktop shell, which lets the client choose its size, without its panel: Wayland tells a
    # client the output's size but not what a panel takes of it. Pixman draws exactly what the client drew.
    config = os.path.join(runtime, "weston.ini")
    with open(config, "w") as f:
        f.write("[shell]\npanel-position=none\n")
    compositor = subprocess.Popen(
        ["weston", "--backend=x11-backend.so", "--use-pixman", f"--config={config}", f"--socket={socket}",
         f"--width={output_w}", f"--height={output_h}", "--idle-time=0"],
        env=dict(session.env, XDG_RUNTIME_DIR=runtime), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session.processes.append(compositor)
    session.wait_for(lambda: compositor.poll() is None and os.path.exists(os.path.join(runtime, socket)),
                     "weston's socket", timeout=60)
    env = font_env(case, session)
    # The probe draws offscreen at the same device-pixel ratio as the client.
    expected = Expected(PROBE, dict(session.env, QT_QPA_PLATFORM="offscreen", **env))
    client_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
    # The program paints with Qt's raster engine into shared-memory buffers. Left to itself Qt would also
    # set up Mesa's EGL for GPU buffers it never uses here, and Mesa leaks a block at that set-up which
    # the sanitizer run of this suite reports; without it nothing changes.
    client_env.update(env, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland",
                      QT_WAYLAND_CLIENT_BUFFER_INTEGRATION="none")
    process = session.start(PROGRAM, base_env=client_env)

    pw, ph, picture = expected.image("design")
    sbw, sbh, status_bar = expected.image("status_bar")
    n = int(expected.ratio)
    first = blocks(picture[:min(pw, 300) * 3], n)  # its left end, on screen even when the window is not
    grip_free = min(sbw, 100 * n)  # the status bar's left end: the same at any width
    probe_runs = [run_of(status_bar[r * sbw * 3:(r + 1) * sbw * 3]) for r in range(sbh)]
    grip_rows = [r for r in range(sbh) if probe_runs[r] < sbw]
    found = {}

    def shown():
        if process.poll() is not None:
            raise RuntimeError(f"the program ended with {process.returncode}: {session.stderr_of(process)}")
        # Weston draws its pointer where the X pointer last was inside its window: rest it at the right
        # end of the ribbon's group area, where no group reaches at these widths.
        session.run("xdotool", "mousemove", str(output_w - 3), str(round(60 * expected.ratio)))
        shot = session.screenshot()
        sw = shot[0]
        found.clear()
        at = find_row(shot, first)
        if not at:
            return False
        x, y = at
        found["picture"] = at
        # Below the picture, the status bar, whole, and its window's right edge, on the output.
        start = ((y + 1) * sw + x) * 3
        bar = find_row(shot, status_bar[:grip_free * 3], start)
        found["status_bar"] = bar
        if not bar or bar[0] != x:
            return False
        # Its rows (the compositor may round a gradient's tone by a level) and its size grip at the
        # right end: where each row's own colour stops, as far from the window's right edge as in
        # the probe's bar, and that edge on the output.
        close = lambda a, b: all(abs(p - q) <= 2 for p, q in zip(a, b))
        mismatched = [r for r in range(sbh) if not close(row(shot, x, bar[1] + r, grip_free),
                                                         status_bar[r * sbw * 3:(r * sbw + grip_free) * 3])]
        right_edges = {run_of(row(shot, x, bar[1] + r, sw - x)) - probe_runs[r] + sbw for r in grip_rows}
        right = x + right_edges.pop() if len(right_edges) == 1 else None
        found.update(mismatched_rows=mismatched, bottom=bar[1] + sbh, right=right)
        found["natural"] = picture_at_natural_size(shot, (x, y), (right - x if right else sw - x, bar[1] - y),
                                                   expected)
        return not mismatched and bar[1] + sbh <= output_h and right is not None and right <= output_w and \
            found["natural"]
    try:
        session.wait_for(shown, f"the window, picture and status bar on the {output_w} x {output_h} output",
                         timeout=30)
    except TimeoutError as error:
        raise AssertionError(f"{error}: found {found}") from None
    process.send_signal(signal.SIGTERM)
    assert process.wait(20) == 0
    assert "platform plugin" not in session.stderr_of(process)


# Wayland: the compositors of KDE and sway, with their own frames.

# KWin's input client, built beside the probe where Wayland's client library and KDE's protocols are there.
KWIN_FAKE_INPUT = os.path.join(os.path.dirname(PROBE), "kwin_fake_input")


def open_compositor(case):
    width, height = case.screen
    if case.compositor == "kwin":
        return compositors.KWin(width, height, KWIN_FAKE_INPUT)
    if case.compositor == "gnome":
        return compositors.GnomeShell(width, height)
    return compositors.Sway(width, height, floating=case.compositor == "sway_floating")


def changed_box(before, after, top, bottom):
    """The smallest (x0, y0, x1, y1) holding every pixel that differs between two screenshots in the
    rows from `top` to `bottom`, or None."""
    w = before[0]
    rows = [y for y in range(top, bottom) if row(before, 0, y, w) != row(after, 0, y, w)]
    if not rows:
        return None
    columns = [x for y in rows for x in range(w) if row(before, x, y, 1) != row(after, x, y, 1)]
    return min(columns), rows[0], max(columns) + 1, rows[-1] + 1


def on_compositor(session, case):
    env = font_env(case, session)
    compositor = open_compositor(case)
    try:
        # Drawn as a client of the same compositor, with the fonts its platform theme gives there.
        expected = Expected(PROBE, compositor.probe_env(env))
        drive_compositor(session, compositor, case, env, expected)
    except (AssertionError, TimeoutError) as error:
        raise AssertionError(f"{error}\n{case.compositor}: {compositor.compositor_log()[-1500:]}") from None
    finally:
        compositor.close()


def window_of(session, compositor, process):
    """The program's window as the compositor has it (None until it shows); fails if the program ended."""
    if process.poll() is not None:
        raise RuntimeError(f"the program ended with {process.returncode}: {session.stderr_of(process)}")
    return compositor.window()


def keeps_laid_out(window, wanted, output, slack):
    """The client at the laid-out size `wanted` in each direction where that fits the output with the
    frame; a frame the program is not told of it can only allow for, by `slack` pixels."""
    (_, _, fw, fh), (_, _, cw, ch) = window["frame"], window["client"]
    return all(want - slack <= c <= want for c, want, frame, out in
               zip((cw, ch), wanted, (fw - cw, fh - ch), output) if want + frame <= out)


def drive_compositor(session, compositor, case, env, expected):
    output_w, output_h = case.screen
    process = compositor.start(PROGRAM, env)
    status_h = expected.image("status_bar")[1]
    tiled = case.compositor == "sway"
    state = {}

    def shows():
        window = state["window"] = window_of(session, compositor, process)
        if not window:
            return False
        fx, fy, fw, fh = window["frame"]
        cx, cy, cw, ch = window["client"]
        state["on_output"] = fx >= 0 and fy >= 0 and fx + fw <= output_w and fy + fh <= output_h
        # The desktop's own frame, not one the program draws.
        state["desktop_frame"] = not window.get("client_decorated", False)
        # The laid-out size, wherever it fits with the frame; a tile has the size its compositor gives.
        wanted = [round(v * expected.units) for v in LAID_OUT]
        slack = UNSEEN_BORDERS if compositor.frame_unseen else 0
        state["kept"] = tiled or keeps_laid_out(window, wanted, (output_w, output_h), slack)
        vy = round(expected.geometry["design"]["view_area"][1] * expected.ratio)
        shot = compositor.screenshot()
        state["picture"] = picture_at_natural_size(shot, (cx, cy + vy), (cw, ch - vy - status_h), expected)
        state["tabs"] = tab_row_matches(shot, (cx, cy), expected)
        return all(state[k] for k in ("on_output", "desktop_frame", "kept", "picture", "tabs"))
    if not session.holds_within(shows, timeout=30):
        raise AssertionError(f"on a {output_w} x {output_h} output: {state}")

    # A collapsed group's drop-down, a pop-up that the compositor places against the window: the
    # MSI view's Run group collapses first as the window narrows.
    compositor.press("alt", "g", "m")
    if not tiled:
        compositor.resize(330, 480)
    compositors.wait_for(lambda: (lambda w: w and w["client"][2] <= 400)(compositor.window()), "a narrow window")

    def settled():
        # The compositor may still move the narrowed window, and the program redraw it.
        client, first = compositor.window()["client"], compositor.screenshot()
        time.sleep(0.3)
        return first == compositor.screenshot() and compositor.window()["client"] == client and (first, client)
    before, (cx, cy, cw, ch) = compositors.wait_for(settled, "the narrow window to settle")
    compositor.press("alt", "g", "u")
    ribbon_bottom = cy + round(expected.geometry["msi"]["ribbon"][3] * expected.ratio)
    box = compositors.wait_for(lambda: changed_box(before, compositor.screenshot(), ribbon_bottom, output_h),
                               "the Run group's drop-down below the ribbon")
    assert cx <= box[0] < cx + cw and box[2] <= output_w and box[3] <= output_h, \
        f"the drop-down at {box} is not under the window at {(cx, cy, cw, ch)} on the output"
    compositor.press("Escape", "Escape", "Escape")
    compositor.close_window()
    assert process.wait(20) == 0, session.stderr_of(process)
    if case.compositor == "sway_floating":
        on_two_outputs(session, compositor, env, expected)


# A laptop's panel beside a monitor at another scale, in both orders: Qt takes the first output for
# the window's until the compositor says which it entered.
TWO_OUTPUTS = (((1920, 1080, 1), (2560, 1440, 2)), ((2560, 1440, 2), (1920, 1080, 1)))


def on_two_outputs(session, compositor, env, expected):
    """Opened on the second of two outputs with different scales, then moved to the first: on each
    the window fits, at the laid-out size where that fits with the frame, and opens inside the
    output (where a moved window goes is sway's: it places it for the size it had)."""
    wanted = [round(v * expected.units) for v in LAID_OUT]
    for modes in TWO_OUTPUTS:
        outputs = compositor.set_outputs(modes)
        process = compositor.start(PROGRAM, env)
        for index in (1, 0):
            ox, oy, ow, oh = outputs[index]
            state = {}

            def fits():
                window = state["window"] = window_of(session, compositor, process)
                if not window:
                    return False
                fx, fy, fw, fh = window["frame"]
                inside = fw <= ow and fh <= oh and (not index or (
                    ox <= fx and oy <= fy and fx + fw <= ox + ow and fy + fh <= oy + oh))
                return inside and keeps_laid_out(window, wanted, (ow, oh), UNSEEN_BORDERS)
            if not session.holds_within(fits, timeout=20):
                raise AssertionError(f"outputs {modes}, on {outputs[index]}: {state}")
            if index:
                compositor.move_window_to(0)
        compositor.close_window()
        assert process.wait(20) == 0, session.stderr_of(process)


def on_gnome_mixed_scales(session, case):
    """On a panel at 2 and a monitor at 1 the program is a Wayland client (in Qt's own frame), at
    its natural size on each: the laid-out width times the monitor's scale in its pixels, or the
    whole monitor where GNOME maximises a window too large for it."""
    with open(PROGRAM, "rb") as f:
        if b"__asan_init" in f.read():
            # The program picks its platform here, so as a Wayland client it sets up Mesa's EGL, whose
            # leaked block the sanitizers report (the other cases paint into shared memory, with which
            # the shell was seen not to move the window to the other monitor). The regular suite runs it.
            print("SKIP gnome_mixed_scales: Mesa's EGL leaks a block the sanitizers report", flush=True)
            return
    env = font_env(case, session)
    compositor = compositors.GnomeShell(*case.screen, monitors=((1280, 800),))
    try:
        compositor.set_scales((2, 1))
        expected = Expected(PROBE, compositor.probe_env(env))
        wanted = round(LAID_OUT[0] * expected.units)
        process = compositor.start(PROGRAM, env)
        for monitor, scale, size in ((0, 2, case.screen), (1, 1, (1280, 800))):
            state = {}

            def natural():
                window = state["window"] = window_of(session, compositor, process)
                # Maximised, the client fills the monitor and the frame its width (mutter was seen to
                # leave the frame's height short of the client's by a title bar's worth).
                if not window:
                    return False
                maximised = window["client"][2:] == size and window["frame"][2] == size[0]
                return window["client_decorated"] and (
                    abs(window["frame"][2] / scale - wanted) <= UNSEEN_BORDERS or window["frame"][2:] == size
                    or maximised)
            if not session.holds_within(natural, timeout=30):
                raise AssertionError(f"on the monitor at {scale}, {wanted} px wide: {state}\n"
                                     f"{compositor.compositor_log()[-1500:]}")
            if not monitor:
                compositor.move_to_monitor(1)
        compositor.close_window()
        assert process.wait(20) == 0, session.stderr_of(process)
    finally:
        compositor.close()


def make_test(case):
    def test(session):
        if case.compositor == "kwin" and not os.path.exists(KWIN_FAKE_INPUT):
            print("SKIP: KWin's input client was not built (wayland-client, wayland-scanner or "
                  "plasma-wayland-protocols missing at configure)", flush=True)
            return
        if case.compositor == "gnome_mixed":
            on_gnome_mixed_scales(session, case)
        elif case.compositor:
            on_compositor(session, case)
        elif case.wayland:
            on_wayland(session, case)
        else:
            if case.window_manager == "xfwm4":
                compositors.start_xfwm4(session)
            on_x(session, case)
    if case.wayland:
        # weston's output inside a larger X screen, with no window manager.
        test.session = {"width": case.screen[0] + 100, "height": case.screen[1] + 100, "window_manager": False}
    elif case.compositor:
        test.session = {"window_manager": False}  # the probe's fonts only
    else:
        test.session = {"width": case.screen[0], "height": case.screen[1],
                        "window_manager": case.window_manager == "openbox"}
    return test

for _name, _case in list(CASES.items())[PART - 1::PARTS]:
    globals()[f"test_{_name}"] = make_test(_case)


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
