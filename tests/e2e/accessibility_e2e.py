"""End-to-end: the real program read the way a screen reader reads it, through the
accessibility bus (at-spi2-core) and its Python client. Runs inside a D-Bus session
of its own (dbus-run-session), which the program joins."""

import os
import sys
import tempfile

from atspi_bus import accessibility_switched_on
from x_session import run_tests

PROGRAM = sys.argv[1]
PICTURE_SIZES = {"Design view": (1013, 713), "MSI view": (1011, 714)}
# The "General" tab's groups in each view: their buttons, then their captions.
GROUPS = {
    "Design view": [("View", ["Design", "MSI", "label View"]),
                    ("Design", ["Product Details", "Deploy", "label Design"]), ("Run", ["Run", "label Run"])],
    "MSI view": [("View", ["Design", "MSI", "label View"]), ("MSI", ["Options", "Find", "label MSI"]),
                 ("Run", ["Run", "Debug", "Reset", "label Run"])],
}


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def named(node, role, name):
    return [n for n in descendants(node) if n.getRole() == role and n.name == name]


def the_one(node, role, name):
    found = named(node, role, name)
    assert len(found) == 1, f"{len(found)} {role} named {name!r}: {tree(node)}"
    return found[0]


def tree(node, depth=0):
    lines = [f"{'  ' * depth}{node.getRoleName()} {node.name!r}"]
    for i in range(node.childCount):
        lines.append(tree(node.getChildAtIndex(i), depth + 1))
    return "\n".join(lines)


def size_of(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.width, extents.height


def has(node, state):
    return node.getState().contains(state)


def open_frame(session, **start):
    """Starts the program and waits until its window is on the bus; returns (process, window, frame)."""
    process = session.start(PROGRAM, own_bus=False, **start)
    window = session.find_window("Form1", process)
    found = []

    def frame():
        desktop = pyatspi.Registry.getDesktop(0)
        found[:] = [app.getChildAtIndex(i) for app in desktop if app is not None
                    for i in range(app.childCount) if app.getChildAtIndex(i).name == "Form1"]
        return bool(found)

    session.wait_for(frame, "the window on the accessibility bus", timeout=60)
    return process, window, found[0]


def fit_the_pictures(session, window):
    """Makes the view area larger than either picture, so each is shown whole."""
    session.run("xdotool", "windowsize", "--sync", window, "1100", "900")
    session.wait_for(lambda: session.geometry(window)[2:] == (1100, 900), "the window at 1100 x 900")


def test_window_frame_picture_and_status_bar_by_role_and_name(session):
    process, window, frame = open_frame(session)
    assert frame.getRole() == pyatspi.ROLE_FRAME, tree(frame)
    the_one(frame, pyatspi.ROLE_STATUS_BAR, "")
    fit_the_pictures(session, window)
    picture = the_one(frame, pyatspi.ROLE_IMAGE, "Design view")
    session.wait_for(lambda: size_of(picture) == PICTURE_SIZES["Design view"], "the whole design picture")
    # What is hidden is not in the tree: the MSI page and its picture, the view buttons' hidden
    # run commands, nor anything that says it is not showing.
    assert not named(frame, pyatspi.ROLE_IMAGE, "MSI view"), tree(frame)
    hidden = [f"{n.getRoleName()} {n.name!r}" for n in descendants(frame) if not has(n, pyatspi.STATE_SHOWING)]
    assert not hidden, f"not showing, yet in the tree: {hidden}"
    # A hint's window is a tool tip saying its text; it stays with the program once shown, but
    # leaves the tree when it hides.
    application = frame.parent
    session.activate(window)
    x, y, _, _ = session.geometry(window)
    tips = lambda: [w for w in application if w is not None and w.getRole() == pyatspi.ROLE_TOOL_TIP]
    for place, windows in (((x + 30, y + 70), 2), ((x + 500, y + 500), 1)):
        session.run("xdotool", "mousemove", "--sync", *map(str, place))
        session.wait_for(lambda: application.childCount == windows, f"{windows} windows on the bus")
        if windows == 2:
            assert [tip.name for tip in tips()] == ["Design"], [f"{w.getRoleName()} {w.name!r}" for w in application]
    process.terminate()


def test_tabs_and_buttons_carry_names_key_tips_and_checked_state(session):
    process, _, frame = open_frame(session)
    general = the_one(frame, pyatspi.ROLE_PAGE_TAB, "General")
    assert has(general, pyatspi.STATE_SELECTED)
    assert not has(the_one(frame, pyatspi.ROLE_PAGE_TAB, "Project"), pyatspi.STATE_SELECTED)
    ribbon = the_one(frame, pyatspi.ROLE_TOOL_BAR, "Ribbon")
    assert has(ribbon, pyatspi.STATE_EXPANDED) and not has(ribbon, pyatspi.STATE_COLLAPSED)
    # As AT-SPI spells a binding: mnemonic, sequence, shortcut; the key tip path is the shortcut.
    cases = {(pyatspi.ROLE_RADIO_BUTTON, "Design"): ("D;;Alt, G, D", True),
             (pyatspi.ROLE_RADIO_BUTTON, "MSI"): ("M;;Alt, G, M", False),
             (pyatspi.ROLE_PUSH_BUTTON, "Run"): ("R;;Alt, G, R", False),
             (pyatspi.ROLE_PAGE_TAB, "Project"): ("P;;Alt, P", False)}
    for (role, name), (binding, checked) in cases.items():
        node = the_one(frame, role, name)
        assert has(node, pyatspi.STATE_CHECKED) == checked, name
        action = node.queryAction()
        assert action.getKeyBinding(0) == binding, f"{name}: {action.getKeyBinding(0)!r}"
    process.terminate()


def act(node, name):
    action = node.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index(name))


