"""End-to-end: a table of key sequences a keyboard-only user types into the real window,
each step checked on the screen or in the window manager's state: held keys, bursts as
fast as a macro tool sends them, the window manager's keys with a drop-down open, the
Alt chord from another tab's level, Down on a collapsed group, the framed button's hint,
the bell for a key with no tip, F6 round the window and the keyboard frame itself, key tips in
every keyboard layout, sticky keys, and presses a macro tool sends in one millisecond."""

import ctypes
import os
import subprocess
import sys
import time

from keyboard_e2e import alive, keys, resize
from ribbon_surfaces_e2e import new_window, viewable_windows
from view_e2e import open_in_design_view, region, ribbon_matches, view_matches, wait_for_view
from x_session import run_tests

# The table runs in parts side by side: PART of PARTS takes every PARTS-th case.
PART, PARTS = (int(n) for n in (sys.argv[3] if len(sys.argv) > 3 else "1/1").split("/"))
STILL = 0.5  # longer than any burst takes the program: what holds after this is where it ends


class Program:
    """The program started in the design view, its window active, and what to compare with."""

    def __init__(self, session):
        self.session = session
        self.expected, self.process, self.window = open_in_design_view(session)
        session.activate(self.window)
        self.windows = set(viewable_windows(session))

    def client(self):
        return self.session.geometry(self.window)

    def top(self, height=160):
        """The window's top strip, where the ribbon and a tab row's badges are."""
        x, y, w, _ = self.client()
        return region(self.session.screenshot(), x, y, w, height)

    def steady_top(self):
        """The top strip once two looks a moment apart agree: what a key changed is drawn by then."""
        last = self.top()
        while True:
            time.sleep(0.2)
            now = self.top()
            if now == last:
                return now
            last = now

    def extra_windows(self):
        """The windows shown besides those at the start: drop-downs, badges, hints, menus."""
        return {wid: g for wid, g in viewable_windows(self.session).items() if wid not in self.windows}

    def drop_downs(self):
        """The extra windows too tall for a hint or a badge."""
        return {wid: g for wid, g in self.extra_windows().items() if g[3] > 60}

    def settled(self, condition, what):
        """`condition` holds, and still holds once the program has had time for any key left over."""
        self.session.wait_for(condition, what, timeout=10)
        time.sleep(STILL)
        assert condition(), f"{what}, but not for long"
        alive(self.session, self.process)

    def view_top(self, view):
        """How far down the client area the view's picture starts (the ribbon's height)."""
        shot = self.session.screenshot()
        x, y, w, h = self.client()
        pw, _, picture = self.expected.image(view)
        for top in range(0, 200):
            if region(shot, x, y + top, min(pw, w), 1) == picture[:min(pw, w) * 3]:
                return top
        return None

    def active(self):
        return self.session.run("xdotool", "getactivewindow", check=False).strip()


def hold(session, *names, seconds=2.4, sample=None):
    """Holds the keys down (the server repeats the last after 660 ms, 25 a second), releases them
    last first; `sample` is called every so often while they are held, and its results returned."""
    samples = []
    for name in names:
        session.run("xdotool", "keydown", name)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        time.sleep(0.1)
        if sample and time.monotonic() > end - seconds + 0.8:
            samples.append(sample())
    for name in reversed(names):
        session.run("xdotool", "keyup", name)
    return samples


def burst(session, *names):
    session.run("xdotool", "key", "--delay", "1", *names)


def send(session, *names):
    """Keys whose effect the screen may not show (a bell, Esc with nothing left to close): the
    caller waits for what they must change."""
    session.run("xdotool", "key", "--clearmodifiers", *names)


class KeyCodes:
    """Keys pressed by keycode through XTest, so each types what the server's layout puts on it (xdotool,
    asked for a keysym the layout lacks, would remap a spare keycode to it)."""

    ALT, SHIFT, ESCAPE, F10, D, G, M = 64, 50, 9, 76, 40, 42, 58

    def __init__(self, session):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
        self.x11.XkbLockModifiers.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(session.env["DISPLAY"].encode())
        assert self.display, "XTest's connection to the display"

    def press(self, *steps):
        """Each step a keycode, or a tuple of them held together as a chord."""
        for step in steps:
            chord = step if isinstance(step, tuple) else (step,)
            for code in chord:
                self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
            for code in reversed(chord):
                self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
            self.x11.XFlush(self.display)
            time.sleep(0.05)

    def lock_group(self, group):
        self.x11.XkbLockGroup(self.display, 0x100, group)  # XkbUseCoreKbd
        self.x11.XFlush(self.display)

    def unlock_modifiers(self):
        self.x11.XkbLockModifiers(self.display, 0x100, 0xFF, 0)
        self.x11.XFlush(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)


