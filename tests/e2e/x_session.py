"""The end-to-end harness that every end-to-end test and start-up benchmark imports: a private
X server with a window manager, and the program running on it, driven the way a person would
(real X input, screenshots of the screen); what the program should draw, rendered by the probe
on the same display; and the runner that gives each test a session of its own."""

import ctypes
import json
import os
import re
import signal
import subprocess
import tempfile
import time


class XSession:
    def __init__(self, width=1280, height=1024, window_manager=True, maximise_class=None):
        self.runtime = tempfile.mkdtemp(prefix="e2e-")
        self.screen_size = (width, height)
        os.chmod(self.runtime, 0o700)
        # -noreset: by default the server resets whenever its last client leaves, so our first
        # check leaving could reset it while the window manager connected, and drop it.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", "1", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        number = self.xvfb.stdout.readline().decode().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=f":{number}", XDG_RUNTIME_DIR=self.runtime)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wm = None
        self.bus = None
        self.screen = None
        self.processes = []
        if window_manager:
            command = ["openbox", "--sm-disable"]
            if maximise_class:
                command += ["--config-file", self._maximising_config(maximise_class)]
            self.wm = subprocess.Popen(command, env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                self.wait_for(lambda: self.wm.poll() is None and self.run(
                    "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False).find("window id") >= 0,
                    "the window manager", timeout=60)
                self.wait_until_the_window_manager_answers()
            except (RuntimeError, TimeoutError):
                self.close()
                raise

    def wait_until_the_window_manager_answers(self):
        """Openbox announces itself before it has finished starting, and what reaches it until then
        can go unanswered: a window mapped in that gap was seen never to be managed. So ask it for a
        change it can only make from its running event loop, again until it answers, and undo it."""
        def desktops():
            value = self.run("xprop", "-root", "_NET_NUMBER_OF_DESKTOPS", check=False).partition("= ")[2]
            return int(value) if value.strip().isdigit() else None

        def offers_desktops():
            # xdotool asks for a change only of a manager that lists it among what it supports,
            # and xfwm4 was seen to list it after it had set the count.
            supported = self.run("xprop", "-root", "_NET_SUPPORTED", check=False).partition("= ")[2]
            return "_NET_NUMBER_OF_DESKTOPS" in supported.strip().split(", ") and desktops() is not None

        def answered(count):
            self.run("xdotool", "set_num_desktops", str(count))
            return self.holds_within(lambda: desktops() == count, timeout=0.5)

        self.wait_for(offers_desktops, "the window manager's desktops", timeout=60)
        start = desktops()
        for count in (start + 1, start):
            self.wait_for(lambda: answered(count), "the window manager to answer", timeout=60)

    def _maximising_config(self, window_class):
        """An openbox configuration that maps windows of `window_class` maximised, as a desktop may ask."""
        with open("/etc/xdg/openbox/rc.xml") as f:
            config = f.read()
        rule = (f'<applications><application class="{window_class}">'
                "<maximized>yes</maximized></application>")
        path = os.path.join(self.runtime, "rc.xml")
        with open(path, "w") as f:
            f.write(config.replace("<applications>", rule, 1))
        return path

    def private_bus(self):
        """The address of a D-Bus session of this session's own, started on first use: a bus the
        program launched on demand would outlive it. dbus-run-session ends it when its command
        ends, and that command ends when its input closes: at close(), or when this process ends
        however it ends."""
        if not self.bus:
            self.bus = subprocess.Popen(
                ["dbus-run-session", "--", "sh", "-c", 'echo "$DBUS_SESSION_BUS_ADDRESS"; exec cat >/dev/null'],
                env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            self.bus_address = self.bus.stdout.readline().decode().strip()
            if not self.bus_address:
                raise RuntimeError("dbus-run-session did not start a bus")
        return self.bus_address

    def run(self, *args, check=True):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=60)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    @staticmethod
    def holds_within(condition, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if condition():
                return True
            time.sleep(0.05)
        return False

    @staticmethod
    def wait_for(condition, what, timeout=20.0):
        """Waits until `condition()` holds; `what` names it in the error, or is a function that
        says, when the time is up, what was found instead."""
        if not XSession.holds_within(condition, timeout):
            raise TimeoutError(f"gave up waiting for {what() if callable(what) else what}")

    def start(self, program, extra_env=None, own_bus=True, base_env=None):
        """Starts `program` on this display (or in `base_env` instead of this session's
        environment), on this session's own D-Bus session (see private_bus); with own_bus=False
        on the caller's."""
        env = dict(self.env if base_env is None else base_env, **(extra_env or {}))
        if own_bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.private_bus()
        # A file, not a pipe: nobody reads it until the end, and a full pipe would stall the program.
        errors = tempfile.TemporaryFile(dir=self.runtime)
        process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=errors)
        process.errors = errors
        self.processes.append(process)
        return process

    @staticmethod
    def stderr_of(process):
        process.errors.seek(0)
        return process.errors.read().decode(errors="replace")

    def find_window(self, name, process):
        found = []

        def look():
            if process.poll() is not None:
                raise RuntimeError(f"the program ended early with {process.returncode}: "
                                   f"{self.stderr_of(process)}")
            out = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False).split()
            found[:] = out
            return bool(out)

        self.wait_for(look, f"a window named {name}", timeout=60)
        return found[0]

    def activate(self, window):
        """Gives `window` the keyboard focus, and waits until the window manager says it has it."""
        self.run("xdotool", "windowactivate", "--sync", window)
        self.wait_for(lambda: self.run("xdotool", "getactivewindow", check=False).strip() == window,
                      "the window to become active")

    def wait_for_window(self, window, parts, what, timeout=15.0):
        """Waits until every condition of `parts` (name: condition(shot, client)) holds for one
        screenshot and the window's client geometry (x, y, width, height); says which did not."""
        found = {}

        def holds():
            shot, client = self.screenshot(), self.geometry(window)
            found.update({name: bool(part(shot, client)) for name, part in parts.items()})
            return all(found.values())

        self.wait_for(holds, lambda: f"the window to show {what} (last seen: {found})", timeout)

    def geometry(self, window):
        info = self.run("xwininfo", "-id", window)
        value = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))

    def screenshot(self):
        """The whole screen as (width, height, rgb bytes)."""
        if not self.screen:
            self.screen = Screen(self.env["DISPLAY"])
        shot = self.screen.grab()
        if shot:
            return shot
        # Pixels of another depth or layout: ImageMagick converts any.
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, timeout=60, check=True).stdout
        return read_ppm(data)

    def click(self, x, y):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y))
        self.run("xdotool", "click", "1")

    def key(self, name, changes=None, what=None):
        """Types the key `name` (as xdotool names it) and waits for what it must change: until
        `changes()` holds, or by default until the screen differs from before and then holds
        still. So the next key meets the program in the state this one leaves, as a person's does."""
        before = self.screenshot()[2] if changes is None else None
        self.run("xdotool", "key", "--clearmodifiers", name)
        if changes is not None:
            self.wait_for(changes, what or f"what {name} changes")
            return
        last = [before]

        def changed_and_still():
            shot = self.screenshot()[2]
            done = shot == last[0] != before
            last[0] = shot
            return done

        self.wait_for(changed_and_still, what or f"what {name} changes on the screen, then the screen to hold still")

    def settle(self):
        """Waits until two screenshots in a row are the same."""
        last = [None]

        def still():
            shot = self.screenshot()[2]
            same = shot == last[0]
            last[0] = shot
            return same

        self.wait_for(still, "the screen to hold still")

    def close(self):
        if self.screen:
            self.screen.close()
        for p in (*self.processes, self.wm, self.xvfb):
            if p and p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
        if self.bus:
            self.bus.stdin.close()
            self.bus.wait(10)


