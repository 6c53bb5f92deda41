"""Which code one start to the first frame runs, and how much of each file that spreads over.

Runs the start-up probe of ours under callgrind (one start, instruction by instruction) on a private
X session and prints, for our executable, libjpeg and libpng: the code the start runs, the 4 KB
pages and the 64 KB windows it touches (the kernel maps a whole window around every code page it
faults in), and for our executable the summed size of the functions it runs, which is as small as
its resident code could get if those functions lay side by side.
Usage: PYTHONPATH=tests/e2e python3 bench/code_at_start.py <bench build folder>"""

import collections
import os
import re
import subprocess
import sys
import tempfile

from run_all import probe_env  # the environment every start-up probe runs in
from x_session import open_session  # the end-to-end harness, on PYTHONPATH (tools/bench puts it there)

FILES = ("startup_ours", "libjpeg.so", "libpng16.so")
NAMED = re.compile(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$")


def profile(program, out):
    display = open_session()
    try:
        subprocess.run(["valgrind", "--tool=callgrind", "--dump-instr=yes", f"--callgrind-out-file={out}", program],
                       env=probe_env(display, BENCH_FIRST_FRAME_ONLY="1"), check=True, capture_output=True, timeout=600)
    finally:
        display.close()


def executed(path):
    """Per object file: the addresses of the instructions run, and the names of the functions run."""
    names = {}  # callgrind names each object and function once, then refers to it by number
    addresses, functions = collections.defaultdict(set), collections.defaultdict(set)
    obj, address = None, 0
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            named = NAMED.match(line)
            if named:
                kind, number, name = named.groups()
                key = (kind.lstrip("c"), number)
                if name:
                    names[key] = name
                if kind == "ob":
                    obj = names[key]
                elif kind == "fn":
                    functions[obj].add(names[key])
                continue
            first = line.split(" ", 1)[0]
            if first.startswith("0x"):
                address = int(first, 16)
            elif first[:1] in ("+", "-"):
                address += int(first)
            elif first != "*":
                continue  # a header, a file's name, a call count or a blank line
            addresses[obj].add(address)
    return addresses, functions


def function_sizes(program):
    sizes = {}
    nm = subprocess.run(["nm", "-C", "-S", "--defined-only", program], capture_output=True, text=True, check=True)
    for line in nm.stdout.splitlines():
        fields = line.split(" ", 3)
        if len(fields) == 4 and fields[2] in "tTwW":
            sizes[fields[3]] = max(sizes.get(fields[3], 0), int(fields[1], 16))
    return sizes


def code_size(path):
    size = subprocess.run(["size", "-A", path], capture_output=True, text=True, check=True)
    return sum(int(f[1]) for f in (line.split() for line in size.stdout.splitlines()) if f and f[0] == ".text")


def main():
    program = os.path.join(sys.argv[1], "bench", "startup_ours")
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        profile(program, out)
        addresses, functions = executed(out)
    sizes = function_sizes(program)
    print("| File | Code (KB) | Run at start: 4 KB pages (KB) | 64 KB windows (KB) | Functions run (KB) |")
    print("|---|---|---|---|---|")
    for wanted in FILES:
        obj = next((o for o in addresses if o and wanted in os.path.basename(o)), None)
        if obj is None:
            continue
        run = addresses[obj]
        pages, windows = len({a >> 12 for a in run}), len({a >> 16 for a in run})
        ran = f"{sum(sizes.get(f, 0) for f in functions[obj]) // 1024}" if wanted == "startup_ours" else "-"
        print(f"| {os.path.basename(obj)} | {code_size(obj) // 1024} | {pages * 4} | {windows * 64} | {ran} |")


if __name__ == "__main__":
    main()