# Layouts as setxkbmap names them, the group that is active, and the keycodes of G, M and D: where the
# key caps say so for the Latin layouts (AZERTY's M, Dvorak's three), else where US has them.
US = (KeyCodes.G, KeyCodes.M, KeyCodes.D)
LAYOUTS = (("us", "", 0, US), ("de", "", 0, US), ("fr", "", 0, (42, 47, 40)), ("us", "dvorak", 0, (30, 58, 43)),
           ("ru", "", 0, US), ("ua", "", 0, US), ("gr", "", 0, US), ("il", "", 0, US), ("us,ru", "", 1, US))


def test_key_tips_reach_every_button_in_every_layout(session):
    p = Program(session)
    k = KeyCodes(session)
    try:
        for layout, variant, group, (g, m, d) in LAYOUTS:
            session.run("setxkbmap", "-layout", layout, *(["-variant", variant] if variant else []))
            k.lock_group(group)
            name = f"{layout} {variant}".strip() + (f" group {group + 1}" if group else "")
            for path, view in (((k.ALT, g, m), "msi"), (((k.ALT, g), d), "design"), ((k.F10, g, m), "msi"),
                               ((k.ALT, g, d), "design")):
                k.press(*path)
                wait_for_view(session, p.window, p.expected, view)
                assert not p.extra_windows(), f"{name}: nothing left open after {path}"
    finally:
        session.run("setxkbmap", "-layout", "us")
        k.close()
    p.process.terminate()


def test_sticky_keys_leave_the_key_tips_their_keys(session):
    p = Program(session)
    k = KeyCodes(session)
    start = p.steady_top()
    session.run("xkbset", "sticky", "-twokey", "latchlock")
    try:
        # Alt tapped stays latched onto Esc, which still only steps back.
        k.press(k.ALT)
        session.wait_for(lambda: p.top() != start, "the tabs' badges")
        k.press(k.ESCAPE)
        p.settled(lambda: p.top() == start, "Esc after a latched Alt takes the badges down")
        # Alt, then Shift latched too, then F10: the ribbon's menu.
        k.press(k.ALT, k.SHIFT, k.F10)
        new_window(session, p.windows, "the ribbon's menu from Shift+F10")
        k.press(k.ESCAPE, k.ESCAPE)
        p.settled(lambda: p.top() == start and not p.extra_windows(), "the menu and the badges gone")
        # Alt tapped twice is locked: G, M still go down the levels.
        k.press(k.ALT, k.ALT, k.G, k.M)
        wait_for_view(session, p.window, p.expected, "msi")
    finally:
        session.run("xkbset", "-sticky")
        k.unlock_modifiers()
        k.close()
    p.process.terminate()


def test_presses_of_one_millisecond_each_act(session):
    p = Program(session)
    start = p.steady_top()
    # Each Esc steps back one level; Project's are undone by General's.
    sequence = ("alt", "p", "Escape", "Escape", "alt", "g", "Escape", "Escape")
    for turn in range(5):
        session.run("xdotool", "key", "--delay", "0", *sequence)
        p.settled(lambda: p.top() == start and not p.extra_windows(), f"{' '.join(sequence)} ({turn}) back out")
    p.process.terminate()


