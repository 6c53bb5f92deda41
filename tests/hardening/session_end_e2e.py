"""End-to-end: INT (Ctrl+C in a terminal), TERM and HUP end the real program in
order, with exit code 0, once its loop is there to end; before that, and when the
program is stuck where its loop never comes (a display that accepts and then stays
silent), the signal's own action ends it."""

import os
import signal
import socket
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
        # At the start it is a race whether the loop is there yet: either end is in order.
        ends = (0, -sig) if moment is at_start else (0,)
        assert process.wait(20) in ends, f"{sig.name} {moment.__name__}: ended with {process.returncode}"
        assert "terminate called" not in session.stderr_of(process)
    return test


def silent_x_display(session):
    """An X display whose socket (the abstract one, which clients try first) takes connections
    and never answers them."""
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    for n in range(300, 400):
        try:
            listener.bind(f"\0/tmp/.X11-unix/X{n}")
            break
        except OSError:
            continue
    listener.listen(4)
    return listener, {"DISPLAY": f":{n}"}


def silent_wayland_display(session):
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(os.path.join(session.runtime, "silent-0"))
    listener.listen(4)
    return listener, {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "silent-0"}


def make_stuck_test(display):
    def test(session):
        listener, variables = display(session)
        with listener:
            process = session.start(PROGRAM, variables)
            listener.settimeout(20)
            # The program is connected, and waits for an answer that never comes; kept open, as a
            # closed one would tell it there is no display.
            connection, _ = listener.accept()
            with connection:
                process.send_signal(signal.SIGTERM)
                assert process.wait(20) == -signal.SIGTERM, \
                    f"ended with {process.returncode}: {session.stderr_of(process)}"
    return test


def make_stopped_display_test(terms):
    """The loop ends when asked, but the end in order then waits for the display, whose X
    server stopped: the signal's own action ends the program, at a second TERM or when
    the end in order is overdue."""
    def test(session):
        process = session.start(PROGRAM)
        session.find_window("Form1", process)
        session.xvfb.send_signal(signal.SIGSTOP)
        try:
            process.send_signal(signal.SIGTERM)
            if terms == 2 and not session.holds_within(lambda: process.poll() is not None, timeout=1):
                process.send_signal(signal.SIGTERM)
            assert process.wait(30) == -signal.SIGTERM, f"ended with {process.returncode}"
        finally:
            session.xvfb.send_signal(signal.SIGCONT)
    return test


test_term_ends_a_program_whose_display_stopped_answering = make_stopped_display_test(1)
test_a_second_term_ends_a_program_whose_display_stopped_answering = make_stopped_display_test(2)


for s in SIGNALS:
    for m in (at_start, while_running):
        globals()[f"test_{s.name.lower()}_{m.__name__}"] = make_test(s, m)

for d in (silent_x_display, silent_wayland_display):
    globals()[f"test_term_ends_a_start_stuck_on_a_{d.__name__}"] = make_stuck_test(d)


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
