"""Builds the replacement resource for one damaged start of the program: a damaged
copy of a built-in picture (or of the layout), made from the real one on the spot,
and a .qrc that puts it at the real one's resource path; rcc then compiles it.

usage: make_damaged_start.py CASE TOP OUT_DIR TRANSCODE (the jpeg_transcode tool)"""

import os
import struct
import subprocess
import sys
import tempfile


def segment(data, marker):
    """Offset of the first marker segment 0xFF `marker` before the scan data."""
    at = 2
    while at + 4 <= len(data):
        if data[at] != 0xFF:
            raise ValueError("not at a marker")
        if data[at + 1] == marker:
            return at
        if data[at + 1] == 0xDA:
            break
        at += 2 + struct.unpack(">H", data[at + 2:at + 4])[0]
    raise ValueError(f"no marker {marker:#x}")


def frame(data):
    for marker in (0xC0, 0xC2):
        try:
            return segment(data, marker)
        except ValueError:
            pass
    raise ValueError("no frame header")


def with_size(data, width, height):
    sof = frame(data)
    return data[:sof + 5] + struct.pack(">HH", height, width) + data[sof + 9:]


def with_byte(data, at, value):
    return data[:at] + bytes([value]) + data[at + 1:]


def scan_cut_halfway(data):
    scan = data.index(b"\xFF\xDA")
    return data[:scan + (len(data) - scan) // 2]


def marker_halfway(data):
    """An end-of-image marker halfway through the scan's data."""
    scan = data.index(b"\xFF\xDA")
    at = scan + (len(data) - scan) // 2
    return data[:at] + b"\xFF\xD9" + data[at:]


def transcoded(coding):
    """The picture's own coefficients in another coding, by the library's lossless transcoder."""
    def make(data):
        with tempfile.TemporaryDirectory() as folder:
            source, target = os.path.join(folder, "in.jpg"), os.path.join(folder, "out.jpg")
            with open(source, "wb") as f:
                f.write(data)
            subprocess.run([TRANSCODE, coding, source, target], check=True)
            with open(target, "rb") as f:
                return f.read()
    return make


def first_scan_only(data):
    """A progressive file ended after its first scan, which holds only each block's average."""
    first = data.index(b"\xFF\xDA")
    return data[:data.index(b"\xFF\xDA", first + 2)] + b"\xFF\xD9"


def bytes_before_end(data):
    """Bytes of no segment before the end-of-image marker, more than the decoder reads ahead."""
    return data[:-2] + b"\x01" * 64 + data[-2:]


# case: (resource, the file it replaces, source, damage)
CASES = {
    "intact": ("artwork", "msi_view.jpg", "assets/msi_view.jpg", lambda d: d),
    "empty": ("artwork", "msi_view.jpg", "assets/msi_view.jpg", lambda d: b""),
    "cut_in_header": ("artwork", "msi_view.jpg", "assets/msi_view.jpg",
                      lambda d: d[:segment(d, 0xC4) + 12]),
    "huge_header": ("artwork", "msi_view.jpg", "assets/msi_view.jpg", lambda d: with_size(d, 65500, 65500)),
    "zero_height": ("artwork", "msi_view.jpg", "assets/msi_view.jpg", lambda d: with_size(d, 1011, 0)),
    "twelve_bit": ("artwork", "msi_view.jpg", "assets/msi_view.jpg", lambda d: with_byte(d, frame(d) + 4, 12)),
    "lossless": ("artwork", "msi_view.jpg", "assets/msi_view.jpg", lambda d: with_byte(d, frame(d) + 1, 0xC3)),
    "png_bytes": ("artwork", "msi_view.jpg", "assets/main_icon.png", lambda d: d),
    "scan_cut_halfway": ("artwork", "msi_view.jpg", "assets/msi_view.jpg", scan_cut_halfway),
    "marker_mid_scan": ("artwork", "msi_view.jpg", "assets/msi_view.jpg", marker_halfway),
    # Arithmetic-coded data reads past the marker as padding, with no warning from the library.
    "arithmetic_marker_mid_scan": ("artwork", "msi_view.jpg", "assets/msi_view.jpg",
                                   lambda d: marker_halfway(transcoded("arithmetic")(d))),
    "progressive_first_scan_only": ("artwork", "msi_view.jpg", "assets/msi_view.jpg",
                                    lambda d: first_scan_only(transcoded("progressive")(d))),
    "extraneous_bytes": ("artwork", "msi_view.jpg", "assets/msi_view.jpg", bytes_before_end),
    # Twice as tall as its data: the lower half has nothing to decode from.
    "taller_than_data": ("artwork", "msi_view.jpg", "assets/msi_view.jpg", lambda d: with_size(d, 1011, 1428)),
    # 12000 x 12000 over 621 bytes of data: its coefficient buffers alone hold 432 MB.
    "progressive_huge": ("artwork", "msi_view.jpg", "fuzz/seeds/jpeg/progressive.jpg",
                         lambda d: with_size(d, 12000, 12000)),
    "design_cut_in_header": ("artwork", "design_view.jpg", "assets/design_view.jpg",
                             lambda d: d[:segment(d, 0xC4) + 12]),
    "layout_cut": ("layout", "form1.layout", "main_window/form1.layout", lambda d: d[:len(d) // 2]),
}


TRANSCODE = sys.argv[4]


def main():
    case, top, out = sys.argv[1:4]
    resource, name, source, damage = CASES[case]
    with open(os.path.join(top, source), "rb") as f:
        damaged = damage(f.read())
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, f"{case}.bin")
    with open(path, "wb") as f:
        f.write(damaged)
    with open(os.path.join(out, f"{case}.qrc"), "w") as f:
        f.write(f'<RCC><qresource prefix="/{resource}"><file alias="{name}">{path}</file></qresource></RCC>\n')


if __name__ == "__main__":
    main()