def groups_of(frame):
    """The groups of the shown tab's panel, which follows the ribbon's page tab list, each as its name
    and its children's names ("label ..." for a label)."""
    ribbon = the_one(frame, pyatspi.ROLE_TOOL_BAR, "Ribbon")
    parts = [child.getRole() for child in ribbon]
    assert parts == [pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_FILLER], tree(ribbon)
    label = lambda child: f"label {child.name}" if child.getRole() == pyatspi.ROLE_LABEL else child.name
    return [(group.name, [label(child) for child in group]) for group in ribbon.getChildAtIndex(1)]


def pump():
    while GLib.MainContext.default().iteration(False):
        pass


class Listening:
    """Events of the given types as "<kind> <source name> [detail]", while in a with block."""

    KINDS = {"object:state-changed:focused": "focus", "object:state-changed:checked": "checked",
             "object:children-changed": "children", "object:state-changed:showing": "shown"}

    def __init__(self, session, *types):
        self.session, self.types, self.heard = session, types, []

    def on_event(self, event):
        kind = next(k for t, k in self.KINDS.items() if event.type.startswith(t))
        if kind == "focus":
            if event.detail1:
                self.heard.append(f"focus {event.source.getRoleName()} {event.source.name}")
        elif kind == "checked":
            self.heard.append(f"checked {event.source.name} {event.detail1}")
        elif kind == "shown":
            if event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                self.heard.append(f"said {event.source.name}")
            elif not event.detail1:
                self.heard.append(f"gone {event.source.name}")
        else:
            self.heard.append(f"children {event.source.name}")
            # A child that came is where it is said to be; one that went is named by its old parent.
            if event.type.endswith(":add") and event.source.getChildAtIndex(event.detail1) != event.any_data:
                self.heard.append(f"misplaced {event.any_data.name} at {event.detail1} of {event.source.name}")

    def __enter__(self):
        for t in self.types:
            pyatspi.Registry.registerEventListener(self.on_event, t)
        # The program learns of new listeners through the registry, a moment later.
        self.session.holds_within(lambda: pump() or False, timeout=1)
        return self

    def __exit__(self, *exc):
        for t in self.types:
            pyatspi.Registry.deregisterEventListener(self.on_event, t)

    def wait_for(self, condition, what):
        self.session.wait_for(lambda: pump() or condition(self.heard), f"{what}: {self.heard}")


