"""Real compositors for the end-to-end tests, each headless and driven as its own tools drive it:
KWin through its scripting and screenshot interfaces on D-Bus and its fake-input protocol, sway
through its IPC, grim and wtype, GNOME Shell through its Eval and Screenshot interfaces (opened by
an extension of our own) and Clutter's virtual input; and xfwm4 on X11. Everything a compositor or
the program writes goes into one private folder (home, runtime, configuration, cache, data and
session bus), and every process started here is ended by its PID at close()."""

import glob
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

from x_session import read_ppm

APP_ID = "installer-ribbon"
# Linux input event codes of the keys the tests press.
KEY_CODES = {"alt": 56, "Escape": 1, **{c: code for c, code in zip("qwertyuiop", range(16, 26))},
             **{c: code for c, code in zip("asdfghjkl", range(30, 39))},
             **{c: code for c, code in zip("zxcvbnm", range(44, 51))}}


def wait_for(condition, what, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise TimeoutError(f"gave up waiting for {what}")


class Compositor:
    """The private folders, the session bus and the processes of one compositor's session."""
    name = ""
    frame_unseen = True  # it frames a Wayland client without telling it how

    def __init__(self, width, height):
        self.output = (width, height)
        self.root = tempfile.mkdtemp(prefix=f"e2e-{self.name}-")
        os.chmod(self.root, 0o711)  # another user's compositor reaches its own folder inside
        self.processes = []
        self.env = self.private_env("session")
        self.runtime = self.env["XDG_RUNTIME_DIR"]
        # A sanitizer run's settings reach the program.
        self.env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
        self.log = open(os.path.join(self.root, "compositor.log"), "w+b")
        try:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_bus()
            self.start_compositor()
        except BaseException:
            self.close()
            raise

    def private_env(self, name, uid=None):
        """An environment whose home, runtime, configuration, cache and data folders are new ones
        under `name` in the private folder, owned by `uid`."""
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8"}
        for variable, folder in (("HOME", "home"), ("XDG_RUNTIME_DIR", "runtime"), ("XDG_CONFIG_HOME", "config"),
                                 ("XDG_CACHE_HOME", "cache"), ("XDG_DATA_HOME", "data")):
            path = os.path.join(self.root, name, folder)
            os.makedirs(path, 0o700)
            env[variable] = path
        if uid is not None:
            for path in (os.path.join(self.root, name), *(env[v] for v in env if v.startswith(("HOME", "XDG")))):
                os.chown(path, uid, uid)
        return env

    def spawn(self, args, env=None, stdout=subprocess.DEVNULL, stderr=None, base=None):
        process = subprocess.Popen(args, env=dict(base or self.env, **(env or {})), stdout=stdout,
                                   stderr=self.log if stderr is None else stderr, stdin=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def run(self, *args, env=None, text=True):
        result = subprocess.run(args, env=dict(self.env, **(env or {})), capture_output=True, text=text,
                                timeout=60)
        if result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)}: {result.stderr.strip() if text else result.stderr}")
        return result.stdout

    def _start_bus(self):
        path = os.path.join(self.runtime, "bus")
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={path}"])
        wait_for(lambda: os.path.exists(path), "the session bus")
        return f"unix:path={path}"

    def alive(self):
        return all(p.poll() is None for p in self.processes)

    def compositor_log(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-3000:]

    def client_env(self, extra=None):
        # Raster painting into shared memory, as the program does anyway: without it Qt also sets up
        # Mesa's EGL, whose leaked block the sanitizer run reports.
        return dict(self.env, WAYLAND_DISPLAY=self.socket, QT_QPA_PLATFORM="wayland",
                    QT_WAYLAND_CLIENT_BUFFER_INTEGRATION="none", **(extra or {}))

    def probe_env(self, extra=None):
        """Where the probe draws what a client of this compositor should show."""
        return self.client_env(extra)

    def start(self, program, extra_env=None):
        errors = tempfile.TemporaryFile()
        process = self.spawn([program], env=self.client_env(extra_env), stderr=errors)
        process.errors = errors
        return process

    def press(self, *keys):
        """Each key pressed and released, one after the other, as a person types."""
        for key in keys:
            self.type_key(key)
            time.sleep(0.3)

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(10)
        self.log.close()
        shutil.rmtree(self.root, ignore_errors=True)


