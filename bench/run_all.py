"""Runs every benchmark side by side on a private Xvfb with a window manager and
prints one table. Usage: run_all.py <bench build folder> [start-up rounds]"""

import json
import os
import platform
import statistics
import subprocess
import sys
import time

# The end-to-end harness, on PYTHONPATH (tools/bench puts it there).
from atspi_bus import accessibility_switched_on
from x_session import open_session

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

GOALS = {"startup_vs_plain": 0.9, "startup_vs_text": 1.10, "switch_vs_plain": 0.5,
         "construct_share": 0.10, "decode_vs_bare": 1.05, "startup_vs_picture": 1.05, "settled_peak_mb": 1.0,
         "settled_dirty_mb": 0.3, "switch_vs_floor": 1.10}


FONTS = {"FONTCONFIG_FILE": os.path.join(TOP, "bench", "fonts.conf")}


def probe_env(display, **extra):
    # A desktop session has a D-Bus session bus, which the accessibility bridge of every Qt window
    # connects to; without one, libdbus forks the probe to try to start one, which no user pays.
    return dict(display.env, **FONTS, DBUS_SESSION_BUS_ADDRESS=display.private_bus(), **extra)


def probe(display, program, extra):
    env = probe_env(display, **extra, BENCH_SPAWN_NS=str(time.monotonic_ns()))
    out = subprocess.run([program], env=env, capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise RuntimeError(f"{program} ended with {out.returncode}: {out.stderr.strip()}")
    return {k: float(v) for k, v in (field.split("=") for field in out.stdout.split())}


# The positive control: ours, made 10 % slower to its first frame (see bench/startup_probe.cpp).
CONTROL = {"BENCH_SLOWER": "0.10"}


def with_screen_reader_bus(display, run):
    """Runs `run` with the accessibility bus of the session's D-Bus started and switched on, as a
    screen reader switches it on: every Qt window's accessibility bridge then serves its tree."""
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = display.private_bus()
    with accessibility_switched_on():
        return run()


def startup(display, folder, rounds, names=("ours", "plain", "floor", "text", "picture", "control"), extra=None):
    names = list(names)
    program = lambda n: os.path.join(folder, "bench", "startup_ours" if n == "control" else f"startup_{n}")
    runs = {n: [] for n in names}
    for r in range(rounds + 1):
        order = names[r % len(names):] + names[:r % len(names)]  # who goes first rotates
        for n in order:
            result = probe(display, program(n), dict(extra or {}, **(CONTROL if n == "control" else {})))
            if r > 0:  # the first round only warms the page cache
                runs[n].append(result)
    return runs


def gbench(display, program, *args, env=None):
    out = subprocess.run([program, "--benchmark_format=json", *args], env=dict(display.env, **FONTS, **(env or {})),
                         capture_output=True, text=True, timeout=600)
    if out.returncode != 0:
        raise RuntimeError(f"{program} ended with {out.returncode}: {out.stderr.strip()}")
    return [b for b in json.loads(out.stdout)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]


def mark(value, goal):
    return "met" if value <= goal else "MISSED"


def load():
    return ", ".join(f"{v:.1f}" for v in os.getloadavg())


def main():
    folder = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    load_before = load()
    # A file just written (a probe just linked) keeps dirty pages in the page cache until they are
    # written back, and those would count as memory the probe wrote.
    os.sync()
    display = open_session()
    try:
        runs = startup(display, folder, rounds)
        bridged = with_screen_reader_bus(display, lambda: startup(display, folder, rounds, names=("ours", "picture")))
        switches = gbench(display, os.path.join(folder, "bench", "switch_bench"))
        switch = switches[0]
        decode = gbench(display, os.path.join(folder, "bench", "decode_bench"))
    finally:
        display.close()
    # At scale 2 both windows are 2044 x 1626 and need a screen that holds them.
    display = open_session(width=2560, height=2048)
    try:
        switch2 = gbench(display, os.path.join(folder, "bench", "switch_bench"), "--benchmark_filter=BM_ViewSwitch",
                         env={"QT_SCALE_FACTOR": "2"})[0]
    finally:
        display.close()

    med = lambda n, key: statistics.median(r[key] for r in runs[n])
    # The probes of a round ran back to back, so a round's ratio shares its moment's load.
    pairs = lambda key, other: statistics.median(o[key] / p[key] for o, p in zip(runs["ours"], runs[other]))
    s_ours, s_plain, s_text, s_floor = (med(n, "startup_ms") for n in ("ours", "plain", "text", "floor"))
    r_text, r_plain = pairs("startup_ms", "text"), pairs("startup_ms", "plain")
    # Quartiles of the pair ratios: how far a single round's moment of load moves the ratio.
    q_picture = statistics.quantiles([o["startup_ms"] / p["startup_ms"] for o, p in zip(runs["ours"], runs["picture"])],
                                     n=4)
    construct = med("ours", "construct_ms")
    rows = []
    add = lambda *cells: rows.append(cells)
    add("Measure", "Ours", "Plain Qt", "Text floor", "Result", "Goal")
    add(f"Start-up to first frame, median of {rounds} (ms)", f"{s_ours:.1f}", f"{s_plain:.1f}", f"{s_text:.1f}",
        f"{r_text:.2f} x text floor, {r_plain:.2f} x plain (medians of {rounds} pair ratios)",
        f"<= {GOALS['startup_vs_text']} x text floor: {mark(r_text, GOALS['startup_vs_text'])}; "
        f"<= {GOALS['startup_vs_plain']} x plain: {mark(r_plain, GOALS['startup_vs_plain'])}")
    add("Start-up of the picture floor (the text floor that decodes the design picture with bare libjpeg at its "
        "first paint and draws it 1:1) (ms)", "-", "-", f"{med('picture', 'startup_ms'):.1f}",
        f"ours {pairs('startup_ms', 'picture'):.2f} x this (quartiles of the pair ratios {q_picture[0]:.2f} to "
        f"{q_picture[2]:.2f})", "")
    add("Start-up of the bare floor (a QWidget that draws nothing) (ms)", "-", "-", f"{s_floor:.1f}",
        f"ours {pairs('startup_ms', 'floor'):.2f} x this", "")
    add("Window construction, cold, within start-up (ms)", f"{construct:.1f}", f"{med('plain', 'construct_ms'):.1f}",
        "-", f"{construct / s_ours:.1%} of start-up",
        f"<= {GOALS['construct_share']:.0%}: {mark(construct / s_ours, GOALS['construct_share'])}")
    for c, label in ((switch, "View switch MSI then Design with repaints"),
                     (switch2, "View switch at scale 2 (Xvfb 2560x2048)")):
        add(f"{label}, median of {c['iterations']} (ms)",
            f"{c['ours_us'] / 1000:.2f}", f"{c['other_us'] / 1000:.2f}", "-",
            f"{c['ours_us'] / c['other_us']:.2f} x plain (median of pairs {c['ratio']:.2f}); layouts / ribbon "
            f"repaints per switch {c['layouts_per_switch']:g} / {c['ribbon_paints_per_switch']:g}",
            f"<= {GOALS['switch_vs_plain']} x plain, 1 / 1: "
            + ("met" if c["ratio"] <= GOALS["switch_vs_plain"] and c["layouts_per_switch"] == 1
               and c["ribbon_paints_per_switch"] == 1 else "MISSED"))
    bitmap = next(b["bitmap_bytes"] for b in decode if b["label"].startswith("design_view") and "24" in b["label"])
    over = med("ours", "hwm_frame_kb") - med("text", "hwm_frame_kb")
    over_pairs = statistics.median(o["hwm_frame_kb"] - t["hwm_frame_kb"] for o, t in zip(runs["ours"], runs["text"]))
    allowed = bitmap / 1024 + 1024
    add("Peak RSS at the first frame (MB)", *(f"{med(n, 'hwm_frame_kb') / 1024:.1f}" for n in ("ours", "plain", "text")),
        f"text floor + {over / 1024:.2f} MB (median of pairs + {over_pairs / 1024:.2f}); the bitmap is "
        f"{bitmap / 2**20:.2f} MB", f"<= text floor + bitmap + 1 MB: {mark(over_pairs, allowed)}")
    hm = (med("ours", "hwm_msi_kb"), med("plain", "hwm_msi_kb"))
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

    cores = len(os.sched_getaffinity(0))
    print(f"{time.strftime('%Y-%m-%d')}, {cores} of {os.cpu_count()} cores, {distro()}, Xvfb 1280x1024x24 with "
          f"openbox, Release build, {rounds} start-up rounds; load average (1, 5, 15 min) {load_before} at the "
          f"start, {load()} at the end")
    print()
    table(floors(runs, bridged, switches))
    print()
    table(rows)
    print()
    table(breakdown(runs))
    print()
    table(memory(runs))


def floors(runs, bridged, switches):
    """The goals against the floors, each beside its positive control: a copy of ours 10 % slower."""
    ratios = lambda r, a, b, key="startup_ms": [x[key] / y[key] for x, y in zip(r[a], r[b])]
    spread = lambda v: f"{statistics.median(v):.3f} x (quartiles {statistics.quantiles(v, n=4)[0]:.2f} to " \
                       f"{statistics.quantiles(v, n=4)[2]:.2f}, {len(v)} pairs)"
    rows = [("Against the floors", "Result", "Goal")]
    first = ratios(runs, "ours", "picture")
    add = lambda label, result, goal="": rows.append((label, result, goal))
    add("First frame, ours / picture floor", spread(first),
        f"<= {GOALS['startup_vs_picture']} x: {mark(statistics.median(first), GOALS['startup_vs_picture'])}")
    add("  positive control: the 10 % slower copy / picture floor", spread(ratios(runs, "control", "picture")))
    add("  positive control: the 10 % slower copy / ours", spread(ratios(runs, "control", "ours")), "about 1.10 x")
    bridge = ratios(bridged, "ours", "picture")
    add("First frame with the accessibility bridge on (both), ours / picture floor", spread(bridge),
        f"<= {GOALS['startup_vs_picture']} x: {mark(statistics.median(bridge), GOALS['startup_vs_picture'])}")
    diff = lambda key: statistics.median(o[key] - p[key] for o, p in zip(runs["ours"], runs["picture"])) / 1024
    med = lambda n, key: statistics.median(r[key] for r in runs[n]) / 1024
    add("Peak RSS after settling (VmHWM, half a second after the first frame), ours - picture floor",
        f"{diff('hwm_settled_kb'):+.2f} MB ({med('ours', 'hwm_settled_kb'):.2f} against "
        f"{med('picture', 'hwm_settled_kb'):.2f}; median of pair differences)",
        f"<= +{GOALS['settled_peak_mb']} MB: {mark(diff('hwm_settled_kb'), GOALS['settled_peak_mb'])}")
    add("Resident after settling (VmRSS), ours - picture floor",
        f"{diff('rss_settled_kb'):+.2f} MB ({med('ours', 'rss_settled_kb'):.2f} against "
        f"{med('picture', 'rss_settled_kb'):.2f})")
    add("Written after settling (Private_Dirty), ours - picture floor",
        f"{diff('dirty_settled_kb'):+.2f} MB ({med('ours', 'dirty_settled_kb'):.2f} against "
        f"{med('picture', 'dirty_settled_kb'):.2f})",
        f"<= +{GOALS['settled_dirty_mb']} MB: {mark(diff('dirty_settled_kb'), GOALS['settled_dirty_mb'])}")
    add("  of the heap after settling: in use / free but kept / large blocks, ours - picture floor",
        " / ".join(f"{diff(k):+.2f}" for k in ("heap_used_settled_kb", "heap_free_settled_kb",
                                                "heap_mmapped_settled_kb")) + " MB")
    by_name = {b["name"]: b for b in switches}
    for name, label in (("BM_SwitchVsFloor/0/iterations:500/manual_time", "Switch by a click, ours / switch floor"),
                        ("BM_SwitchVsFloor/10/iterations:500/manual_time",
                         "  positive control: the 10 % slower copy / switch floor"),
                        ("BM_FloorBitmapFormat/iterations:500/manual_time",
                         "  the switch floor holding the pictures 24-bit and drawing them as ours does / "
                         "holding pixmaps"),
                        ("BM_KeyTipSwitchVsFloor/iterations:500/manual_time",
                         "Switch by key tips (the M or D press), ours / the floor's key press")):
        b = by_name[name]
        goal = "" if label.startswith("  ") else \
            f"<= {GOALS['switch_vs_floor']} x: {mark(b['ratio'], GOALS['switch_vs_floor'])}"
        add(label, f"{b['ratio']:.3f} x (median of {b['iterations']} pairs; a pair of switches "
                   f"{b['ours_us'] / 1000:.2f} ms against {b['other_us'] / 1000:.2f})", goal)
    return rows


# The moments of a start in their order; a probe that has no such moment skips it.
MOMENTS = [("dyn_ms", "dynamic loading done"), ("app_ms", "application object made"),
           ("layout_ms", "layout read"), ("ribbon_ms", "first ribbon layout"), ("built_ms", "window built"),
           ("shown_ms", "window shown"), ("paint_ms", "first paint begins"), ("decoded_ms", "picture decoded"),
           ("startup_ms", "frame held by the server")]


def phases(run):
    """The run's moments as (label, ms since the moment before it), from the spawn on."""
    out, last = {}, 0.0
    for key, label in MOMENTS:
        if run.get(key, -1) >= 0:
            out[label] = run[key] - last
            last = run[key]
    return out


def breakdown(runs):
    rows = [("Start-up, phase by phase (ms, medians)", "Ours: at", "Ours: phase", "Text floor: at",
             "Text floor: phase", "Ours over the floor")]
    at = lambda n, key: statistics.median(r[key] for r in runs[n]) if runs[n][0].get(key, -1) >= 0 else None
    phase = lambda n, label: statistics.median(p[label] for p in map(phases, runs[n])) \
        if label in phases(runs[n][0]) else None
    cell = lambda v: "-" if v is None else f"{v:.1f}"
    since_text = 0.0
    since_ours = 0.0
    for key, label in MOMENTS:
        o, t = at("ours", key), at("text", key)
        if o is None and t is None:
            continue
        # The floor has no layout, ribbon or picture: its phase runs to its next moment, so compare sums.
        op, tp = phase("ours", label), phase("text", label)
        since_ours += op or 0.0
        since_text += tp or 0.0
        gap = f"{since_ours - since_text:+.1f}" if t is not None else ""
        if t is not None:
            since_ours = since_text = 0.0
        rows.append((f"spawn -> {label}" if key == "dyn_ms" else f"-> {label}", cell(o), cell(op), cell(t), cell(tp),
                     gap))
    return rows


KINDS = [("rss_heap_kb", "heap and anonymous memory"), ("rss_shm_kb", "shared memory (the window's backing store)"),
         ("rss_program_kb", "the executable (code, embedded data)"), ("rss_qt_kb", "Qt's libraries"),
         ("rss_libraries_kb", "other libraries"), ("rss_fonts_kb", "font files and fontconfig's caches"),
         ("rss_stack_kb", "stack"), ("rss_other_kb", "other files")]


def memory(runs):
    mb = lambda n, key: statistics.median(r[key] for r in runs[n]) / 1024
    # Against the picture floor, which holds the same decoded picture; the text floor beside it.
    rows = [("Resident at the first frame (MB, medians)", "Ours", "Picture floor", "Text floor",
             "Ours over the picture floor")]
    row = lambda label, values: rows.append(
        (label, *(f"{v:.2f}" for v in values), f"{values[0] - values[1]:+.2f}"))
    names = ("ours", "picture", "text")
    total = [0.0] * len(names)
    for key, label in KINDS:
        values = [mb(n, key) for n in names]
        total = [t + v for t, v in zip(total, values)]
        row(label, values)
    row("sum: resident set", total)
    for key, label in (("rss_dirty_kb", "of it written (Private_Dirty)"),
                       ("rss_clean_kb", "of it clean (only read: Shared_Clean and Private_Clean)"),
                       ("rss_program_clean_kb", "of the clean: the executable's, private (no other process shares it)"),
                       ("heap_used_kb", "of the heap: in use (malloc)"), ("heap_free_kb", "of the heap: free, kept"),
                       ("heap_mmapped_kb", "of the heap: large blocks (mmap)"),
                       ("pixels_mapped_kb", "of the anonymous memory: the pictures' own mappings"),
                       ("hwm_frame_kb", "peak (VmHWM)")):
        row(label, [mb(n, key) for n in names])
    return rows


def table(rows):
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