def test_a_press_through_the_bus_switches_the_view_its_picture_and_groups(session):
    process, window, frame = open_frame(session)
    fit_the_pictures(session, window)
    session.activate(window)
    assert groups_of(frame) == GROUPS["Design view"], tree(frame)
    with Listening(session, "object:state-changed:checked", "object:children-changed",
                   "object:state-changed:showing") as listening:
        # What a screen reader is told besides both states and the picture now shown: the groups and
        # buttons that came and went (children of the tab's panel or a group), each where it is.
        for press, other, shown, hidden, came_and_went in (
                ("MSI", "Design", "MSI view", "Design view", {"children General", "children Run"}),
                ("Design", "MSI", "Design view", "MSI view", {"children General", "children Run"})):
            listening.heard.clear()
            act(the_one(frame, pyatspi.ROLE_RADIO_BUTTON, press), "Press")
            session.wait_for(lambda: named(frame, pyatspi.ROLE_IMAGE, shown) and
                             not named(frame, pyatspi.ROLE_IMAGE, hidden), f"the {shown} after pressing {press}")
            assert size_of(the_one(frame, pyatspi.ROLE_IMAGE, shown)) == PICTURE_SIZES[shown]
            assert has(the_one(frame, pyatspi.ROLE_RADIO_BUTTON, press), pyatspi.STATE_CHECKED)
            assert groups_of(frame) == GROUPS[shown], tree(frame)
            came = "Options, Find, Debug, Reset" if press == "MSI" else "Product Details, Deploy"
            told = {f"checked {press} 1", f"checked {other} 0", f"said {shown}. {came} shown"} | came_and_went
            listening.wait_for(lambda heard: told <= set(heard), f"told {told} after pressing {press}")
            assert not [h for h in listening.heard if h.startswith("misplaced")], listening.heard
    process.terminate()


def test_a_collapsed_group_holds_its_menu_button_and_that_its_drop_down(session):
    process, window, frame = open_frame(session)
    act(the_one(frame, pyatspi.ROLE_RADIO_BUTTON, "MSI"), "Press")
    session.run("xdotool", "windowsize", "--sync", window, "330", "600")
    session.wait_for(lambda: ("Run", ["Run"]) in groups_of(frame), f"the Run group collapsed: {tree(frame)}")
    menu = the_one(frame, pyatspi.ROLE_PANEL, "Run").getChildAtIndex(0)
    # It says that it opens a drop-down: it expands, and is collapsed until it does. (Its has-popup
    # state Qt's bridge does not pass on.)
    for state in (pyatspi.STATE_EXPANDABLE, pyatspi.STATE_COLLAPSED):
        assert has(menu, state), f"{state}: {tree(frame)}"
    assert menu.childCount == 0, tree(frame)
    assert menu.queryAction().getKeyBinding(0) == "U;;Alt, G, U"
    act(menu, "ShowMenu")
    # Open, the button is another node, so that a client that kept its states reads them afresh.
    session.wait_for(lambda: the_one(frame, pyatspi.ROLE_PANEL, "Run").getChildAtIndex(0).childCount == 1,
                     "the drop-down under its button")
    menu = the_one(frame, pyatspi.ROLE_PANEL, "Run").getChildAtIndex(0)
    drop_down = menu.getChildAtIndex(0)
    assert (drop_down.getRole(), drop_down.name) == (pyatspi.ROLE_POPUP_MENU, "Run")
    assert [b.name for b in drop_down] == ["Run", "Debug", "Reset"], tree(frame)
    assert has(menu, pyatspi.STATE_EXPANDED)
    process.terminate()


