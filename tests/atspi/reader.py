"""What the checks in this folder share: starting the program on a small home of its own and
reading it over AT-SPI as a screen reader does. Imported by the check scripts; not run alone."""
import os
import subprocess
import time

import pyatspi

SKIP = 77


def put(root, rel, size):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"x" * size)


def start(program, home, tab, *extra):
    """Starts the program on `home` showing `tab`; screenshot mode scans and then stays up while we
    read it."""
    for d in [".config", ".local/share", ".cache"]:
        os.makedirs(os.path.join(home, d), exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
    shot = os.path.join(home, "shot.png")
    return subprocess.Popen([program, "--shot", tab, shot, "300", "--scan", *extra], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()


def poll(what, seconds):
    """Asks `what` until it answers, for at most `seconds`; the bus answers in its own time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = what()
        except Exception:
            found = None
        if found:
            return found
        time.sleep(0.2)
    return None


def find_app(name):
    try:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name.lower() == name.lower():
                return app
    except Exception:
        return None
    return None


def wait_for_app(program, process):
    """The program's accessible application, or None (with the reason printed) when it never
    appears on the accessibility bus."""
    app = poll(lambda: find_app(os.path.basename(program)), 90)
    if app is None:
        print("skip: the program never appeared on the accessibility bus"
              f" (it {'runs' if process.poll() is None else 'ended with ' + str(process.returncode)})")
    return app


def nodes(node, role=None, found=None):
    """Every object under `node` (of `role` when given), in reading order."""
    found = [] if found is None else found
    try:
        if role is None or node.getRole() == role:
            found.append(node)
        for child in node:
            if child is not None:
                nodes(child, role, found)
    except Exception:
        pass
    return found


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def press(node):
    action = node.queryAction()
    action.doAction(0)
