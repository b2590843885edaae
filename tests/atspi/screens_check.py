#!/usr/bin/python3
"""Reads three screens as a screen reader does, over AT-SPI, and works them as its user does:
on Settings a switch is a check box whose checked state flips with the space bar; on Projects
every button has a name and each "Clean" button's description names the project it cleans;
the Overview publishes its free-space figure and its space legend. Run inside a session bus and
an X server (see run-check). Exits 77 when the accessibility bus or the program's bridge cannot
be reached."""
import os
import re
import subprocess
import sys
import tempfile

try:
    import pyatspi
except ImportError:
    print("skip: pyatspi is not installed")
    sys.exit(77)

from reader import SKIP, checked, nodes, poll, press, put, showing, start, stop, wait_for_app

FIGURE = re.compile(r"^\d+(\.\d+)? (bytes|KB|MB|GB|TB)$")


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def space_on(node, pid):
    """Gives the window and then `node` the keyboard's focus and presses the space bar as a person
    would. There is no window manager here: the window is given the X focus directly."""
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                            capture_output=True, text=True, timeout=30).stdout.split()
    if not window:
        return False
    subprocess.run(["xdotool", "windowfocus", "--sync", window[-1]], capture_output=True, timeout=30)
    node.queryComponent().grabFocus()
    if not poll(lambda: focused(node), 10):
        return False
    subprocess.run(["xdotool", "key", "--clearmodifiers", "space"], check=True, timeout=30)
    return True


def settings_switch(program, home):
    process = start(program, home, "settings")
    try:
        app = wait_for_app(program, process)
        if app is None:
            return SKIP
        switch = poll(lambda: next((b for b in nodes(app, pyatspi.ROLE_CHECK_BOX)
                                    if b.name == "Open at login" and showing(b)), None), 60)
        if switch is None:
            print("FAIL: Settings has no check box named 'Open at login'")
            return 1
        for turn in range(2):
            before = checked(switch)
            if not space_on(switch, process.pid):
                print("FAIL: the switch could not take the keyboard's focus")
                return 1
            if not poll(lambda: checked(switch) != before, 10):
                print(f"FAIL: Space left 'Open at login' {'on' if before else 'off'}")
                return 1
            print(f"Space turned 'Open at login' {'off' if before else 'on'}")
        return 0
    finally:
        stop(process)


def make_projects(home):
    for name in ["alpha", "beta"]:
        put(home, f"code/{name}/package.json", 2)
        put(home, f"code/{name}/node_modules/pkg/index.js", 200_000)


def projects_buttons(program, home):
    make_projects(home)
    process = start(program, home, "projects")
    try:
        app = wait_for_app(program, process)
        if app is None:
            return SKIP
        scan = poll(lambda: next((b for b in nodes(app, pyatspi.ROLE_PUSH_BUTTON) if b.name == "Scan projects"), None), 60)
        if scan is None:
            print("FAIL: no 'Scan projects' button")
            return 1
        press(scan)

        def row_buttons():
            # The top bar has a "Clean" tab too; a project's button lies in its row.
            found = [b for b in nodes(app, pyatspi.ROLE_PUSH_BUTTON)
                     if b.name == "Clean" and b.parent.getRole() == pyatspi.ROLE_LIST_ITEM]
            return found if len(found) >= 2 else None

        cleans = poll(row_buttons, 120)
        if not cleans:
            print("FAIL: the projects' rows have no 'Clean' buttons")
            return 1
        for button in cleans:
            print(f"push button 'Clean' in {button.parent.name!r}: {button.description!r}")
        named = sorted(b.description.split(", ")[0] for b in cleans)
        if named != ["alpha", "beta"]:
            print(f"FAIL: the 'Clean' buttons name {named}, not the projects alpha and beta")
            return 1
        nameless = [b for b in nodes(app, pyatspi.ROLE_PUSH_BUTTON) if showing(b) and not b.name.strip()]
        if nameless:
            print(f"FAIL: {len(nameless)} buttons have no name: {[b.description for b in nameless]}")
            return 1
        return 0
    finally:
        stop(process)


def overview_figures(program, home):
    put(home, ".local/share/Trash/files/old.bin", 200_000)
    process = start(program, home, "overview")
    try:
        app = wait_for_app(program, process)
        if app is None:
            return SKIP

        def texts():
            return [t.name for t in nodes(app, pyatspi.ROLE_LABEL) if showing(t)]

        def free_figure():
            shown = texts()
            return next((name for name, after in zip(shown, shown[1:])
                         if FIGURE.match(name) and after.startswith("free of ")), None)

        figure = poll(free_figure, 60)
        if figure is None:
            print(f"FAIL: no free-space figure before 'free of …' among {texts()}")
            return 1
        print(f"free space: {figure!r}")
        legend = poll(lambda: [t for t in texts() if re.match(r"^(Used|Free) \d", t)] or None, 60)
        if not legend or not any(t.startswith("Used ") for t in legend) or not any(t.startswith("Free ") for t in legend):
            print(f"FAIL: the space legend is not published: {texts()}")
            return 1
        print(f"legend: {legend}")
        return 0
    finally:
        stop(process)


def main():
    program = sys.argv[1]
    status = 0
    for check in [settings_switch, projects_buttons, overview_figures]:
        with tempfile.TemporaryDirectory() as home:
            print(f"== {check.__name__}")
            result = check(program, home)
            if result == SKIP:
                return SKIP
            status = status or result
    return status


if __name__ == "__main__":
    sys.exit(main())