class KWin(Compositor):
    """KWin 5.27 on a virtual output, with its own (server-side) frames."""
    name = "kwin"

    def __init__(self, width, height, fake_input):
        self.fake_input = fake_input  # kwin_fake_input.c, built beside the tests
        super().__init__(width, height)

    def start_compositor(self):
        # The packaged binary carries a file capability that a container cannot grant; a plain copy
        # runs. KWin's own platform plugin loads only into a program of that name.
        binary = os.path.join(self.root, "bin", "kwin_wayland")
        os.mkdir(os.path.dirname(binary))
        shutil.copy("/usr/bin/kwin_wayland", binary)
        self.socket = "e2e-kwin"
        width, height = self.output
        self.spawn([binary, "--virtual", "--width", str(width), "--height", str(height), "--scale", "1",
                    "--socket", self.socket, "--no-lockscreen", "--no-kactivities"],
                   env={"KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1", "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1",
                        "QT_LOGGING_RULES": "kwin_scripting.debug=true"})
        wait_for(lambda: self._answers(), "KWin on D-Bus", timeout=60)
        self.scripts = 0

    def _answers(self):
        if not self.alive():
            raise RuntimeError(f"KWin ended: {self.compositor_log()}")
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
                                 "org.freedesktop.DBus.Introspectable.Introspect"], env=self.env,
                                capture_output=True, timeout=60)
        return result.returncode == 0 and os.path.exists(os.path.join(self.runtime, self.socket))

    def script(self, body):
        """Runs `body` in KWin's scripting engine (the 5.27 API); returns what it printed, each line
        read as JSON. `window` in `body` is the program's window, or undefined."""
        self.scripts += 1
        tag = f"e2e-{self.scripts}"
        path = os.path.join(self.root, tag + ".js")
        with open(path, "w") as f:
            f.write(f"const window = workspace.clientList().find(c => c.resourceClass == '{APP_ID}');\n"
                    f"function out(value) {{ print('{tag} ' + JSON.stringify(value)); }}\n"
                    f"{body}\nprint('{tag} end');\n")

        def call(*args):
            self.run("dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
                     *args)
        call("org.kde.kwin.Scripting.loadScript", f"string:{path}", f"string:{tag}")
        call("org.kde.kwin.Scripting.start")
        # Its print() lands on KWin's standard error, as "js: " and the line.
        prefix = f"js: {tag} "
        lines = wait_for(lambda: (lambda printed: "end" in printed and printed)(
            [line[len(prefix):] for line in self.compositor_log().splitlines() if line.startswith(prefix)]),
            f"KWin's script {tag}")
        call("org.kde.kwin.Scripting.unloadScript", f"string:{tag}")
        return [json.loads(l) for l in lines if l != "end"]

    def window(self):
        """The program's window as {"frame": (x, y, w, h), "client": (x, y, w, h)}, or None."""
        found = self.script("if (window) out([window.frameGeometry, window.bufferGeometry]);")
        if not found:
            return None
        rect = lambda r: (round(r["x"]), round(r["y"]), round(r["width"]), round(r["height"]))
        return {"frame": rect(found[0][0]), "client": rect(found[0][1])}

    def resize(self, width, height):
        self.script("const f = window.frameGeometry, c = window.bufferGeometry;\n"
                    f"window.frameGeometry = {{x: f.x, y: f.y, width: {width} + f.width - c.width, "
                    f"height: {height} + f.height - c.height}};")

    def close_window(self):
        self.script("window.closeWindow();")

    def screenshot(self):
        """The whole output as (width, height, rgb bytes), read through KWin's ScreenShot2, which
        writes into a pipe; only Debian's own interpreter has the D-Bus module that passes one."""
        helper = ("import dbus, os, sys\n"
                  "bus = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])\n"
                  "shot = bus.get_object('org.kde.KWin', '/org/kde/KWin/ScreenShot2')\n"
                  "meta = shot.CaptureWorkspace({}, dbus.types.UnixFd(1), dbus_interface='org.kde.KWin.ScreenShot2')\n"
                  "sys.stderr.write(' '.join(str(meta[k]) for k in ('width', 'height', 'stride', 'format')))\n")
        result = subprocess.run(["/usr/bin/python3", "-c", helper], env=self.env, capture_output=True, timeout=60)
        if result.returncode != 0:
            raise RuntimeError(f"KWin's screenshot: {result.stderr.decode(errors='replace')}")
        width, height, stride, image_format = (int(v) for v in result.stderr.split()[-4:])
        # QImage's 32-bit formats (4 to 6), blue, green, red, alpha in memory.
        assert image_format in (4, 5, 6) and stride == width * 4, f"a screenshot in format {image_format}"
        bgra = result.stdout
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgra[2::4], bgra[1::4], bgra[0::4]
        return width, height, bytes(rgb)

    def type_key(self, key):
        code = KEY_CODES[key]
        self.input(f"press:{code}", f"release:{code}")

    def input(self, *steps):
        self.run(self.fake_input, *steps, env={"WAYLAND_DISPLAY": self.socket})


