"""The accessibility bus (at-spi2-core) of the D-Bus session a test runs in, switched on as a
screen reader switches it on."""

import contextlib
import os
import subprocess
import tempfile

from x_session import XSession

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


@contextlib.contextmanager
def accessibility_switched_on():
    """Starts the accessibility bus and switches accessibility on for the body of the block, then
    ends the bus."""
    # No display: the launcher leaves every X server alone, and the clients (this process, a
    # screen reader) find the bus through this session, as the program does, not through a
    # desktop the test may run on. A runtime folder of its own keeps the bus's socket apart from
    # any other test's.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="e2e-a11y-")
    launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def dbus_send(destination, path, *args):
        return subprocess.run(["dbus-send", "--session", "--print-reply=literal", f"--dest={destination}", path,
                               *args], env=env, capture_output=True, text=True, timeout=10)

    try:
        # Asked before it owns its name, the bus would start a second launcher on demand.
        XSession.wait_for(lambda: dbus_send("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                            "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
                          .stdout.split() == ["boolean", "true"], "the accessibility bus launcher", timeout=30)
        switched_on = dbus_send("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                                "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true")
        assert switched_on.returncode == 0, switched_on.stderr
        os.environ.pop("DISPLAY", None)
        yield
    finally:
        launcher.terminate()
        launcher.wait(10)
