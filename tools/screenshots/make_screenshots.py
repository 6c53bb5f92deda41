#!/usr/bin/env python3
"""Makes the README's screenshots from the real window: the built program on its own
Xvfb with openbox, driven with xdotool, captured with ImageMagick's import.

usage: make_screenshots.py [build folder] [output folder]   (defaults: build/, docs/)

The button rectangles come from the end-to-end probe (tests/e2e/e2e_probe), so the
clicks land where the program really lays its buttons out."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The tab headers are not in the probe's geometry; they sit in the ribbon's top row,
# starting about 8 px in, and "Project" is the first one.
PROJECT_TAB = (40, 12)
SCALES = {1: "", 2: "@2x"}


class Display:
    def __init__(self, width, height):
        self.runtime = tempfile.mkdtemp(prefix="screenshots-")
        os.chmod(self.runtime, 0o700)
        self.size = (width, height)
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", "1", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        number = self.xvfb.stdout.readline().decode().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/"),
                    "LANG": "C.UTF-8", "DISPLAY": f":{number}", "XDG_RUNTIME_DIR": self.runtime}
        self.processes = [self.xvfb]
        self.processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
                 "the window manager")

    def run(self, *args, check=True, env=None):
        result = subprocess.run(args, env=dict(self.env, **(env or {})), capture_output=True, timeout=60)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)}: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode(errors="replace")

    def start(self, program, env):
        # A file, not a pipe: nobody reads it until the end, and a full pipe would stall the program.
        process = subprocess.Popen([program], env=dict(self.env, **env),
                                   stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.runtime, "stderr"), "w+b"))
        self.processes.insert(1, process)
        return process

    def close(self):
        for p in self.processes:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(self.runtime, ignore_errors=True)


def wait_for(condition, what, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.05)
    raise TimeoutError(f"gave up waiting for {what}")


class Window:
    def __init__(self, display, process):
        self.display = display
        found = []

        def look():
            if process.poll() is not None:
                process.stderr.seek(0)
                raise RuntimeError(f"the program ended with {process.returncode}: "
                                   f"{process.stderr.read().decode(errors='replace')}")
            found[:] = display.run("xdotool", "search", "--onlyvisible", "--name", "^Form1$", check=False).split()
            return bool(found)

        wait_for(look, "a window named Form1", timeout=60.0)  # a loaded machine can be slow to map it
        self.id = found[0]

    def origin(self):
        info = self.display.run("xwininfo", "-id", self.id)
        value = lambda key: int(info.split(key + ":", 1)[1].split()[0])
        return value("Absolute upper-left X"), value("Absolute upper-left Y")

    def click(self, x, y):
        ox, oy = self.origin()
        self.display.run("xdotool", "mousemove", "--sync", str(ox + x), str(oy + y))
        self.display.run("xdotool", "click", "1")
        self.park_pointer()

    def park_pointer(self):
        # Off the window, so no button keeps its hot look and no hint stays open.
        w, h = self.display.size
        self.display.run("xdotool", "mousemove", "--sync", str(w - 1), str(h - 1))

    def capture(self):
        """The window's contents once they have stopped changing."""
        previous = None
        end = time.monotonic() + 15
        while True:
            time.sleep(0.3)
            shot = subprocess.run(["import", "-window", self.id, "ppm:-"], env=self.display.env,
                                  capture_output=True, timeout=60, check=True).stdout
            if shot == previous:
                return shot
            if time.monotonic() > end:
                raise TimeoutError("the window kept changing")
            previous = shot


def save(ppm, path):
    subprocess.run(["convert", "ppm:-", "-strip", "png:" + path], input=ppm, check=True, timeout=60)
    print(path)


def probe_geometry(probe):
    display = Display(1280, 1024)
    out = tempfile.mkdtemp(prefix="screenshots-probe-")
    try:
        display.run(probe, out)
        with open(os.path.join(out, "geometry.json")) as f:
            return json.load(f)
    finally:
        display.close()
        shutil.rmtree(out, ignore_errors=True)


def ribbon_point(geometry, view, x, y, scale):
    rx, ry, _, _ = geometry[view]["ribbon"]
    return (rx + x) * scale, (ry + y) * scale


def button_centre(geometry, view, caption, scale):
    bx, by, bw, bh = geometry[view]["buttons"][caption]
    return ribbon_point(geometry, view, bx + bw // 2, by + bh // 2, scale)


def shoot(program, geometry, out, scale):
    suffix = SCALES[scale]
    display = Display(1280 * scale, 1024 * scale)
    try:
        window = Window(display, display.start(program, {"QT_SCALE_FACTOR": str(scale)}))
        window.park_pointer()
        design = window.capture()
        save(design, os.path.join(out, f"design_view{suffix}.png"))

        window.click(*button_centre(geometry, "design", "MSI", scale))
        msi = window.capture()
        if msi == design:
            raise RuntimeError("clicking MSI changed nothing")
        save(msi, os.path.join(out, f"msi_view{suffix}.png"))

        window.click(*button_centre(geometry, "msi", "Design", scale))
        if window.capture() != design:
            raise RuntimeError("clicking Design did not bring back the design view")
        window.click(*ribbon_point(geometry, "design", *PROJECT_TAB, scale))
        project = window.capture()
        if project == design:
            raise RuntimeError("clicking the Project tab changed nothing")
        save(project, os.path.join(out, f"project_tab{suffix}.png"))
    finally:
        display.close()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build"))
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(TOP, "docs"))
    program = os.path.join(build, "app", "installer-ribbon")
    probe = os.path.join(build, "tests", "e2e", "e2e_probe")
    for path in (program, probe):
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} is missing: build with tests on (tools/build) first")
    os.makedirs(out, exist_ok=True)
    geometry = probe_geometry(probe)
    for scale in SCALES:
        shoot(program, geometry, out, scale)


if __name__ == "__main__":
    main()