class Sway(Compositor):
    """sway 1.7 with wlroots' headless output and pixman. sway refuses to run as root, so it runs as
    another user in folders of its own; everything else stays root, which may use its sockets."""
    name = "sway"

    def __init__(self, width, height, floating=False, uid=65534):
        self.floating = floating
        self.uid = uid
        super().__init__(width, height)

    def start_compositor(self):
        own = self.private_env("sway", self.uid)
        own.pop("DBUS_SESSION_BUS_ADDRESS", None)
        config = os.path.join(own["XDG_CONFIG_HOME"], "sway.conf")
        width, height = self.output
        with open(config, "w") as f:
            f.write(f"xwayland disable\ndefault_border normal 2\noutput HEADLESS-1 resolution {width}x{height}\n")
            if self.floating:
                f.write(f"for_window [app_id={APP_ID}] floating enable\n")
        self.spawn(["setpriv", f"--reuid={self.uid}", f"--regid={self.uid}", "--clear-groups", "sway", "-c", config],
                   base=own, env={"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                                  "WLR_RENDERER": "pixman", "WLR_HEADLESS_OUTPUTS": "1"})
        # sway's own choice of name, the first free one in its runtime folder; a full path reaches it.
        self.socket = os.path.join(own["XDG_RUNTIME_DIR"], "wayland-1")

        def ready():
            if not self.alive():
                raise RuntimeError(f"sway ended: {self.compositor_log()}")
            sockets = glob.glob(os.path.join(own["XDG_RUNTIME_DIR"], "sway-ipc.*.sock"))
            return sockets and os.path.exists(self.socket) and sockets[0]
        self.env["SWAYSOCK"] = wait_for(ready, "sway's sockets", timeout=60)
        # The first key typed would be lost while wtype's virtual keyboard appears; one that stays
        # keeps it there.
        self.spawn(["wtype", "-s", "3600000"], env={"WAYLAND_DISPLAY": self.socket})

    def window(self):
        def find(node):
            if node.get("app_id") == APP_ID:
                return node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = find(child)
                if found:
                    return found
            return None
        node = find(json.loads(self.run("swaymsg", "-t", "get_tree", "-r")))
        if not node:
            return None
        r, w, d = node["rect"], node["window_rect"], node["deco_rect"]
        client = (r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
        # A floating container's rectangle leaves out the title bar above it.
        top = min(r["y"], client[1] - d["height"]) if d["height"] else r["y"]
        return {"frame": (r["x"], top, r["width"], r["y"] + r["height"] - top), "client": client}

    def resize(self, width, height):
        self.run("swaymsg", f"[app_id={APP_ID}]", "resize", "set", "width", f"{width}px", "height", f"{height}px")

    def set_outputs(self, modes):
        """Outputs side by side, each (width, height, scale), the focus on the last; headless outputs
        are made as needed. Returns each one's logical rectangle (x, y, width, height)."""
        names = [o["name"] for o in json.loads(self.run("swaymsg", "-t", "get_outputs", "-r"))]
        for _ in range(len(modes) - len(names)):
            self.run("swaymsg", "create_output")
        names = sorted(o["name"] for o in json.loads(self.run("swaymsg", "-t", "get_outputs", "-r")))
        x = 0
        for name, (width, height, scale) in zip(names, modes):
            self.run("swaymsg", "output", name, "resolution", f"{width}x{height}", "scale", str(scale),
                     "position", str(x), "0")
            x += round(width / scale)
        self.run("swaymsg", "focus", "output", names[len(modes) - 1])
        outputs = {o["name"]: o["rect"] for o in json.loads(self.run("swaymsg", "-t", "get_outputs", "-r"))}
        return [(r["x"], r["y"], r["width"], r["height"]) for r in (outputs[n] for n in names[:len(modes)])]

    def move_window_to(self, index):
        names = sorted(o["name"] for o in json.loads(self.run("swaymsg", "-t", "get_outputs", "-r")))
        self.run("swaymsg", f"[app_id={APP_ID}]", "move", "to", "output", names[index])

    def close_window(self):
        self.run("swaymsg", f"[app_id={APP_ID}]", "kill")

    def screenshot(self):
        return read_ppm(self.run("grim", "-t", "ppm", "-", env={"WAYLAND_DISPLAY": self.socket}, text=False))

    def type_key(self, key):
        # A key by its keysym, pressed and released: wtype's -M would set only the modifier state.
        name = {"alt": "Alt_L"}.get(key, key)
        steps = ["-P", name, "-p", name]
        self.run("wtype", *steps, env={"WAYLAND_DISPLAY": self.socket})


def start_xfwm4(session):
    """Xfce's window manager on `session`'s X server, in private folders and on the session's own
    bus; it ends with the session."""
    env = dict(session.env, DBUS_SESSION_BUS_ADDRESS=session.private_bus())
    for variable, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                             ("XDG_DATA_HOME", "data")):
        env[variable] = os.path.join(session.runtime, "xfwm4", folder)
        os.makedirs(env[variable], 0o700)
    wm = subprocess.Popen(["xfwm4", "--compositor=off"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    session.processes.append(wm)

    def managing():
        if wm.poll() is not None:
            raise RuntimeError(f"xfwm4 ended with {wm.returncode}")
        return all("not found" not in session.run("xprop", "-root", atom, check=False)
                   for atom in ("_NET_SUPPORTING_WM_CHECK", "_NET_NUMBER_OF_DESKTOPS", "_NET_WORKAREA"))
    wait_for(managing, "xfwm4 to manage the screen", timeout=60)
    # Like openbox, it says so before it answers: a window mapped in between was seen unframed.
    session.wait_until_the_window_manager_answers()


class GnomeShell(Compositor):
    """GNOME Shell 43 on a virtual monitor, with Xwayland, as a GNOME Wayland session."""
    name = "gnome"
    frame_unseen = False  # the program's window is an X11 one here, and its frame is reported
    # Turns on the unsafe mode in which the Shell answers Eval and Screenshot.
    extension = ("function init() {}\n"
                 "function enable() { global.context.unsafe_mode = true; }\n"
                 "function disable() { global.context.unsafe_mode = false; }\n")

    def __init__(self, width, height, monitors=()):
        self.monitors = monitors  # more virtual monitors, (width, height) each, right of the first
        super().__init__(width, height)

    def start_compositor(self):
        # gnome-shell aborts on a machine with seats but no system bus: it gets an empty one of its own.
        system_bus = os.path.join(self.runtime, "system_bus")
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={system_bus}"])
        wait_for(lambda: os.path.exists(system_bus), "the private system bus")
        self.env.update(DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={system_bus}", XDG_SESSION_TYPE="wayland",
                        XDG_CURRENT_DESKTOP="GNOME")
        uuid = "e2e@installer-ribbon"
        folder = os.path.join(self.env["XDG_DATA_HOME"], "gnome-shell", "extensions", uuid)
        os.makedirs(folder)
        with open(os.path.join(folder, "metadata.json"), "w") as f:
            json.dump({"uuid": uuid, "name": "e2e", "description": "Unsafe mode for tests", "shell-version": ["43"]}, f)
        with open(os.path.join(folder, "extension.js"), "w") as f:
            f.write(self.extension)
        for schema, key, value in (("org.gnome.shell", "welcome-dialog-last-shown-version", "'999'"),
                                   ("org.gnome.shell", "enabled-extensions", f"['{uuid}']"),
                                   ("org.gnome.desktop.session", "idle-delay", "0"),
                                   ("org.gnome.desktop.interface", "enable-animations", "false"),
                                   ("org.gnome.desktop.notifications", "show-banners", "false")):
            self.run("gsettings", "set", schema, key, value)
        self.socket = "e2e-gnome"
        width, height = self.output
        self.spawn(["gnome-shell", "--headless", "--wayland", f"--wayland-display={self.socket}",
                    *(a for w, h in ((width, height), *self.monitors) for a in ("--virtual-monitor", f"{w}x{h}"))])
        wait_for(lambda: self._answers(), "GNOME Shell's Eval", timeout=90)
        # Its Xwayland's display and key, as a session's programs get them.
        self.env["DISPLAY"] = self.eval("GLib.getenv('DISPLAY')")
        auth = glob.glob(os.path.join(self.runtime, ".mutter-Xwaylandauth.*"))
        self.env["XAUTHORITY"] = auth[0]
        # A session starts in the overview, once its start-up is complete; the program's window goes
        # on the desktop.
        wait_for(lambda: self.eval("!Main.layoutManager._startingUp"), "GNOME Shell's start-up", timeout=60)
        wait_for(lambda: self.eval("Main.overview.hide(); !Main.overview.visible && !Main.overview.animationInProgress"),
                 "GNOME Shell's overview to close")
        # A virtual keyboard on the Shell's own seat, made well before its first key, which would be
        # lost while the device appears.
        self.eval("global.e2eKeyboard = imports.gi.Clutter.get_default_backend().get_default_seat()"
                  ".create_virtual_device(imports.gi.Clutter.InputDeviceType.KEYBOARD_DEVICE); true")

    def _answers(self):
        if not self.alive():
            raise RuntimeError(f"GNOME Shell ended: {self.compositor_log()}")
        try:
            return bool(self.eval("GLib.getenv('DISPLAY')"))
        except RuntimeError:
            return False

    def eval(self, script):
        out = self.run("gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                       "/org/gnome/Shell", "--method", "org.gnome.Shell.Eval", script)
        ok, _, value = out.strip()[1:-1].partition(", ")
        if ok != "true":
            raise RuntimeError(f"GNOME Shell's Eval of {script!r}: {value}")
        # gdbus shows the result's JSON as a quoted string; undefined is empty.
        text = value[1:-1].encode().decode("unicode_escape")
        return json.loads(text) if text else None

    def client_env(self, extra=None):
        # No platform chosen: a GNOME session's program chooses its own.
        return dict(self.env, WAYLAND_DISPLAY=self.socket, **(extra or {}))

    def probe_env(self, extra=None):
        return dict(self.client_env(extra), QT_QPA_PLATFORM="xcb")

    find_window = ("const window = global.get_window_actors().map(a => a.meta_window)"
                   f".find(w => w.get_wm_class() == '{APP_ID}');\n")

    def window(self):
        found = self.eval(self.find_window + "const rect = r => [r.x, r.y, r.width, r.height];\n"
                          "JSON.stringify(window ? [rect(window.get_frame_rect()), "
                          "rect(window.frame_rect_to_client_rect(window.get_frame_rect())), "
                          "window.is_client_decorated()] : null)")
        found = json.loads(found)
        if not found:
            return None
        return {"frame": tuple(found[0]), "client": tuple(found[1]), "client_decorated": found[2]}

    def set_scales(self, scales):
        """Each monitor's scale, as the display settings apply them, side by side from the left."""
        state = self.run("gdbus", "call", "--session", "--dest", "org.gnome.Mutter.DisplayConfig", "--object-path",
                         "/org/gnome/Mutter/DisplayConfig", "--method",
                         "org.gnome.Mutter.DisplayConfig.GetCurrentState")
        serial = state.split(",")[0].split()[-1]
        monitors, x = [], 0
        for (width, height), scale, index in zip((self.output, *self.monitors), scales, range(len(scales))):
            # The stage is laid out in physical pixels: the next monitor starts where this one ends.
            monitors.append(f"({x}, 0, {float(scale)}, 0, {str(index == 0).lower()}, "
                            f"[('Meta-{index}', '{width}x{height}@60.000', @a{{sv}} {{}})])")
            x += width
        self.run("gdbus", "call", "--session", "--dest", "org.gnome.Mutter.DisplayConfig", "--object-path",
                 "/org/gnome/Mutter/DisplayConfig", "--method", "org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig",
                 serial, "1", f"[{', '.join(monitors)}]", "@a{sv} {}")

    def move_to_monitor(self, index):
        self.eval(self.find_window + f"window.move_to_monitor({index})")

    def resize(self, width, height):
        self.eval(self.find_window + "const f = window.get_frame_rect(), "
                  "c = window.frame_rect_to_client_rect(f);\n"
                  f"window.move_resize_frame(true, f.x, f.y, {width} + f.width - c.width, "
                  f"{height} + f.height - c.height)")

    def close_window(self):
        self.eval(self.find_window + "window.delete(global.get_current_time())")

    def screenshot(self):
        path = os.path.join(self.root, "screenshot.png")
        self.run("gdbus", "call", "--session", "--dest", "org.gnome.Shell.Screenshot", "--object-path",
                 "/org/gnome/Shell/Screenshot", "--method", "org.gnome.Shell.Screenshot.Screenshot", "false",
                 "false", path)
        return read_ppm(self.run("convert", path, "-depth", "8", "ppm:-", text=False))

    def type_key(self, key):
        # A key's press and its release as two events apart, as a person types them.
        self.eval("const Clutter = imports.gi.Clutter;\n"
                  f"global.e2eKeyboard.notify_key(GLib.get_monotonic_time(), {KEY_CODES[key]}, "
                  "Clutter.KeyState.PRESSED);\n"
                  "GLib.timeout_add(GLib.PRIORITY_DEFAULT, 30, () => { global.e2eKeyboard.notify_key("
                  f"GLib.get_monotonic_time(), {KEY_CODES[key]}, Clutter.KeyState.RELEASED); return false; }});")
