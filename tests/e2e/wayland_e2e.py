"""End-to-end: the real program as a native Wayland client of a real compositor
(weston, shown as a window on a private Xvfb), with no X display of its own."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from x_session import read_ppm, run_tests

PROGRAM, PROBE = sys.argv[1], sys.argv[2]
OUTPUT = (1280, 1024)  # weston's output, inside the larger X screen


class Compositor:
    def __init__(self, session):
        if not shutil.which("weston"):
            raise RuntimeError("weston is missing: run tools/install-deps")
        self.runtime = tempfile.mkdtemp(prefix="e2e-wayland-")
        os.chmod(self.runtime, 0o700)
        self.socket = "e2e-wayland"
        self.bus = session.private_bus()
        env = dict(session.env, XDG_RUNTIME_DIR=self.runtime)
        # The kiosk shell shows one client over the whole output, at a fixed place; pixman draws
        # exactly what the client drew. Weston's headless backend gave black screenshots here.
        self.process = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--shell=kiosk-shell.so", "--use-pixman",
             f"--socket={self.socket}", f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}", "--idle-time=0"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        session.processes.append(self.process)
        session.wait_for(lambda: self.process.poll() is None and
                         os.path.exists(os.path.join(self.runtime, self.socket)), "weston's socket", timeout=60)

    def client_env(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
        # The program paints with Qt's raster engine into shared-memory buffers. Left to itself Qt
        # would also set up Mesa's EGL for GPU buffers it never uses here, and Mesa leaks a block
        # at that set-up which the sanitizer run of this suite reports; without it nothing changes.
        return dict(env, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket, QT_QPA_PLATFORM="wayland",
                    QT_WAYLAND_CLIENT_BUFFER_INTEGRATION="none", DBUS_SESSION_BUS_ADDRESS=self.bus)


def design_picture(session):
    out = tempfile.mkdtemp(prefix="e2e-wayland-probe-")
    subprocess.run([PROBE, out], env=dict(session.env, QT_QPA_PLATFORM="offscreen"),
                   check=True, timeout=60, capture_output=True)
    with open(os.path.join(out, "design.ppm"), "rb") as f:
        return read_ppm(f.read())


def find_picture(shot, picture):
    """Where the picture's first row lies on the screen, whole pixels only, or None."""
    sw, _, pixels = shot
    pw, _, data = picture
    first = data[:pw * 3]
    at = pixels.find(first)
    while at >= 0 and at % 3:
        at = pixels.find(first, at + 1)
    return None if at < 0 else ((at // 3) % sw, (at // 3) // sw)


def rows_shown(shot, picture, at):
    """How many of the picture's rows, from the top, the screen shows unchanged at `at`."""
    sw, sh, pixels = shot
    pw, ph, data = picture
    x, y = at
    count = 0
    while count < ph and y + count < sh:
        start = ((y + count) * sw + x) * 3
        if pixels[start:start + pw * 3] != data[count * pw * 3:(count + 1) * pw * 3]:
            break
        count += 1
    return count


def test_a_wayland_client_shows_the_design_picture_pixel_for_pixel_and_ends_on_sigterm(session):
    compositor = Compositor(session)
    picture = design_picture(session)
    errors = tempfile.TemporaryFile()
    process = subprocess.Popen([PROGRAM], env=compositor.client_env(), stdout=subprocess.DEVNULL, stderr=errors)
    session.processes.append(process)
    found = {}

    def shown():
        if process.poll() is not None:
            errors.seek(0)
            raise RuntimeError(f"the program ended with {process.returncode}: {errors.read().decode()}")
        # Weston draws its pointer where the X pointer last was inside its window: rest it in the
        # output's bottom-right corner, on the page, away from the picture.
        session.run("xdotool", "mousemove", str(OUTPUT[0] - 5), str(OUTPUT[1] - 5))
        shot = session.screenshot()
        at = find_picture(shot, picture)
        found.update(at=at, rows=rows_shown(shot, picture, at) if at else 0)
        # At least as many rows as the view area has at the laid-out size.
        return at is not None and found["rows"] >= 674
    try:
        session.wait_for(shown, "the design picture on the compositor's output", timeout=60)
    except TimeoutError as error:
        raise AssertionError(f"{error}: found {found}") from None
    process.send_signal(signal.SIGTERM)
    assert process.wait(20) == 0
    errors.seek(0)
    assert b"platform plugin" not in errors.read()


test_a_wayland_client_shows_the_design_picture_pixel_for_pixel_and_ends_on_sigterm.session = {
    "width": OUTPUT[0] + 100, "height": OUTPUT[1] + 100, "window_manager": False}


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