class _XImage(ctypes.Structure):
    """The head of Xlib's XImage, as far as a grab reads it."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class Screen:
    """The X server's screen, read through one connection of Xlib's: a grab is a single request,
    where a program started for each (ImageMagick's import) took over a second on a loaded machine."""

    _Z_PIXMAP = 2

    def __init__(self, display):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(_XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xlib.XDisplayWidth.argtypes = self.xlib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.display = self.xlib.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open the display {display}")
        self.root = self.xlib.XDefaultRootWindow(self.display)
        self.size = self.xlib.XDisplayWidth(self.display, 0), self.xlib.XDisplayHeight(self.display, 0)

    def grab(self):
        """The whole screen as (width, height, rgb bytes); None unless its pixels are 24-bit colour
        in 32 little-endian bits, as on the servers the tests start."""
        width, height = self.size
        image = self.xlib.XGetImage(self.display, self.root, 0, 0, width, height, 0xFFFFFFFF, self._Z_PIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            head = image.contents
            if head.bits_per_pixel != 32 or (head.red_mask, head.green_mask, head.blue_mask) != (
                    0xFF0000, 0xFF00, 0xFF) or head.byte_order != 0:
                return None
            rows = ctypes.string_at(head.data, head.bytes_per_line * height)
        finally:
            self.xlib.XDestroyImage(image)
        packed = b"".join(rows[y * head.bytes_per_line:y * head.bytes_per_line + width * 4] for y in range(height)) \
            if head.bytes_per_line != width * 4 else rows
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = packed[2::4], packed[1::4], packed[0::4]
        return width, height, bytes(rgb)

    def close(self):
        self.xlib.XCloseDisplay(self.display)


def read_ppm(data):
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", "expected an 8-bit binary PPM"
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + width * height * 3]
    return width, height, pixels


class Expected:
    """What the program should draw in `env`, rendered by the end-to-end probe (probe.cpp) on the
    same display: the pictures and each view's ribbon as images, and where everything lies."""

    def __init__(self, probe, env, size=None):
        self.dir = tempfile.mkdtemp(prefix="e2e-probe-")
        result = subprocess.run([probe, self.dir, *(str(n) for n in size or ())], env=env, capture_output=True,
                                text=True, timeout=60)
        if result.returncode != 0:
            raise RuntimeError(f"the probe ended with {result.returncode}: {result.stderr.strip()}")
        with open(os.path.join(self.dir, "geometry.json")) as f:
            self.geometry = json.load(f)
        self.ratio = self.geometry["device_pixel_ratio"]
        # Device pixels per unit of the layout: what the window's size follows, and the picture does not.
        self.units = self.ratio * self.geometry["layout_scale"]
        self.background = bytes.fromhex(self.geometry["background"][1:])

    def image(self, name):
        with open(os.path.join(self.dir, name + ".ppm"), "rb") as f:
            return read_ppm(f.read())


def open_session(**options):
    """An X session; a second try when the first server or window manager does not come up,
    which a loaded machine has been seen to cause: that is the test bed, not the program."""
    try:
        return XSession(**options)
    except (RuntimeError, TimeoutError) as error:
        print(f"retrying the X session: {error}", flush=True)
        return XSession(**options)


def run_tests(namespace):
    """Runs every test_* function of `namespace` in a fresh X session, made with the options in
    its `session` attribute (None: a test that needs no display gets none); returns the exit code."""
    tests = [(name, fn) for name, fn in namespace.items() if name.startswith("test_")]
    passed = failed = 0
    for name, fn in tests:
        session = None
        try:
            options = getattr(fn, "session", {})
            session = None if options is None else open_session(**options)
            fn(session)
            passed += 1
            print(f"PASS {name}", flush=True)
        except Exception as error:  # noqa: BLE001 - every failure is reported, then the next test runs
            failed += 1
            print(f"FAIL {name}: {type(error).__name__}: {error}", flush=True)
        finally:
            if session:
                session.close()
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0
