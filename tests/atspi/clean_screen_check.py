#!/usr/bin/python3
"""Reads the Clean screen as a screen reader does, over AT-SPI: after a scan of a small home, its
task rows are check boxes with their sizes and ticks, and pressing one through its action ticks
it. Run inside a session bus and an X server (see run-check). Exits 77 when the
accessibility bus or the program's bridge cannot be reached."""
import sys
import tempfile

try:
    import pyatspi
except ImportError:
    print("skip: pyatspi is not installed")
    sys.exit(77)

from reader import SKIP, checked, nodes, poll, put, start, stop, wait_for_app


def make_home(root):
    put(root, ".local/share/Trash/files/old.bin", 200_000)
    put(root, ".gradle/caches/modules-2/a.bin", 300_000)
    put(root, ".npm/_cacache/content-v2/b.bin", 120_000)


def sized_rows(app):
    rows = [box for box in nodes(app, pyatspi.ROLE_CHECK_BOX) if any(unit in box.description for unit in ("KB", "MB"))]
    return rows or None


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as home:
        make_home(home)
        app_process = start(program, home, "clean")
        try:
            app = wait_for_app(program, app_process)
            if app is None:
                return SKIP
            rows = poll(lambda: sized_rows(app), 120)
            if not rows:
                print("FAIL: no task row is a check box with its size")
                return 1
            for row in rows:
                print(f"check box {row.name!r}: {row.description!r}, {'ticked' if checked(row) else 'not ticked'}")
            # A task's row, below the headings: the last one with something to clean.
            row = next((r for r in reversed(rows) if not checked(r) and not r.description.endswith(" 0 KB")), None)
            if row is None:
                print("FAIL: every row is ticked already")
                return 1
            action = row.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            print(f"pressing {row.name!r} through its action {names[0]!r}")
            action.doAction(0)
            if not poll(lambda: checked(row), 10):
                print(f"FAIL: {row.name!r} is not ticked after its action")
                return 1
            print(f"{row.name!r} is ticked")
            return 0
        finally:
            stop(app_process)


if __name__ == "__main__":
    sys.exit(main())
