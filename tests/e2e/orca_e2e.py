"""End-to-end: what a real screen reader, Debian's Orca, says while a person drives the ribbon
from the keyboard alone, checked against what a sighted user sees at each key. Runs inside a
D-Bus session of its own (dbus-run-session) with the accessibility bus up. Orca gets a
preferences folder of its own whose customisation switches its speech output off (there is no
audio device); its debug log, written to the terminal that `script` gives it so that every line
arrives as it is written, holds each utterance as "SPEECH OUTPUT: '...'"."""

import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile

from atspi_bus import accessibility_switched_on
from x_session import XSession, run_tests

PROGRAM = sys.argv[1]
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(?:\{|$)")
# What Orca echoes for a key going down; None: nothing (an arrow, which moves).
ECHO = {"alt": "left alt", "ctrl": "left control", "shift": "left shift", "Down": None, "Tab": "tab"}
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
        self.mark = 0
        self.hear("Screen reader on", timeout=60)

    def said(self):
        try:
            with open(self.log, errors="replace") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        return [m.group(1) for m in map(UTTERANCE.search, lines) if m]

    def heard_since_mark(self):
        return " ".join(self.said()[self.mark:])

    def wait_to_hear(self, *fragments, start=0, timeout=20):
        """Waits until what Orca said since the mark holds each fragment in order, from `start`;
        returns where the last one ends."""
        end = []

        def holds():
            if self.process.poll() is not None:
                raise RuntimeError(f"Orca ended with {self.process.returncode}: {self.tail()}")
            text, at = self.heard_since_mark(), start
            for fragment in fragments:
                at = text.find(fragment, at)
                if at < 0:
                    return False
                at += len(fragment)
            end[:] = [at]
            return True

        if not XSession.holds_within(holds, timeout):
            raise TimeoutError(f"Orca did not say {fragments!r}; it said {self.heard_since_mark()!r}")
        return end[0]

    def hear(self, *fragments, timeout=20):
        """What Orca said since the last call, once it holds each fragment in order."""
        self.wait_to_hear(*fragments, timeout=timeout)
        heard = self.said()[self.mark:]
        self.mark += len(heard)
        return " ".join(heard)

    def type(self, session, *keys):
        """Types each key ("alt", "g", "ctrl+F1") as a person does: a key goes down, Orca hears it
        (its echo), and only then does it come up, so that Orca meets each key before the program
        has acted on its release."""
        at = 0
        for key in keys:
            parts = key.split("+")
            for i, part in enumerate(parts):
                session.run("xdotool", "keydown", part)
                # A chord's last key is echoed as the chord makes it (Shift+Tab is no "tab").
                echo = ECHO.get(part, part) if len(parts) == 1 or i < len(parts) - 1 else None
                if echo:
                    at = self.wait_to_hear(echo, start=at)
            for part in reversed(parts):
                session.run("xdotool", "keyup", part)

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


def test_orca_says_what_a_sighted_user_sees(session):
    orca = Orca(session)
    try:
        process = session.start(PROGRAM, own_bus=False)
        window = session.find_window("Form1", process)
        session.activate(window)
        orca.hear("Form1 frame")
        # Key, what Orca must say (in order), what it must not, and what a sighted user sees.
        steps = [
            (["alt"], ["General page tab", "Alt, G", "Key tips: Project P, General G"], [],
             "key tips P and G, General selected"),
            (["Down"], ["View panel", "Design", "selected radio button", "Alt, G, D"], ["not selected"],
             "Design pressed: the design view is on"),
            (["Tab"], ["MSI", "not selected radio button", "Alt, G, M"], [], "MSI not pressed"),
            (["alt"], ["Form1 frame"], [], "the key tips gone"),
            (["alt", "g", "m"], ["MSI view"], [], "the view switched to MSI"),
            (["alt", "Down"], ["View panel", "Design", "not selected radio button"], [], "Design now released"),
            (["ctrl+F1"], ["Ribbon minimized"], [], "the ribbon minimised to its tab row"),
            (["ctrl+F1"], ["Ribbon expanded"], [], "the ribbon back"),
            # The keys still reach the window as they did: the view switches back.
            (["alt", "g", "d"], ["Design view"], [], "the view switched to Design"),
            (["alt", "g", "m"], ["MSI view"], [], "the view switched to MSI"),
            (["narrow"], [], [], "the Run group collapsed into one button"),
            (["alt", "Down"], ["Design"], [], "Design framed"),
            (["shift+Tab"], ["Run", "collapsed", "Alt, G, U"], [], "Run framed: a button with a drop-down arrow"),
        ]
        for keys, fragments, absent, seen in steps:
            if keys == ["narrow"]:
                session.run("xdotool", "windowsize", "--sync", window, "330", "600")
                session.wait_for(lambda: session.geometry(window)[2:] == (330, 600), "the window at 330 x 600")
                continue
            orca.type(session, *keys)
            heard = orca.hear(*fragments)
            for fragment in absent:
                assert fragment not in heard, f"after {keys} ({seen}) Orca said {heard!r}"
        assert process.poll() is None, session.stderr_of(process)
        process.terminate()
    finally:
        orca.close()


if __name__ == "__main__":
    with accessibility_switched_on():
        code = run_tests(globals())
    sys.exit(code)