def test_focus_follows_the_key_tips_and_the_keyboard_frame(session):
    process, window, frame = open_frame(session)
    the_one(frame, pyatspi.ROLE_TOOL_BAR, "Ribbon")
    session.activate(window)
    with Listening(session, "object:state-changed:focused") as listening:
        # The last Esc ends the mode: the window has the focus again.
        steps = (("alt", "page tab General"), ("Right", "page tab Project"), ("Down", "push button Quick Start"),
                 ("Tab", "push button Basic Setup"), ("Escape", "page tab Project"), ("Escape", "frame Form1"))
        for key, spoken in steps:
            session.run("xdotool", "key", "--clearmodifiers", key)
            listening.wait_for(lambda heard: heard[-1:] == [f"focus {spoken}"], f"{spoken} after {key}")
    process.terminate()


def extents_of(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


# Where a magnifier is sent: the window, its picture and status bar, the tabs and the buttons.
PLACES = [("ROLE_PAGE_TAB", "General"), ("ROLE_PAGE_TAB", "Project"), ("ROLE_RADIO_BUTTON", "Design"),
          ("ROLE_RADIO_BUTTON", "MSI"), ("ROLE_PUSH_BUTTON", "Product Details"), ("ROLE_PUSH_BUTTON", "Deploy"),
          ("ROLE_PUSH_BUTTON", "Run"), ("ROLE_IMAGE", "Design view"), ("ROLE_STATUS_BAR", "")]
# Each scale as the desktop sets it: Qt's own factor, or the X resources' font DPI.
SCALES = [("QT_SCALE_FACTOR=1.25", 1.25, {"QT_SCALE_FACTOR": "1.25"}, None),
          ("Xft.dpi: 144", 1.5, {}, 144), ("QT_SCALE_FACTOR=2", 2, {"QT_SCALE_FACTOR": "2"}, None),
          ("Xft.dpi: 192", 2, {}, 192)]


def test_every_extent_is_in_screen_pixels_at_each_scale(session):
    """At scale 1 every extent is where the item is drawn (the window's against the X server's own
    geometry); at each other scale the same places, in the screen's pixels: within a pixel at whole
    scales, within two at fractional ones, where Qt's own logical size of the window is a pixel short
    of its size on the screen (1021 logical for 1533 at 1.5)."""
    def read(extra_env):
        process, window, frame = open_frame(session, extra_env=extra_env)
        client = session.geometry(window)
        found = {"frame": extents_of(frame)}
        for role, name in PLACES:
            found[name or "status bar"] = extents_of(the_one(frame, getattr(pyatspi, role), name))
        process.terminate()
        process.wait()
        return client, found

    client, at_one = read({})
    assert at_one["frame"] == client, f"the window reported at {at_one['frame']}, drawn at {client}"
    resources = os.path.join(tempfile.mkdtemp(prefix="e2e-xrdb-"), "resources")
    for what, scale, env, dpi in SCALES:
        if dpi:
            with open(resources, "w") as f:
                f.write(f"Xft.dpi: {dpi}\n")
            session.run("xrdb", "-merge", resources)
        scaled_client, found = read(env)
        if dpi:
            session.run("xrdb", "-remove")
        slack = 1 if scale == int(scale) else 2
        assert all(abs(a - b) <= slack for a, b in zip(found["frame"], scaled_client)), \
            f"{what}: the window at {found['frame']}, drawn at {scaled_client}"
        for name, (x, y, w, h) in at_one.items():
            # The same place in the window, in the screen's pixels.
            want = (scaled_client[0] + (x - client[0]) * scale, scaled_client[1] + (y - client[1]) * scale,
                    w * scale, h * scale)
            assert all(abs(a - b) <= slack for a, b in zip(found[name], want)), \
                f"{what}: {name} reported at {found[name]}, drawn at {tuple(round(v) for v in want)}"


# Room for the window at twice its size.
test_every_extent_is_in_screen_pixels_at_each_scale.session = {"width": 2600, "height": 2100}


if __name__ == "__main__":
    with accessibility_switched_on():
        import pyatspi  # noqa: E402 - finds the accessibility bus through the session, once it is up
        from gi.repository import GLib  # noqa: E402 - pyatspi's events arrive through GLib's main loop
        code = run_tests(globals())
    sys.exit(code)
