#!/usr/bin/python3
"""Reads the Clean screen as a screen reader does, over AT-SPI: after a scan of a small home, its
task rows are check boxes with their sizes and ticks, and pressing one through its action ticks
it. Run inside a session bus and an X server (see run-clean-screen-check). Exits 77 when the
accessibility bus or the program's bridge cannot be reached."""
import os
import subprocess
import sys
import tempfile
import time

SKIP = 77

try:
    import pyatspi
except ImportError:
    print("skip: pyatspi is not installed")
    sys.exit(SKIP)


def make_home(root):
    def put(rel, size):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"x" * size)
    put(".local/share/Trash/files/old.bin", 200_000)
    put(".gradle/caches/modules-2/a.bin", 300_000)
    put(".npm/_cacache/content-v2/b.bin", 120_000)
    for d in [".config", ".local/share", ".cache"]:
        os.makedirs(os.path.join(root, d), exist_ok=True)


def poll(what, seconds):
    """Asks `what` until it answers, for at most `seconds`; the bus answers in its own time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = what()
        if found:
            return found
        time.sleep(0.2)
    return None


def find_app(name):
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == name.lower():
                return app
    except Exception:
        return None
    return None


def check_boxes(node, found):
    try:
        role = node.getRole()
        if role == pyatspi.ROLE_CHECK_BOX:
            found.append(node)
        for child in node:
            if child is not None:
                check_boxes(child, found)
    except Exception:
        pass
    return found


def sized_rows(app):
    rows = [box for box in check_boxes(app, []) if any(unit in box.description for unit in ("KB", "MB"))]
    return rows or None


def ticked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as home:
        make_home(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
        shot = os.path.join(home, "clean.png")
        # Screenshot mode shows the Clean screen, scans, and then stays up for the delay while we read it.
        app_process = subprocess.Popen([program, "--shot", "clean", shot, "300", "--scan"], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            app = poll(lambda: find_app(os.path.basename(program)), 30)
            if app is None:
                print("skip: the program never appeared on the accessibility bus"
                      f" (it {'runs' if app_process.poll() is None else 'ended with ' + str(app_process.returncode)})")
                return SKIP
            rows = poll(lambda: sized_rows(app), 120)
            if not rows:
                print("FAIL: no task row is a check box with its size")
                return 1
            for row in rows:
                print(f"check box {row.name!r}: {row.description!r}, {'ticked' if ticked(row) else 'not ticked'}")
            # A task's row, below the headings: the last one with something to clean.
            row = next((r for r in reversed(rows) if not ticked(r) and not r.description.endswith(" 0 KB")), None)
            if row is None:
                print("FAIL: every row is ticked already")
                return 1
            action = row.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            print(f"pressing {row.name!r} through its action {names[0]!r}")
            action.doAction(0)
            if not poll(lambda: ticked(row), 10):
                print(f"FAIL: {row.name!r} is not ticked after its action")
                return 1
            print(f"{row.name!r} is ticked")
            return 0
        finally:
            app_process.terminate()
            try:
                app_process.wait(10)
            except subprocess.TimeoutExpired:
                app_process.kill()


if __name__ == "__main__":
    sys.exit(main())
