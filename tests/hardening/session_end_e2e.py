"""End-to-end: INT (Ctrl+C in a terminal), TERM and HUP end the real program in
order, with exit code 0, whether they come while it starts or while it runs."""

import signal
import sys

from x_session import run_tests

PROGRAM = sys.argv[1]
SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


def catches_them_all(pid):
    """Whether the process has its handlers for all three (its caught-signal mask in /proc)."""
    try:
        with open(f"/proc/{pid}/status") as f:
            mask = next(int(line.split()[1], 16) for line in f if line.startswith("SigCgt:"))
    except (OSError, StopIteration):
        return False
    return all(mask & (1 << (s - 1)) for s in SIGNALS)


def at_start(session, process):
    """The first moment the program can see a signal at all: its handlers are in, nothing else is."""
    session.wait_for(lambda: process.poll() is not None or catches_them_all(process.pid), "the handlers")


def while_running(session, process):
    session.find_window("Form1", process)


def make_test(sig, moment):
    def test(session):
        process = session.start(PROGRAM)
        moment(session, process)
        process.send_signal(sig)
        assert process.wait(20) == 0, f"{sig.name} {moment.__name__}: ended with {process.returncode}"
        assert "terminate called" not in session.stderr_of(process)
    return test


for s in SIGNALS:
    for m in (at_start, while_running):
        globals()[f"test_{s.name.lower()}_{m.__name__}"] = make_test(s, m)

if __name__ == "__main__":
    sys.exit(run_tests(globals()))
