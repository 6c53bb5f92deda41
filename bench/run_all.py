"""Runs every benchmark side by side on a private Xvfb with a window manager and
prints one table. Usage: run_all.py <bench build folder> [start-up rounds]"""

import json
import os
import platform
import statistics
import subprocess
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
from x_session import open_session  # noqa: E402 - the same private X session the end-to-end tests use

GOALS = {"startup_vs_plain": 0.9, "startup_vs_floor": 1.10, "switch_vs_plain": 1.0,
         "construct_share": 0.10, "decode_vs_bare": 1.05}


def probe(display, program):
    env = dict(display.env, BENCH_SPAWN_NS=str(time.monotonic_ns()))
    out = subprocess.run([program], env=env, capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise RuntimeError(f"{program} ended with {out.returncode}: {out.stderr.strip()}")
    return {k: float(v) for k, v in (field.split("=") for field in out.stdout.split())}


def startup(display, folder, rounds):
    names = ["ours", "plain", "floor", "text"]
    programs = {n: os.path.join(folder, "bench", f"startup_{n}") for n in names}
    runs = {n: [] for n in names}
    for r in range(rounds + 1):
        order = names[r % len(names):] + names[:r % len(names)]  # who goes first rotates
        for n in order:
            result = probe(display, programs[n])
            if r > 0:  # the first round only warms the page cache
                runs[n].append(result)
    return runs


def gbench(display, program, *args, env=None):
    out = subprocess.run([program, "--benchmark_format=json", *args], env=dict(display.env, **(env or {})),
                         capture_output=True, text=True, timeout=600)
    if out.returncode != 0:
        raise RuntimeError(f"{program} ended with {out.returncode}: {out.stderr.strip()}")
    return [b for b in json.loads(out.stdout)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]


def mark(value, goal):
    return "met" if value <= goal else "MISSED"


def main():
    folder = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    display = open_session()
    try:
        runs = startup(display, folder, rounds)
        switch = gbench(display, os.path.join(folder, "bench", "switch_bench"))[0]
        decode = gbench(display, os.path.join(folder, "bench", "decode_bench"))
    finally:
        display.close()
    # At scale 2 both windows are 2044 x 1626 and need a screen that holds them.
    display = open_session(width=2560, height=2048)
    try:
        switch2 = gbench(display, os.path.join(folder, "bench", "switch_bench"), env={"QT_SCALE_FACTOR": "2"})[0]
    finally:
        display.close()

    med = lambda n, key: statistics.median(r[key] for r in runs[n])
    s_ours, s_plain, s_floor = med("ours", "startup_ms"), med("plain", "startup_ms"), med("floor", "startup_ms")
    construct = med("ours", "construct_ms")
    # The probes of a round ran back to back, so a round's ratio shares its moment's load.
    per_round = lambda other: statistics.median(o["startup_ms"] / p["startup_ms"] for o, p in zip(runs["ours"], runs[other]))
    rows = []
    add = lambda *cells: rows.append(cells)
    add("Measure", "Ours", "Plain Qt", "Floor (bare QWidget)", "Result", "Goal")
    add(f"Start-up to first frame, median of {rounds} (ms)", f"{s_ours:.1f}", f"{s_plain:.1f}", f"{s_floor:.1f}",
        f"{s_ours / s_plain:.2f} x plain, {s_ours / s_floor:.2f} x floor "
        f"(median of rounds {per_round('plain'):.2f}, {per_round('floor'):.2f})",
        f"<= {GOALS['startup_vs_plain']} x plain: {mark(s_ours / s_plain, GOALS['startup_vs_plain'])}; "
        f"<= {GOALS['startup_vs_floor']} x floor: {mark(s_ours / s_floor, GOALS['startup_vs_floor'])}")
    add("  of which: spawn to application object made (ms)", *(f"{med(n, 'app_ms'):.1f}" for n in ("ours", "plain", "floor")),
        "", "")
    s_text = med("text", "startup_ms")
    add("Start-up of the floor drawing one line of text, median (ms)", "-", "-", f"{s_text:.1f}",
        f"ours {s_ours / s_text:.2f} x this (median of rounds {per_round('text'):.2f})", "")
    add("Window construction, cold, within start-up (ms)", f"{construct:.1f}", f"{med('plain', 'construct_ms'):.1f}",
        "-", f"{construct / s_ours:.1%} of start-up",
        f"<= {GOALS['construct_share']:.0%}: {mark(construct / s_ours, GOALS['construct_share'])}")
    for c, label in ((switch, "View switch MSI then Design with repaints"),
                     (switch2, "View switch at scale 2 (Xvfb 2560x2048)")):
        add(f"{label}, median of {c['iterations']} (ms)",
            f"{c['ours_us'] / 1000:.2f}", f"{c['plain_us'] / 1000:.2f}", "-",
            f"{c['ours_us'] / c['plain_us']:.2f} x plain (median of pairs {c['ratio']:.2f})",
            f"<= {GOALS['switch_vs_plain']} x plain: {mark(c['ours_us'] / c['plain_us'], GOALS['switch_vs_plain'])}")
    c = switch
    add("Ribbon layouts / ribbon repaints per switch", f"{c['layouts_per_switch']:g} / "
        f"{c['ribbon_paints_per_switch']:g}", "-", "-", "", "1 / 1: " +
        ("met" if c['layouts_per_switch'] == 1 and c['ribbon_paints_per_switch'] == 1 else "MISSED"))
    hf = (med("ours", "hwm_frame_kb"), med("plain", "hwm_frame_kb"), med("floor", "hwm_frame_kb"))
    hm = (med("ours", "hwm_msi_kb"), med("plain", "hwm_msi_kb"))
    add("Peak RSS after the first frame (MB)", *(f"{v / 1024:.1f}" for v in hf), f"{hf[0] / hf[1]:.2f} x plain",
        f"<= plain: {mark(hf[0], hf[1])}")
    add("Peak RSS after the first MSI view (MB)", f"{hm[0] / 1024:.1f}", f"{hm[1] / 1024:.1f}", "-",
        f"{hm[0] / hm[1]:.2f} x plain", f"<= plain: {mark(hm[0], hm[1])}")
    for b in decode:
        add(f"Decode {b['label']} (ms)", f"{b['ours_ms']:.2f}", "-", f"bare libjpeg {b['bare_ms']:.2f}",
            f"{b['ratio']:.3f} x bare (median of pairs)",
            f"<= {GOALS['decode_vs_bare']} x bare: {mark(b['ratio'], GOALS['decode_vs_bare'])}")
    for b in decode:
        if b["label"].endswith("24-bit"):
            add(f"Held by {b['label'].split()[0]} (bytes)", f"{b['held_bytes']:.0f}", "-", "-",
                f"file {b['file_bytes']:.0f} + bitmap {b['bitmap_bytes']:.0f}; "
                f"held - (file + bitmap) = {b['held_over_goal']:.0f}, heap - (file + bitmap) = {b['heap_over_goal']:.0f}",
                "held = file + bitmap: " + ("met" if b["held_over_goal"] == 0 else "MISSED"))

    print(f"{time.strftime('%Y-%m-%d')}, {os.cpu_count()} cores, {distro()}, Xvfb 1280x1024x24 with openbox, "
          f"Release build")
    print()
    widths = [max(len(str(r[i])) for r in rows) for i in range(len(rows[0]))]
    for i, r in enumerate(rows):
        print("| " + " | ".join(str(cell).ljust(w) for cell, w in zip(r, widths)) + " |")
        if i == 0:
            print("|" + "|".join("-" * (w + 2) for w in widths) + "|")


def distro():
    try:
        with open("/etc/os-release") as f:
            fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        return fields.get("PRETTY_NAME", "").strip('"') or platform.platform()
    except OSError:
        return platform.platform()


if __name__ == "__main__":
    main()
