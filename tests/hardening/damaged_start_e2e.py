"""End-to-end: the program's own start with one built-in picture (or the layout)
damaged, on a real X server. A damaged picture costs one error box, shown when
the picture is first shown; the window comes up and works, and closing it ends
with 0. A layout that cannot be read shows its error and ends with a failure code."""

import os
import resource
import subprocess
import sys
import time

from view_e2e import click_button, region, ribbon_matches, view_matches
from x_session import Expected, run_tests

PROGRAM, PROBE, CLIPBOARD, CASES_DIR, JPEG_CODES = sys.argv[1:6]
TITLE = os.path.basename(PROGRAM)
CODES = dict(line.split() for line in subprocess.run([JPEG_CODES], capture_output=True, text=True,
                                                     check=True).stdout.splitlines())


def jpeg_error(symbol):
    """The box's text for a library error, numbered as the installed library numbers it."""
    return f"JPEG error #{CODES[symbol]}"


def jpeg_damage(how, symbol):
    """The box's text for data the library padded or skipped: the picture is still shown."""
    return f"JPEG data {how} (JPEG warning #{CODES[symbol]})"


TOO_LARGE = "is too large to show"
BLANK = 0  # nothing of the damaged picture is shown: the page shows where it would be
WHOLE = -1  # the damaged picture is shown whole, as far as the view area reaches
BLURRED = None  # shown, but none of its rows as decoded from the real file

# case: (the picture that is damaged, or "layout"; what its box says;
#        how many of its first rows are still shown as decoded from the real file)
CASES = {
    "empty": ("msi", jpeg_error("JERR_INPUT_EMPTY"), BLANK),
    "cut_in_header": ("msi", jpeg_error("JERR_BAD_HUFF_TABLE"), BLANK),
    "huge_header": ("msi", "a JPEG picture of 65500 x 65500 pixels " + TOO_LARGE, BLANK),
    "zero_height": ("msi", jpeg_error("JERR_EMPTY_IMAGE"), BLANK),
    "twelve_bit": ("msi", jpeg_error("JERR_BAD_PRECISION"), BLANK),
    "lossless": ("msi", jpeg_error("JERR_SOF_UNSUPPORTED"), BLANK),
    "png_bytes": ("msi", jpeg_error("JERR_NO_SOI"), BLANK),
    "scan_cut_halfway": ("msi", jpeg_damage("ends early", "JWRN_JPEG_EOF"), 64),
    "marker_mid_scan": ("msi", jpeg_damage("ends early", "JWRN_HIT_MARKER"), 64),
    "arithmetic_marker_mid_scan": ("msi", "JPEG data ends early: it is shown as far as it could be decoded", 64),
    "progressive_first_scan_only": ("msi", "JPEG data ends before its last scans", BLURRED),
    "extraneous_bytes": ("msi", jpeg_damage("holds bytes that belong to no part of it",
                                                       "JWRN_EXTRANEOUS_DATA"),
                         WHOLE),
    "taller_than_data": ("msi", jpeg_damage("ends early", "JWRN_HIT_MARKER"), WHOLE),
    "progressive_huge": ("msi", "a JPEG picture of 12000 x 12000 pixels " + TOO_LARGE, BLANK),
    "design_cut_in_header": ("design", jpeg_error("JERR_BAD_HUFF_TABLE"), BLANK),
    "layout_cut": ("layout", "layout line", BLANK),
}


def boxes(session):
    return session.run("xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$", check=False).split()


def read_box(session, process):
    """Waits for the one error box, copies its text as a person would (Ctrl+C), closes it."""
    def shown():
        if process.poll() is not None:
            raise RuntimeError(f"ended with {process.returncode}: {session.stderr_of(process)}")
        return boxes(session)

    session.wait_for(shown, "the error box", timeout=30)
    found = boxes(session)
    assert len(found) == 1, f"{len(found)} error boxes"
    session.activate(found[0])
    session.run("xdotool", "key", "--clearmodifiers", "ctrl+c")
    text = session.run(CLIPBOARD)
    session.run("xdotool", "key", "--clearmodifiers", "Return")
    session.wait_for(lambda: not boxes(session), "the error box to close")
    return text


def shows(expected, view, damaged):
    """The view's ribbon, and its picture unless that is the damaged one."""
    parts = {"ribbon": lambda shot, client: ribbon_matches(shot, client, expected, view)}
    if view != damaged:
        parts["picture"] = lambda shot, client: view_matches(shot, client, expected, view)
    return parts


def view_area_blank(expected, view):
    """Nothing but the page's own colour where the view's picture would be: not what was there before."""
    def check(shot, client):
        vx, vy, _, _ = expected.geometry[view]["view_area"]
        pw, ph, _ = expected.image(view)
        w, h = min(pw, client[2] - vx), min(ph, client[3] - vy - 23)
        background = bytes.fromhex(expected.geometry["background"][1:])
        return all(region(shot, client[0] + vx, client[1] + vy + r, w, 1) == background * w for r in range(h))
    return {"the page's own colour": check}


