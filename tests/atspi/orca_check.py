#!/usr/bin/python3
"""Orca itself reads the program's window under a window manager, and a person's keys work it:
after a scan or a move the focus stays on something of the screen (never the window's own
buttons, the top bar or a nameless object), the end of a scan and the result of each clean, move
and removal are spoken even when Orca is slow and they change many rows at once, and showing a
screen from the top bar says which one is now selected. Orca takes 40 ms over each event, as on a
busy machine (ORCA_CHECK_EVENT_MS sets another pace). Run inside a session bus and an X server
(see run-orca-check). Exits 77 where Orca, Openbox or the accessibility bus cannot run;
ORCA_CHECK_KEEP=DIR keeps Orca's debug file of a failing run."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi  # noqa: F401  (Orca and the reader below need it)
except ImportError:
    print("skip: pyatspi is not installed")
    sys.exit(77)

from orca_reader import Desktop, Failure, Skip, focus_text
from orca_results import (ai_model, clean_all_tiers, large_files, make_results_home, move_copy, project_output,
                          uninstall)
from reader import SKIP, make_home

SELECTED = re.compile(r"(?<!not )\bselected\b", re.IGNORECASE)


def stays_in_screen(desk, after):
    if not desk.in_screen():
        raise Failure(f"after {after}, Orca's focus is on {focus_text(desk.log.focus)}, not on the screen")
    print(f"after {after}, Orca's focus is on {focus_text(desk.log.focus)}")


def focus_after_scan(desk, entry, button, after):
    desk.show(entry)
    mark = desk.scan(button)
    try:
        stays_in_screen(desk, after)
    finally:
        report(desk, mark)


def projects(desk, home):
    focus_after_scan(desk, "Projects", "Scan projects", "the first scan of projects")


def apps(desk, home):
    # The first measured run has the Overview scan the apps as the window opens.
    focus_after_scan(desk, "Apps", "Scan again", "a new scan of apps")


def duplicates(desk, home):
    # The Duplicates screen opens from its row on the Clean screen.
    desk.show("Clean")
    desk.tab_to("Duplicates")
    desk.press_on("Duplicates")
    desk.log.settle(30, quiet=0.5)
    failures = []
    mark = desk.scan("Find duplicates")
    try:
        stays_in_screen(desk, "the search for duplicates")
    except Failure as failure:
        # The move is a check of its own, from wherever the focus went.
        failures.append(str(failure))
    report(desk, mark)

    try:
        move_copy(desk, home)
    except Failure as failure:
        failures.append(str(failure))
    if failures:
        raise Failure("; ".join(failures))


def scan_heard(desk, entry):
    desk.show(entry)
    mark = desk.scan("Scan again")
    # Settled, Orca has said the words or dropped them; the short wait only covers a slow write.
    said = desk.log.wait(lambda line: "SPEECH OUTPUT:" in line and "Scan finished" in line, mark, 2)
    report(desk, mark)
    if said is None:
        print("\n".join(desk.log.fate("Scan finished", mark)))
        raise Failure(f"Orca never said 'Scan finished' after a new scan on {entry}")
    print(f"on {entry}, Orca said: {desk.log.spoken(said)[0]}")


def overview_and_clean(desk, home):
    failures = []
    for entry in ["Overview", "Clean"]:
        try:
            scan_heard(desk, entry)
        except Failure as failure:
            failures.append(str(failure))
    if failures:
        raise Failure("; ".join(failures))


def screen_switch(desk, home):
    entry = "Overview"
    mark = desk.show(entry)
    try:
        # Words a screen sends as it is shown may follow its changes by a moment.
        desk.log.settle(30, quiet=1.0)
        said = desk.log.wait(lambda line: "SPEECH OUTPUT:" in line and entry in line and SELECTED.search(line),
                             mark, 3)
        if said is None:
            raise Failure(f"showing {entry} from the top bar, Orca never said it is selected")
        print(f"Orca said: {desk.log.spoken(said)[0]}")
    finally:
        report(desk, mark)


def report(desk, mark):
    desk.log.read()
    for line in desk.log.heard(mark):
        print(line)


def main():
    program = sys.argv[1]
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="orca-check-") as root:
        home = os.path.join(root, "home")
        apps_root = os.path.join(root, "apps")
        make_home(home, apps_root)
        make_results_home(home, apps_root)
        desk = Desktop(program, root)
        status = 0
        try:
            try:
                desk.start(home, apps_root)
            except Skip as skip:
                print(f"skip: {skip}")
                return SKIP
            except (Failure, subprocess.TimeoutExpired) as failure:
                print(f"FAIL: {failure}")
                print("\n".join(desk.log.heard(0)))
                status = 1
                return status
            print(f"Orca is up ({time.monotonic() - started:.1f} s), its focus on {focus_text(desk.log.focus)}")
            for check in [projects, apps, duplicates, overview_and_clean, screen_switch, clean_all_tiers, large_files,
                          ai_model, uninstall, project_output]:
                print(f"== {check.__name__} ({time.monotonic() - started:.1f} s)")
                try:
                    check(desk, home)
                except (Failure, subprocess.TimeoutExpired) as failure:
                    print(f"FAIL: {failure}")
                    status = 1
        finally:
            desk.stop()
            if status and os.environ.get("ORCA_CHECK_KEEP") and os.path.exists(desk.log.path):
                os.makedirs(os.environ["ORCA_CHECK_KEEP"], exist_ok=True)
                shutil.copy(desk.log.path, os.environ["ORCA_CHECK_KEEP"])
        print(f"== done in {time.monotonic() - started:.1f} s")
        return status


if __name__ == "__main__":
    sys.exit(main())
