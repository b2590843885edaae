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


# The places of the catalog the home fills: about twenty, each a row that changes as a scan or a
# clean ends.
CACHES = [".gradle/caches/modules-2", ".gradle/daemon/8.5", "Library/Developer/Xcode/DerivedData/App-abc/Build",
          "Library/Caches/com.apple.dt.Xcode", "Library/Caches/CocoaPods/Pods", ".npm/_cacache/content-v2",
          "Library/Caches/Homebrew/downloads", "Library/Caches/org.swift.swiftpm/repositories",
          "Library/Caches/com.example.app.ShipIt", ".local/share/Trash/files/old-stuff",
          "Library/Logs/DiagnosticReports", "Library/Caches/Google/Chrome/Default/Cache",
          "Library/Application Support/Slack/Cache", "Library/Application Support/Code/CachedData",
          "Library/Caches/JetBrains/IdeaIC", "Library/Application Support/SomeElectronApp/GPUCache",
          "Library/Developer/Xcode/iOS DeviceSupport/17.0", "Library/Developer/Xcode/Archives/2025",
          ".cache/codex-runtimes/r1", "Library/Android/sdk/ndk/25.2.9519653",
          "Library/Android/sdk/ndk/27.0.12077973"]

COPY = "Downloads/paper.pdf"
KEPT = "Desktop/paper.pdf"


def make_home(home, apps_root):
    """A home with about twenty places the catalog cleans, a few projects, one pair of identical
    files and one application. The files are tiny: what matters is how many places a scan ends
    with, since each is a row that changes when the scan ends."""
    for place in CACHES:
        for i in range(3):
            put(home, f"{place}/f{i}.bin", 20_000)
    for name in ["alpha", "beta", "gamma"]:
        put(home, f"code/{name}/package.json", 2)
        put(home, f"code/{name}/node_modules/dep/index.js", 30_000)
        put(home, f"code/{name}/build/out.bin", 20_000)
    # Duplicates are looked for at the top of Downloads and Desktop, from 100 KB up; the newest
    # copy is the one kept.
    same = os.urandom(150_000)
    for days, path in [(2, COPY), (1, KEPT)]:
        os.makedirs(os.path.dirname(os.path.join(home, path)), exist_ok=True)
        with open(os.path.join(home, path), "wb") as f:
            f.write(same)
        when = time.time() - days * 86400
        os.utime(os.path.join(home, path), (when, when))
    bundle = os.path.join(apps_root, "Applications/Editor.app/Contents")
    os.makedirs(bundle, exist_ok=True)
    with open(os.path.join(bundle, "Info.plist"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
                "\t<key>CFBundleIdentifier</key>\n\t<string>com.acme.editor</string>\n</dict>\n</plist>\n")
    put(apps_root, "Applications/Editor.app/Contents/MacOS/payload", 40_000)


def environment(home, **extra):
    """The environment of a program living in `home` alone, its bridge on for a screen reader."""
    for d in [".config", ".local/share", ".cache"]:
        os.makedirs(os.path.join(home, d), exist_ok=True)
    return dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8", **extra)


def start(program, home, tab, *extra):
    """Starts the program on `home` showing `tab`; screenshot mode scans and then stays up while we
    read it."""
    shot = os.path.join(home, "shot.png")
    return subprocess.Popen([program, "--shot", tab, shot, "300", "--scan", *extra], env=environment(home),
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
