"""End-to-end: what a real screen reader, Debian's Orca, says while a person drives the ribbon
from the keyboard alone, checked against what a sighted user sees at each key. Runs inside a
D-Bus session of its own (dbus-run-session) with the accessibility bus up. Orca gets a
preferences folder of its own whose customisation switches its speech output off (there is no
audio device); its debug log, written to the terminal that `script` gives it so that every line
arrives as it is written, holds each utterance as "SPEECH OUTPUT: '...'".

One table of cases, each in a fresh program: after every step the test waits until Orca has been
quiet for a while, then compares the whole ordered list of what it said with what it should say.
When another Orca of the same user runs, somebody may be using it: the test then neither replaces
it (Orca's --replace ends every other Orca of the user) nor starts a second one beside it, and is
skipped."""

import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile
import time

from atspi_bus import accessibility_switched_on
from x_session import Expected, XSession, open_session

PROGRAM = sys.argv[1]
PROBE = sys.argv[2]
SKIPPED = 77  # the test's SKIP_RETURN_CODE
# The text of an utterance, whatever Orca logs after it (its voice, as {...} or [{...}]).
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:[\[{].*)?$")
# Keys that Orca does not echo as they go down.
SILENT_KEYS = {"Down", "Up", "Left", "Right", "Menu"}
QUIET_SECONDS = 1.0
STEP_CAP_SECONDS = 20
CUSTOMIZATIONS = '''import orca.speech

# No audio device here: what Orca would say goes to its debug log alone.
orca.speech.init = lambda *args, **kwargs: None
'''


class Orca:
    """Orca running on the session's display and bus, and what it has said."""

    def __init__(self, session):
        prefs = tempfile.mkdtemp(prefix="orca-prefs-", dir=session.runtime)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
            f.write(CUSTOMIZATIONS)
        self.log = os.path.join(session.runtime, "orca.log")
        command = shlex.join(["orca", "-u", prefs, "--debug-file=/dev/tty"])
        # A session of its own, so that ending it ends Orca with the terminal `script` made for it.
        self.process = subprocess.Popen(["script", "-qfc", command, self.log], env=session.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        self.session = session
        session.wait_for(lambda: self.said() or self.process.poll() is not None, "Orca to speak", timeout=60)
        heard = self.quiet_after(0)
        assert heard[:1] == ["Screen reader on."], f"Orca did not start: {heard} {self.tail()}"

    def said(self):
        try:
            with open(self.log, errors="replace") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        return [m.group(1).strip() for m in map(UTTERANCE.search, lines) if m]

    def quiet_after(self, start, expected=0, cap=STEP_CAP_SECONDS):
        """What Orca said from utterance `start` on, once it has said at least `expected` things (a
        loaded machine keeps it behind) and nothing new has come for QUIET_SECONDS."""
        end = time.monotonic() + cap
        count, since = len(self.said()), time.monotonic()
        while time.monotonic() < end:
            if self.process.poll() is not None:
                raise RuntimeError(f"Orca ended with {self.process.returncode}: {self.tail()}")
            time.sleep(0.05)
            now = len(self.said())
            if now != count:
                count, since = now, time.monotonic()
            elif now - start >= expected and time.monotonic() - since >= QUIET_SECONDS:
                break
        return self.said()[start:]

    def press(self, key):
        """Types `key` ("alt", "g", "shift+F10") as a person does: each key goes down, Orca hears it
        (its echo), and only then do they come up, so that Orca meets each key before the program
        has acted on its release."""
        parts = key.split("+")
        for part in parts:
            count = len(self.said())
            self.session.run("xdotool", "keydown", part)
            if part not in SILENT_KEYS:
                self.session.holds_within(lambda: len(self.said()) > count, timeout=5)
        for part in reversed(parts):
            self.session.run("xdotool", "keyup", part)

    def tail(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()[-2000:]
        except FileNotFoundError:
            return "(no log)"

    def close(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(10)


# What Orca says as the keyboard comes onto a button: its group's name when it enters the group,
# then a radio button's name, state and key tip path, or a push button's in one breath.
# (group, caption, key tip, radio button)
DESIGN_VIEW = [("View", "Design", "D", True), ("View", "MSI", "M", True),
               ("Design", "Product Details", "P", False), ("Design", "Deploy", "E", False),
               ("Run", "Run", "R", False)]
MSI_VIEW = [("View", "Design", "D", True), ("View", "MSI", "M", True),
            ("MSI", "Options", "O", False), ("MSI", "Find", "F", False),
            ("Run", "Run", "R", False), ("Run", "Debug", "B", False), ("Run", "Reset", "S", False)]


def on_button(buttons, at, design_down, entered=True):
    group, caption, tip, radio = buttons[at]
    said = [f"{group} panel."] if entered and (at == 0 or buttons[at - 1][0] != group) else []
    if not radio:
        return said + [f"{caption} push button Alt, G, {tip}."]
    selected = (caption == "Design") == design_down
    return said + [f"{caption}.", f"{'selected' if selected else 'not selected'} radio button", f"Alt, G, {tip}."]


def tab_loop(buttons, design_down):
    """Tab from the first button round to it again: each button spoken once, in screen order."""
    return [("Tab", ["tab"] + on_button(buttons, (i + 1) % len(buttons), design_down, entered=True))
            for i in range(len(buttons))]


def into_the_groups(buttons, design_down):
    """Alt, then Down onto the first button of the General tab."""
    return [("alt", ["left alt", "General page tab.", "Alt, G.", "Key tips: Project P, General G."]),
            ("Down", on_button(buttons, 0, design_down))]


DESIGN_KEY_TIPS = "Key tips: Design D, MSI M, Product Details P, Deploy E, Run R."
MSI_KEY_TIPS = "Key tips: Design D, MSI M, Options O, Find F, Run R, Debug B, Reset S."
TO_MSI = "notification MSI view. Options, Find, Debug, Reset shown."
TO_DESIGN = "notification Design view. Product Details, Deploy shown."
WINDOW = "Form1 frame."
GRIP = "Size grip: arrow keys resize the window"
HIDDEN = "notification No ribbon: the window is too narrow to show it."
TO_MSI_NARROW = "notification MSI view. Options, Find shown. Debug, Reset in the collapsed Run group."
ON_TAB_MINIMIZED = ["General page tab.", "Alt, G.", "Ribbon minimized. Key tips: Project P, General G."]

# To the MSI view, and the window narrowed until the Run group collapses; then its key-tip level.
NARROW_MSI = [
    ("alt", ["left alt", "General page tab.", "Alt, G.", "Key tips: Project P, General G."]),
    ("g", ["g", f"notification {DESIGN_KEY_TIPS}"]),
    ("m", ["m", WINDOW, TO_MSI]),
    (("width", 330), []),
]
NARROW_MSI_LEVEL = NARROW_MSI + [
    ("alt", ["left alt", "General page tab.", "Alt, G.", "Key tips: Project P, General G."]),
    ("g", ["g", "notification Key tips: Design D, MSI M, Options O, Find F, Run U."]),
]


# Orca's flat review keys of its desktop layout, KP_8 (this line) and KP_9 (the next), as the keypad
# sends them with Num Lock off; each group's caption is on the line below its buttons, as drawn.
THIS_LINE, NEXT_LINE = "KP_Up", "KP_Page_Up"
LEAVE_FLAT_REVIEW = ("KP_Subtract", ["dash", "Leaving flat review."])

# Each way of switching the view, followed by a full Tab loop; then where-am-I on a tab, the
# context menu from the keyboard, the key-tip levels, a collapsed group's drop-down and flat review.
CASES = {
    "Enter on the button": [
        *into_the_groups(DESIGN_VIEW, True),
        ("Tab", ["tab"] + on_button(DESIGN_VIEW, 1, True, entered=False)),
        ("Return", ["return", WINDOW, TO_MSI]),
        *into_the_groups(MSI_VIEW, False),
        *tab_loop(MSI_VIEW, False),
    ],
    "Space on the button": [
        ("alt+g", ["left alt", "g", "General page tab.", "Alt, G.", f"notification {DESIGN_KEY_TIPS}"]),
        ("Tab", ["tab"] + on_button(DESIGN_VIEW, 0, True)),
        ("Tab", ["tab"] + on_button(DESIGN_VIEW, 1, True, entered=False)),
        ("space", ["space", WINDOW, TO_MSI]),
        *into_the_groups(MSI_VIEW, False),
        *tab_loop(MSI_VIEW, False),
    ],
    "key tips": [
        ("alt", ["left alt", "General page tab.", "Alt, G.", "Key tips: Project P, General G."]),
        ("g", ["g", f"notification {DESIGN_KEY_TIPS}"]),
        ("m", ["m", WINDOW, TO_MSI]),
        *into_the_groups(MSI_VIEW, False),
        *tab_loop(MSI_VIEW, False),
    ],
    "the minimised ribbon's drop-down": [
        ("ctrl+F1", ["left control", "F1", "notification Ribbon minimized."]),
        ("alt", ["left alt", *ON_TAB_MINIMIZED]),
        ("g", ["g", f"notification {DESIGN_KEY_TIPS}"]),
        ("Tab", ["tab"] + on_button(DESIGN_VIEW, 0, True)),
        ("Tab", ["tab"] + on_button(DESIGN_VIEW, 1, True, entered=False)),
        ("Return", ["return", WINDOW, TO_MSI]),
        ("alt", ["left alt", *ON_TAB_MINIMIZED]),
        ("g", ["g", f"notification {MSI_KEY_TIPS}"]),
        ("Tab", ["tab"] + on_button(MSI_VIEW, 0, False)),
        *tab_loop(MSI_VIEW, False),
        # Up to the tab, which says the ribbon is minimised, and Down into its drop-down again.
        ("Up", ["General page tab.", "Alt, G.", "Ribbon minimized."]),
        ("Down", ["notification General drop-down expanded."] + on_button(MSI_VIEW, 0, False)),
    ],
    "a switch while minimised, then restored": [
        ("ctrl+F1", ["left control", "F1", "notification Ribbon minimized."]),
        ("alt", ["left alt", *ON_TAB_MINIMIZED]),
        ("g", ["g", f"notification {DESIGN_KEY_TIPS}"]),
        ("m", ["m", WINDOW, TO_MSI]),
        ("ctrl+F1", ["left control", "F1", "notification Ribbon expanded."]),
        *into_the_groups(MSI_VIEW, False),
        *tab_loop(MSI_VIEW, False),
    ],
    # Narrow, the MSI view's Run group is collapsed to one button (the View group never is: below
    # 300 pixels there is no ribbon at all).
    "key tips in a narrow window": [
        *NARROW_MSI_LEVEL,
        ("d", ["d", WINDOW, TO_DESIGN]),
        *into_the_groups(DESIGN_VIEW, True),
        *tab_loop(DESIGN_VIEW, True),
        ("Escape", ["escape", "General page tab.", "Alt, G."]),
        ("Escape", ["escape", WINDOW]),
        ("alt", ["left alt", "General page tab.", "Alt, G.", "Key tips: Project P, General G."]),
        ("g", ["g", f"notification {DESIGN_KEY_TIPS}"]),
        ("m", ["m", WINDOW, TO_MSI_NARROW]),
        *into_the_groups(MSI_VIEW, False),
        *tab_loop(MSI_VIEW[:4], False)[:3],
        # Collapsed, the group is its one button: Orca leaves out the group's name.
        ("Tab", ["tab", "Run collapsed push button Alt, G, U."]),
        ("Tab", ["tab"] + on_button(MSI_VIEW, 0, False)),
    ],
    "the context menu from the keyboard": [
        *into_the_groups(DESIGN_VIEW, True),
        ("shift+F10", ["left shift", "F10", "Minimize the Ribbon check box not checked."]),
        ("Escape", ["escape"] + on_button(DESIGN_VIEW, 0, True)),
        ("Escape", ["escape", "General page tab.", "Alt, G."]),
        ("Menu", ["Minimize the Ribbon check box not checked."]),
        ("Return", ["return", WINDOW, "notification Ribbon minimized."]),
        ("alt", ["left alt", *ON_TAB_MINIMIZED]),
        ("Menu", ["Minimize the Ribbon check box checked."]),
        ("Escape", ["escape", *ON_TAB_MINIMIZED]),
    ],
    "where am I on a tab": [
        ("alt", ["left alt", "General page tab.", "Alt, G.", "Key tips: Project P, General G."]),
        ("KP_Enter", ["return", "Ribbon tool bar page tab list.", "General page tab.", "2 of 2.", "G",
                      "Alt, G Key tips: Project P, General G."]),
        ("Escape", ["escape", WINDOW]),
        # Nothing framed yet at a tab's level: Space goes onto its first item.
        ("alt+g", ["left alt", "g", "General page tab.", "Alt, G.", f"notification {DESIGN_KEY_TIPS}"]),
        ("space", ["space"] + on_button(DESIGN_VIEW, 0, True)),
    ],
    "the key-tip levels": [
        ("alt", ["left alt", "General page tab.", "Alt, G.", "Key tips: Project P, General G."]),
        ("x", ["x", "notification No key tip X."]),
        ("g", ["g", f"notification {DESIGN_KEY_TIPS}"]),
        ("x", ["x", "notification No key tip X."]),
        # A chord that starts no tab's tip leaves the level where it was.
        ("alt+m", ["left alt", "m", "notification No key tip M."]),
        ("Escape", ["escape", "notification Key tips: Project P, General G."]),
        ("Escape", ["escape", WINDOW]),
    ],
    "a collapsed group's own drop-down": [
        *NARROW_MSI_LEVEL,
        ("u", ["u", "expanded", "Run popup menu.", "notification Key tips: Run R, Debug B, Reset S."]),
        # Back from the drop-down's window into the main one: Orca names where it lands.
        ("Escape", ["escape", "Form1", "Ribbon tool bar", "Run collapsed push button Alt, G, U.",
                    "notification Key tips: Design D, MSI M, Options O, Find F, Run U."]),
        ("Down", ["notification Run drop-down expanded.", "Run push button Alt, G, U, R.",
                  "notification Key tips: Run R, Debug B, Reset S."]),
        ("Down", ["Debug push button Alt, G, U, B."]),
        ("Up", ["Run push button Alt, G, U, R."]),
        ("Escape", ["escape", "Run collapsed push button Alt, G, U."]),
    ],
    # From the window, where review starts at the top; narrow, the collapsed Run group, one button as
    # tall as the group, has a line of its own between the buttons' and the captions'.
    "flat review of the ribbon's lines": [
        (THIS_LINE, ["Project General"]),
        (NEXT_LINE, ["selected Design not selected MSI Product Details Deploy Run"]),
        (NEXT_LINE, ["View Design Run"]),
        (NEXT_LINE, ["Design view"]),
        (NEXT_LINE, [GRIP]),
        LEAVE_FLAT_REVIEW,
        *NARROW_MSI,
        (THIS_LINE, ["Project General"]),
        (NEXT_LINE, ["not selected Design selected MSI Options Find"]),
        (NEXT_LINE, ["Run"]),
        (NEXT_LINE, ["View MSI"]),
        (NEXT_LINE, ["MSI view"]),
        LEAVE_FLAT_REVIEW,
        # Badges that a new width moves are said again.
        ("alt", ["left alt", "General page tab.", "Alt, G.", "Key tips: Project P, General G."]),
        ("g", ["g", "notification Key tips: Design D, MSI M, Options O, Find F, Run U."]),
        (("width", 1022), ["notification " + MSI_KEY_TIPS]),
        ("Escape", ["escape", "notification Key tips: Project P, General G."]),
        ("Escape", ["escape", WINDOW]),
        # Too narrow for a ribbon: every key for it says so once, with the bell.
        (("width", 280), []),
        ("alt", ["left alt", HIDDEN]),
        ("F10", ["F10", HIDDEN]),
        ("alt+g", ["left alt", "g", HIDDEN]),
        ("ctrl+F1", ["left control", "F1", HIDDEN]),
        ("Menu", [HIDDEN]),
        ("F6", ["F6", f"{GRIP}."]),
        ("F6", ["F6", "MSI view image."]),
    ],
    # What the pointer opens is said too: the menu of a tab, the minimised ribbon's drop-down.
    "the pointer's menus": [
        (("click", "General", 3), ["Ribbon tool bar", "popup menu."]),
        ("Escape", ["escape", WINDOW]),
        ("ctrl+F1", ["left control", "F1", "notification Ribbon minimized."]),
        (("click", "General", 1), ["Ribbon tool bar", "Ribbon popup menu."]),
        ("Escape", ["escape"]),
    ],
    # Tab from the window goes in as F6 does; F6 on to the view and the status bar's grip, whose
    # arrows resize the window, said once they rest.
    "the window's regions": [
        ("Tab", ["tab", "General page tab.", "Alt, G."]),
        ("F6", ["F6", "Design view image."]),
        ("KP_Enter", ["return", "Design view image."]),
        ("F6", ["F6", f"{GRIP}."]),
        ("Right", ["notification Window 1030 by 813."]),
        ("Right", ["notification Window 1038 by 813."]),
        ("shift+F10", ["left shift", "F10", "notification No menu in the status bar."]),
        ("shift+F6", ["left shift", "F6", "Design view image."]),
        ("Tab", ["tab"]),
        ("shift+F6", ["left shift", "F6", "General page tab.", "Alt, G."]),
    ],
}


def other_orca():
    """The ids of Orca processes of this user already running."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
    return found.stdout.split()


def click(session, window, drawn, tab, button):
    """Clicks `button` on a tab where the probe draws it."""
    client = session.geometry(window)
    rx, ry, _, _ = drawn.geometry["design"]["ribbon"]
    tx, ty, tw, th = drawn.geometry["design"]["tabs"][tab]
    session.run("xdotool", "mousemove", "--sync", str(client[0] + rx + tx + tw // 2), str(client[1] + ry + ty + th // 2))
    session.run("xdotool", "click", str(button))
    # Off the window, so that no hint comes up under the pointer.
    session.run("xdotool", "mousemove", "--sync", "1270", "1010")


def swapped_window_and_notification(expected):
    """`expected` with the window's focus said after the notification that follows it instead of
    before: a switch from the keyboard gives the window the focus back and then tells what it showed,
    two events sent within a millisecond, which Orca was seen to say in either order under load."""
    swapped = list(expected)
    for i in range(len(swapped) - 1):
        if swapped[i] == WINDOW and swapped[i + 1].startswith("notification "):
            swapped[i], swapped[i + 1] = swapped[i + 1], swapped[i]
            return swapped
    return None


def run_case(session, orca, steps, drawn):
    """Runs one case in a fresh program; returns the steps whose speech differed."""
    start = len(orca.said())
    process = session.start(PROGRAM, own_bus=False)
    window = session.find_window("Form1", process)
    session.activate(window)
    differed = []
    heard = orca.quiet_after(start, 1)
    if heard != [WINDOW]:
        differed.append(("the window shown", [WINDOW], heard))
    for key, expected in steps:
        start = len(orca.said())
        if isinstance(key, tuple) and key[0] == "click":
            click(session, window, drawn, *key[1:])
        elif isinstance(key, tuple):
            width = str(key[1])
            session.run("xdotool", "windowsize", "--sync", window, width, "700")
            session.wait_for(lambda: session.geometry(window)[2] == int(width), f"the window {width} wide")
        else:
            orca.press(key)
        heard = orca.quiet_after(start, len(expected))
        if heard != expected and heard != swapped_window_and_notification(expected):
            differed.append((key, expected, heard))
    assert process.poll() is None, session.stderr_of(process)
    process.terminate()
    process.wait(10)
    return differed


def main():
    if other_orca():
        print(f"SKIP: another Orca of this user is running (pid {', '.join(other_orca())}), maybe a screen "
              "reader in use; the test neither replaces it nor runs a second one beside it", flush=True)
        return SKIPPED
    with accessibility_switched_on():
        session = open_session()
        orca = None
        try:
            # A key held down while Orca, on a loaded machine, takes its time to echo it must not repeat.
            session.run("xset", "r", "off")
            orca = Orca(session)
            drawn = Expected(PROBE, session.env)
            failed = 0
            for name, steps in CASES.items():
                began = time.monotonic()
                differed = run_case(session, orca, steps, drawn)
                print(f"{'FAIL' if differed else 'PASS'} {name} ({time.monotonic() - began:.1f} s)", flush=True)
                for key, expected, heard in differed:
                    print(f"  after {key!r}\n    expected {expected}\n    heard    {heard}", flush=True)
                failed += bool(differed)
            print(f"{len(CASES) - failed} passed, {failed} failed")
            return 1 if failed else 0
        finally:
            if orca:
                orca.close()
            session.close()


if __name__ == "__main__":
    sys.exit(main())