def test_the_status_bar_keeps_the_keyboard_within_bounds(session):
    other = start_other_window(session)
    p = Program(session)
    keys(session, "F6")
    _, _, w, h = p.client()
    top = p.steady_top()
    # Key tips ended by Alt+Tab away give the keyboard back to the status bar, where it was before Alt.
    keys(session, "alt")
    session.run("xdotool", "key", "alt+Tab")
    session.wait_for(lambda: p.active() == other, "Alt+Tab to the other window with the key tips up")
    p.settled(lambda: p.top() == top, "the key tips gone with the keyboard")
    session.run("xdotool", "key", "alt+Tab")
    session.wait_for(lambda: p.active() == p.window, "Alt+Tab back")
    keys(session, "Left")
    session.wait_for(lambda: p.client()[2:] == (w - 8, h), "Left resizes again")
    # Held down far past the window's size: the bar and its grip stay, and Right brings it back.
    session.run("xdotool", "key", "--delay", "1", "--repeat", "160", "Left")
    session.wait_for(lambda: p.client()[2] < 100, "the window narrowed")
    time.sleep(STILL)
    narrow = p.client()[2]
    assert narrow >= 4 * 14, f"{narrow} px: room for the status bar's grip"
    keys(session, "Right")
    session.wait_for(lambda: p.client()[2] == narrow + 8, "Right widens it again")
    # And never past the screen's 1280 x 1024: the grip's corner stops at its edges, and the window stays.
    x0, y0 = p.client()[:2]
    session.run("xdotool", "key", "--delay", "1", "--repeat", "200", "Right", "Down")
    time.sleep(STILL)
    x, y, w, h = p.client()
    assert (x, y) == (x0, y0), f"moved from {x0}, {y0} to {x}, {y}"
    assert 1000 < w and x + w <= 1280 and 900 < h and y + h <= 1024, f"{w} x {h} at {x}, {y} on a 1280 x 1024 screen"
    p.process.terminate()


def test_a_held_toggle_acts_once_per_press(session):
    p = Program(session)
    for chord, key, what in ((["F10"], "F10", "the key tips"), (["ctrl", "F1"], "ctrl+F1", "the minimised ribbon")):
        start = p.steady_top()
        keys(session, key)
        once = p.steady_top()
        assert once != start, f"{key} shows {what}"
        keys(session, "Escape" if key == "F10" else key)
        p.settled(lambda: p.top() == start, f"{what} gone again")
        # Held past the repeat delay: on at the press, and so it stays until the release and after.
        during = hold(session, *chord, sample=p.top)
        changes = [(i, "as at the start" if shot == start else "other") for i, shot in enumerate(during) if shot != once]
        assert len(during) >= 2 and not changes, f"{what} flickered while {key} was held: {changes} of {len(during)}"
        p.settled(lambda: p.top() == once, f"{what} as after one press")
        keys(session, "Escape" if key == "F10" else key)
        p.settled(lambda: p.top() == start, f"{what} gone with the next press")
    wait_for_view(session, p.window, p.expected, "design")
    p.process.terminate()


