#!/usr/bin/env python3
"""Makes the README's screenshots from the real window: the built program on its own
Xvfb with openbox, driven with xdotool, captured with ImageMagick's import.

usage: make_screenshots.py [build folder] [output folder]   (defaults: build/, docs/)

The button rectangles come from the end-to-end probe (tests/e2e/e2e_probe), so the
clicks land where the program really lays its buttons out."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
from x_session import XSession  # noqa: E402 - the same private X session the end-to-end tests use
# The tab headers are not in the probe's geometry; they sit in the ribbon's top row,
# starting about 8 px in, and "Project" is the first one.
PROJECT_TAB = (40, 12)
SCALES = {1: "", 2: "@2x"}


def capture(session, window):
    """The window's contents once they have stopped changing."""
    previous = None
    end = time.monotonic() + 15
    while True:
        time.sleep(0.3)
        shot = subprocess.run(["import", "-window", window, "ppm:-"], env=session.env,
                              capture_output=True, timeout=60, check=True).stdout
        if shot == previous:
            return shot
        if time.monotonic() > end:
            raise TimeoutError("the window kept changing")
        previous = shot


def park_pointer(session, scale):
    # Off the window, so no button keeps its hot look and no hint stays open.
    session.run("xdotool", "mousemove", "--sync", str(1280 * scale - 1), str(1024 * scale - 1))


def click(session, window, point, scale):
    x, y, _, _ = session.geometry(window)
    session.click(x + point[0], y + point[1])
    park_pointer(session, scale)


def save(ppm, path):
    subprocess.run(["convert", "ppm:-", "-strip", "png:" + path], input=ppm, check=True, timeout=60)
    print(path)


def probe_geometry(probe):
    session = XSession(1280, 1024)
    out = tempfile.mkdtemp(prefix="screenshots-probe-")
    try:
        session.run(probe, out)
        with open(os.path.join(out, "geometry.json")) as f:
            return json.load(f)
    finally:
        session.close()
        shutil.rmtree(out, ignore_errors=True)


def ribbon_point(geometry, view, x, y, scale):
    rx, ry, _, _ = geometry[view]["ribbon"]
    return (rx + x) * scale, (ry + y) * scale


def button_centre(geometry, view, caption, scale):
    bx, by, bw, bh = geometry[view]["buttons"][caption]
    return ribbon_point(geometry, view, bx + bw // 2, by + bh // 2, scale)


def shoot(program, geometry, out, scale):
    suffix = SCALES[scale]
    session = XSession(1280 * scale, 1024 * scale)
    try:
        window = session.find_window("Form1", session.start(program, {"QT_SCALE_FACTOR": str(scale)}))
        park_pointer(session, scale)
        design = capture(session, window)
        save(design, os.path.join(out, f"design_view{suffix}.png"))

        click(session, window, button_centre(geometry, "design", "MSI", scale), scale)
        msi = capture(session, window)
        if msi == design:
            raise RuntimeError("clicking MSI changed nothing")
        save(msi, os.path.join(out, f"msi_view{suffix}.png"))

        click(session, window, button_centre(geometry, "msi", "Design", scale), scale)
        if capture(session, window) != design:
            raise RuntimeError("clicking Design did not bring back the design view")
        click(session, window, ribbon_point(geometry, "design", *PROJECT_TAB, scale), scale)
        project = capture(session, window)
        if project == design:
            raise RuntimeError("clicking the Project tab changed nothing")
        save(project, os.path.join(out, f"project_tab{suffix}.png"))
    finally:
        session.close()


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
