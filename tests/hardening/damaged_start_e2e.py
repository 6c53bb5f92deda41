"""End-to-end: the program's own start with one built-in picture (or the layout)
damaged, on a real X server. A damaged picture costs one error box, shown when
the picture is first shown; the window comes up and works, and closing it ends
with 0. A layout that cannot be read shows its error and ends with a failure code."""

import os
import subprocess
import sys
import time

from view_e2e import click_button, ribbon_matches, view_matches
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
WHOLE = -1  # the damaged picture is shown whole, as far as the view area reaches

# case: (the picture that is damaged, or "layout"; what its box says;
#        how many of its first rows are still shown as decoded from the real file)
CASES = {
    "empty": ("msi", jpeg_error("JERR_INPUT_EMPTY"), 0),
    "cut_in_header": ("msi", jpeg_error("JERR_BAD_HUFF_TABLE"), 0),
    "huge_header": ("msi", "a JPEG picture of 65500 x 65500 pixels " + TOO_LARGE, 0),
    "zero_height": ("msi", jpeg_error("JERR_EMPTY_IMAGE"), 0),
    "twelve_bit": ("msi", jpeg_error("JERR_BAD_PRECISION"), 0),
    "lossless": ("msi", jpeg_error("JERR_SOF_UNSUPPORTED"), 0),
    "png_bytes": ("msi", jpeg_error("JERR_NO_SOI"), 0),
    "scan_cut_halfway": ("msi", jpeg_damage("ends early", "JWRN_JPEG_EOF"), 64),
    "marker_mid_scan": ("msi", jpeg_damage("ends early", "JWRN_HIT_MARKER"), 64),
    "extraneous_bytes": ("msi", jpeg_damage("is damaged", "JWRN_EXTRANEOUS_DATA"), WHOLE),
    "taller_than_data": ("msi", jpeg_damage("ends early", "JWRN_HIT_MARKER"), WHOLE),
    "progressive_huge": ("msi", "a JPEG picture of 12000 x 12000 pixels " + TOO_LARGE, 0),
    "design_cut_in_header": ("design", jpeg_error("JERR_BAD_HUFF_TABLE"), 0),
    "layout_cut": ("layout", "layout line", 0),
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
    resource = "layout" if CASES[case][0] == "layout" else "artwork"
    return session.start(PROGRAM, {"DAMAGED_RESOURCE": resource,
                                    "DAMAGED_RCC": os.path.join(CASES_DIR, f"{case}.rcc")})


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


def make_test(case):
    check = check_damaged_layout if CASES[case][0] == "layout" else check_damaged_picture
    return lambda session: check(session, case)


for name in CASES:
    globals()[f"test_{name}"] = make_test(name)

if __name__ == "__main__":
    sys.exit(run_tests(globals()))
