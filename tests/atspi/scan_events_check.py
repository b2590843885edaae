#!/usr/bin/python3
"""Counts what a screen reader is sent, over AT-SPI, when "Scan again" on the Overview scans a home
with about twenty places to clean: fewer than 50 events in all from the press to the spoken result,
the result ("Scan finished: ...") after every change it reports. Orca drops the changes of all
but the focused control, and a notification with them, while more than 50 events wait in its
queue. Run inside a session bus and an X server (see run-check). Exits 77 when the accessibility
bus or the program's bridge cannot be reached."""
import os
import sys
import tempfile
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("skip: pyatspi is not installed")
    sys.exit(77)

from reader import SKIP, make_home, nodes, poll, press, start, stop, wait_for_app

LIMIT = 50
# Live parts of the Overview (the system monitor's figures) change on their own every few seconds;
# they are learnt by listening this long before the press, and not held against the result.
LEARNING_SECONDS = 3.5
# How long after the result anything more about the scan would have been told.
AFTER_SECONDS = 2.0


def grow(home):
    """Adds to every file the scan measures, so that the scan ends with new sizes to tell."""
    for folder, _, files in os.walk(home):
        if os.path.relpath(folder, home).startswith((".config", ".local/share/Brimwick", ".cache/Brimwick")):
            continue
        for name in files:
            with open(os.path.join(folder, name), "ab") as f:
                f.write(b"y" * 10_000)


def describe(event):
    try:
        return f"{event.type} [{event.source.getRoleName()} | {event.source.name}]"
    except Exception:
        return f"{event.type} [gone]"


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as root:
        home = os.path.join(root, "home")
        make_home(home, os.path.join(root, "apps"))
        process = start(program, home, "overview")
        try:
            app = wait_for_app(program, process)
            if app is None:
                return SKIP
            # The first scan of the screenshot mode has ended once the Overview offers another.
            scan = poll(lambda: next((b for b in nodes(app, pyatspi.ROLE_PUSH_BUTTON)
                                      if b.name == "Scan again" and b.getState().contains(pyatspi.STATE_SENSITIVE)),
                                     None), 120)
            if scan is None:
                print("FAIL: the Overview never offered 'Scan again'")
                return 1

            heard = []  # (seconds since the press, event), the press at 0

            def listen(event):
                try:
                    mine = event.host_application is not None and event.host_application.name == app.name
                except Exception:
                    mine = False
                if mine:
                    heard.append((time.monotonic() - pressed[0], event.source, describe(event)))

            pressed = [time.monotonic() + LEARNING_SECONDS]
            pyatspi.Registry.registerEventListener(listen, "object:", "focus:")
            loop = GLib.MainLoop()
            result = {}

            def press_scan():
                grow(home)
                pressed[0] = time.monotonic()
                press(scan)
                return False

            def watch():
                told = [at for at, _, text in heard
                        if at >= 0 and text.startswith("object:state-changed:showing [notification | Scan finished:")]
                if told and time.monotonic() - pressed[0] > told[0] + AFTER_SECONDS:
                    result["told"] = told[0]
                    loop.quit()
                    return False
                if time.monotonic() - pressed[0] > 90:
                    loop.quit()
                    return False
                return True

            GLib.timeout_add(int(LEARNING_SECONDS * 1000), press_scan)
            GLib.timeout_add(100, watch)
            loop.run()
            pyatspi.Registry.deregisterEventListener(listen, "object:", "focus:")

            if "told" not in result:
                print("FAIL: 'Scan finished: ...' was never shown to the reader; what it was sent:")
                print("\n".join(f"  {at:6.2f} {text}" for at, _, text in heard if at >= 0))
                return 1
            told = result["told"]
            live = [source for at, source, _ in heard if at < 0]
            burst = [(at, text) for at, _, text in heard if 0 <= at <= told]
            # A part the scan changed that is told again after the result: the result went first.
            changed = [source for at, source, _ in heard if 0 <= at < told]
            late = [(at, text) for at, source, text in heard
                    if at > told and any(source == part for part in changed) and not any(source == seen for seen in live)]
            print(f"from the press to the result, {len(burst)} events (the result at {told:.2f} s):")
            print("\n".join(f"  {at:6.2f} {text}" for at, text in burst))
            status = 0
            if len(burst) >= LIMIT:
                print(f"FAIL: {len(burst)} events, {LIMIT} or more: Orca drops what is not focused")
                status = 1
            if late:
                print("FAIL: told after the result it reports:")
                print("\n".join(f"  {at:6.2f} {text}" for at, text in late))
                status = 1
            return status
        finally:
            stop(process)


if __name__ == "__main__":
    sys.exit(main())