def test_a_fast_burst_with_the_ribbon_minimised_is_handled_key_by_key(session):
    p = Program(session)
    keys(session, "ctrl+F1")
    session.wait_for(lambda: p.view_top("design") is not None and p.view_top("design") < 60, "the ribbon minimised")
    top = p.view_top("design")
    tab_row = p.top(top)
    client = p.client()

    def ends_in_msi():
        shot = session.screenshot()
        x, y, w, h = client
        pw, ph, picture = p.expected.image("msi")
        rows = (0, ph // 2, min(ph, h - top - 24) - 1)
        shows = all(region(shot, x, y + top + r, min(pw, w), 1) == picture[r * pw * 3:(r * pw + min(pw, w)) * 3]
                    for r in rows)
        return shows and region(shot, x, y, w, top) == tab_row

    # A drop-down or a tab's badge left open would cover the picture's top row.
    wrong = []
    for turn in range(50):
        burst(session, "alt", "g", "m", "alt", "g", "d", "alt", "g", "m")
        try:
            p.settled(ends_in_msi, "the MSI view under the tab row alone")
        except (AssertionError, TimeoutError) as error:
            wrong.append(f"{turn}: {error}; left {p.extra_windows()}")
            keys(session, "Escape", "Escape", "Escape")
        burst(session, "alt", "g", "d")
        time.sleep(0.3)
    assert not wrong, f"{len(wrong)} of 50 bursts ended wrong: {wrong[:3]}"
    assert not p.extra_windows(), "nothing is left open"
    p.process.terminate()


def start_other_window(session):
    """A second application's window, for Alt+Tab to switch to, off to the side."""
    other = subprocess.Popen(["xmessage", "-title", "other", "-geometry", "+1100+950", "another window"],
                             env=session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session.processes.append(other)
    other.errors = open(os.devnull, "rb")
    return session.find_window("other", other)


def narrow_to_collapse_run(p):
    """The MSI view, narrowed until its "Run" group is collapsed."""
    keys(p.session, "alt", "g", "m")
    resize(p.session, p.window, 330, 700)
    time.sleep(0.3)


def widen_and_design(p):
    resize(p.session, p.window, 1022, 813)
    keys(p.session, "alt", "g", "d")


# Each kind of drop-down: how the window is made to have one, the keys that open it, and the undoing.
DROP_DOWNS = (
    ("the minimised ribbon's", lambda p: keys(p.session, "ctrl+F1"), ("alt", "g"),
     lambda p: keys(p.session, "ctrl+F1")),
    ("a collapsed group's", narrow_to_collapse_run, ("alt", "g", "u"), lambda p: widen_and_design(p)),
)


def test_the_window_managers_keys_pass_a_drop_down(session):
    other = start_other_window(session)
    p = Program(session)
    for what, set_up, opening, undo in DROP_DOWNS:
        set_up(p)
        keys(session, *opening)
        session.wait_for(lambda: len(p.extra_windows()) >= 1, f"{what} drop-down")
        # Alt+Tab switches windows: the drop-down goes as the window loses the keyboard.
        session.run("xdotool", "key", "alt+Tab")
        session.wait_for(lambda: p.active() == other, f"Alt+Tab to the other window from {what} drop-down")
        p.settled(lambda: not p.extra_windows(), f"{what} drop-down closed with the window inactive")
        session.run("xdotool", "key", "alt+Tab")
        session.wait_for(lambda: p.active() == p.window, "Alt+Tab back")
        p.settled(lambda: not p.extra_windows(), "nothing reopened")
        # Alt+Space opens the window manager's menu for the window; Esc closes it again.
        keys(session, *opening)
        session.wait_for(lambda: len(p.extra_windows()) >= 1, f"{what} drop-down again")
        drop_down = set(p.extra_windows())
        session.run("xdotool", "key", "alt+space")
        new_window(session, p.windows | drop_down, "the window manager's menu for the window")
        session.wait_for(lambda: not drop_down & set(p.extra_windows()), f"{what} drop-down closed by the menu")
        session.run("xdotool", "key", "Escape")
        p.settled(lambda: not p.extra_windows() and p.active() == p.window, "the menu gone, the window active")
        undo(p)
    wait_for_view(session, p.window, p.expected, "design")
    p.process.terminate()


def test_down_opens_a_collapsed_group(session):
    p = Program(session)
    narrow_to_collapse_run(p)
    # Into the groups, then round back to the last, the collapsed "Run".
    keys(session, "alt", "g", "Tab", "shift+Tab")
    time.sleep(0.3)
    assert not p.drop_downs(), "nothing opened yet"
    for key in ("Down", "alt+Down"):
        keys(session, key)
        session.wait_for(lambda: len(p.drop_downs()) == 1, f"the drop-down opened with {key}")
        keys(session, "Escape")
        p.settled(lambda: not p.drop_downs(), "Esc back onto the group")
    p.process.terminate()


def test_an_alt_chord_starts_from_the_tabs_whatever_level_shows(session):
    p = Program(session)
    keys(session, "alt", "g", "m")
    wait_for_view(session, p.window, p.expected, "msi")
    # General's buttons show their tips; Alt+P goes to Project's from the top, and Q clicks Quick Start.
    keys(session, "alt", "g", "alt+p")
    shot = session.screenshot()
    assert not ribbon_matches(shot, p.client(), p.expected, "project"), "Project's badges show"
    keys(session, "q")
    session.wait_for(lambda: ribbon_matches(session.screenshot(), p.client(), p.expected, "project"),
                     "Project's groups without badges, once Quick Start is clicked")
    assert view_matches(session.screenshot(), p.client(), p.expected, "msi")
    p.process.terminate()


def test_the_framed_button_shows_its_hint_after_the_pause(session):
    p = Program(session)
    keys(session, "alt", "Down")
    hint = new_window(session, p.windows, "the hint of the framed Design button")
    assert hint[1] > p.client()[1] + 60, f"under the ribbon: {hint}"
    keys(session, "Right")
    assert not p.extra_windows(), "the hint goes as the frame moves"
    new_window(session, p.windows, "the hint of the framed MSI button")
    keys(session, "Escape", "Escape")
    p.settled(lambda: not p.extra_windows(), "no hint once the keyboard has left")
    p.process.terminate()


def test_a_key_with_no_tip_rings_the_bell(session):
    rung = os.path.join(session.runtime, "bells")
    config = os.path.join(session.runtime, "xkbevd.cf")
    with open(config, "w") as f:
        # The daemon rings once itself as it starts.
        f.write(f'Bell(ImAlive) ignore\nBell() shell "echo rang >> {rung}"\n')
    listener = subprocess.Popen(["xkbevd", "-cfg", config], env=session.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session.processes.append(listener)
    time.sleep(0.5)

    def bells():
        return open(rung).read().count("rang") if os.path.exists(rung) else 0

    p = Program(session)
    for sequence, rings in ((("alt", "z"), 1), (("alt", "1"), 1), (("alt", "g", "2"), 1), (("alt", "g", "m"), 0)):
        before = bells()
        send(session, *sequence)
        p.settled(lambda: bells() == before + rings, f"{rings} bell after {' '.join(sequence)}")
        send(session, "Escape", "Escape", "Escape")
    p.process.terminate()


def test_the_keyboard_frame_is_solid_and_two_pixels_wide(session):
    p = Program(session)
    keys(session, "alt", "Down", "Right")
    x, y, _, _ = p.client()
    rx, ry, _, _ = p.expected.geometry["design"]["ribbon"]
    bx, by, bw, bh = p.expected.geometry["design"]["buttons"]["MSI"]
    ink = bytes.fromhex("143E83")  # the "Blue" scheme's button caption colour
    shot = session.screenshot()
    across = region(shot, x + rx + bx, y + ry + by + bh // 2, bw, 1)
    pixels = [across[i:i + 3] for i in range(0, len(across), 3)]
    # Two pixels of the frame's colour in from each side of the button.
    assert pixels[2:4] == [ink, ink] and pixels[-4:-2] == [ink, ink], [px.hex() for px in pixels[:6]]
    keys(session, "Escape", "Escape")
    p.process.terminate()


def test_f6_goes_round_the_ribbon_the_view_and_the_status_bar(session):
    p = Program(session)
    x, y, w, h = p.client()

    def status_bar():
        x, y, w, h = p.client()
        return region(session.screenshot(), x + w - 60, y + h - 23, 60, 23)

    top, bar = p.steady_top(), status_bar()
    # The view's stop frames its picture, just below the ribbon.
    ribbon_h = p.view_top("design")

    def in_the_view():
        return p.top(ribbon_h) == plain_ribbon and p.top() != top and status_bar() == plain_bar

    keys(session, "F6")
    p.settled(lambda: status_bar() != bar and p.top() == top, "the status bar's grip framed")
    # The arrows move the grip as a drag would.
    keys(session, "Left", "Left", "Up")
    session.wait_for(lambda: p.client()[2:] == (w - 16, h - 8), "the window resized from the keyboard")
    time.sleep(STILL)
    top, framed_bar = p.steady_top(), status_bar()
    plain_ribbon = p.top(ribbon_h)
    keys(session, "F6")
    p.settled(lambda: p.top() != top and status_bar() != framed_bar and not p.extra_windows(),
              "the selected tab framed, without badges, and the grip no longer")
    framed_tab, plain_bar = p.top(), status_bar()
    keys(session, "F6")
    p.settled(in_the_view, "back in the view, its picture framed")
    keys(session, "F6")
    p.settled(lambda: p.top() == top and status_bar() == framed_bar, "the status bar again")
    # Shift+F6 goes the other way round.
    keys(session, "shift+F6")
    p.settled(in_the_view, "Shift+F6 back to the view")
    keys(session, "shift+F6")
    p.settled(lambda: p.top() == framed_tab, "and on back to the ribbon")
    keys(session, "Escape")
    p.settled(in_the_view, "Esc leaves the ribbon for the view, its picture framed again")
    p.process.terminate()


if __name__ == "__main__":
    cases = [name for name in globals() if name.startswith("test_")]
    sys.exit(run_tests({name: globals()[name] for name in cases[PART - 1::PARTS]}))