def upper_rows_match(expected, rows):
    """The MSI picture's first rows, as far as its data reached, pixel for pixel."""
    def check(shot, client):
        vx, vy, _, _ = expected.geometry["msi"]["view_area"]
        pw, _, picture = expected.image("msi")
        sw = shot[0]
        ox, oy = client[0] + vx, client[1] + vy
        return all(shot[2][((oy + r) * sw + ox) * 3:((oy + r) * sw + ox + pw) * 3] ==
                   picture[r * pw * 3:(r + 1) * pw * 3] for r in range(rows))
    return {"the decoded rows": check}


def start_case(session, case):
    kind = "layout" if CASES.get(case, ("",))[0] == "layout" else "artwork"
    return session.start(PROGRAM, {"DAMAGED_RESOURCE": kind, "DAMAGED_RCC": os.path.join(CASES_DIR, f"{case}.rcc")})


def check_damaged_picture(session, case):
    damaged, message, decoded = CASES[case]
    expected = Expected(PROBE, session.env)
    process = start_case(session, case)
    window = session.find_window("Form1", process)
    session.run("xdotool", "mousemove", "--sync", "1270", "1010")
    if damaged == "design":
        text = read_box(session, process)
        assert message in text, text
        session.wait_for_window(window, shows(expected, "design", damaged), "the design view")
    else:
        session.wait_for_window(window, shows(expected, "design", damaged), "the design view")
        assert not boxes(session), "a box before the damaged picture was shown"
        click_button(session, window, expected, "design", "MSI")
        text = read_box(session, process)
        assert message in text, text
        session.wait_for_window(window, shows(expected, "msi", damaged), "the MSI view")
        if decoded == WHOLE:
            session.wait_for_window(window, shows(expected, "msi", None), "the whole MSI picture")
        elif decoded == BLANK:
            session.wait_for_window(window, view_area_blank(expected, "msi"), "the page where the MSI picture failed")
        elif decoded:
            session.wait_for_window(window, upper_rows_match(expected, decoded), "the decoded part of the MSI picture")
    # Both views still switch, and the damaged picture is not reported again.
    for view, button in (("design", "Design"), ("msi", "MSI"), ("design", "Design")):
        click_button(session, window, expected, "design" if view == "msi" else "msi", button)
        session.wait_for_window(window, shows(expected, view, damaged), f"the {view} view")
    time.sleep(0.5)
    assert not boxes(session), "reported a second time"
    session.activate(window)
    session.run("xdotool", "key", "--clearmodifiers", "alt+F4")
    assert process.wait(20) == 0
    assert "terminate called" not in session.stderr_of(process)


def check_damaged_layout(session, case):
    process = start_case(session, case)
    text = read_box(session, process)
    assert CASES[case][1] in text, text
    assert process.wait(20) != 0
    assert process.returncode > 0, f"ended by signal {-process.returncode}"
    assert "terminate called" not in session.stderr_of(process)


def test_term_while_an_error_box_is_open_ends_in_order(session):
    """Ends the box's own loop too: 0 with the window up, the failure code without it."""
    for case, code in (("design_cut_in_header", 0), ("layout_cut", 1)):
        process = start_case(session, case)
        session.wait_for(lambda: boxes(session), "the error box", timeout=30)
        process.terminate()
        assert process.wait(20) == code, f"{case}: ended with {process.returncode}"


def address_space(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) * 1024 for line in f if line.startswith("VmSize:"))


def test_a_picture_short_of_memory_is_said_once_and_shown_once_there_is_room(session):
    """With room for what the program holds and a little more, but not for the MSI picture's
    bitmap, its first view says so; once there is room, showing it again shows it."""
    with open(PROGRAM, "rb") as f:
        if b"__asan_init" in f.read():
            # Its allocator maps regions of its own, which a limit a few megabytes above the process
            # leaves no room for: it dies in its own bookkeeping before the picture is asked for.
            print("SKIP picture_short_of_memory: AddressSanitizer cannot run under an address-space limit",
                  flush=True)
            return
    expected = Expected(PROBE, session.env)
    process = start_case(session, "intact")
    window = session.find_window("Form1", process)
    session.run("xdotool", "mousemove", "--sync", "1270", "1010")
    session.wait_for_window(window, shows(expected, "design", None), "the design view")
    room = address_space(process.pid) + (3 << 20)
    resource.prlimit(process.pid, resource.RLIMIT_AS, (room, resource.RLIM_INFINITY))
    click_button(session, window, expected, "design", "MSI")
    text = read_box(session, process)
    assert "There was not enough memory to show a JPEG picture of 1011 x 714 pixels" in text, text
    session.wait_for_window(window, view_area_blank(expected, "msi"), "the page where the MSI picture is not")
    resource.prlimit(process.pid, resource.RLIMIT_AS, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
    click_button(session, window, expected, "msi", "Design")
    session.wait_for_window(window, shows(expected, "design", None), "the design view")
    click_button(session, window, expected, "design", "MSI")
    session.wait_for_window(window, shows(expected, "msi", None), "the MSI picture")
    assert not boxes(session), "said a second time"
    session.activate(window)
    session.run("xdotool", "key", "--clearmodifiers", "alt+F4")
    assert process.wait(20) == 0


def make_test(case):
    check = check_damaged_layout if CASES[case][0] == "layout" else check_damaged_picture
    return lambda session: check(session, case)


for name in CASES:
    globals()[f"test_{name}"] = make_test(name)

if __name__ == "__main__":
    sys.exit(run_tests(globals()))
