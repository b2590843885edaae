"""Running Orca itself over the program: a window manager, Orca with a debug file and no speech,
and keys sent as a person sends them. Orca's debug file is what it heard and said. Imported by the
check scripts; not run alone."""
import os
import re
import subprocess
import time

import pyatspi

from reader import environment, poll

# Orca would start speech-dispatcher, which can hang it where there is no sound; the debug file is
# written line by line, so a line read whole is a line Orca has finished.
CUSTOMIZATIONS = """\
EVENT_SECONDS = {event_seconds}
import orca.debug
import orca.settings
orca.settings.speechServerFactory = None
orca.settings.speechFactoryModules = []
orca.settings.enableSound = False
orca.settings.enableBraille = False
# As on a machine busy with a build, Orca takes a while over each event, so the program's events
# pile up in its queue and Orca's own pruning of a long queue comes into play.
import time
import orca.event_manager
_dequeue = orca.event_manager.EventManager._dequeue
def _slow_dequeue(self):
    time.sleep(EVENT_SECONDS)
    return _dequeue(self)
orca.event_manager.EventManager._dequeue = _slow_dequeue
if orca.debug.debugFile is not None:
    name = orca.debug.debugFile.name
    orca.debug.debugFile.flush()
    orca.debug.debugFile = open(name, "a", buffering=1)
"""

# Orca follows each utterance with the voice it asked for: "SPEECH OUTPUT: 'words' {...}".
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{")
# Orca moves its focus with or without telling it (Notify); either way it is where Orca reads.
FOCUS = re.compile(r"ORCA: Changing locusOfFocus from .* to (?:\[(.*?) \| (.*)\]|None)\. Notify: (?:True|False)\s*$")
# Orca drops or ignores events while its queue is long; these lines say so.
FLOOD = re.compile(r"FLOOD\?|DELUGE|due to flood|due to deluge")
PRUNED = re.compile(r"EVENT MANAGER: \d+ events pruned\. New size: (\d+)")

# How long Orca takes over each event; ORCA_CHECK_EVENT_MS=0 lets it go at its own pace.
EVENT_MS = int(os.environ.get("ORCA_CHECK_EVENT_MS", "40"))

# A row Orca reads unticked, and Orca saying a tick.
NOT_CHECKED = re.compile(r"\bnot checked\b")
TICKED = re.compile(r"SPEECH OUTPUT: '.*(?<!not )\bchecked\b")
# A screen tells "Scan finished: …" once its scan has ended and its rows have changed. Orca logs
# every event it is sent before deciding whether to drop it, so this line shows the scan's end even
# where Orca then drops the words unsaid.
SCAN_TOLD = re.compile(r"EVENT MANAGER: \S+ for \[[^]|]*\| Scan finished")

WINDOW_CONTROLS = {"Close", "Minimise", "Minimize", "Zoom"}
# The top bar's page tabs, from left to right.
TOP_BAR = ["Overview", "Disk", "Clean", "Large Files", "Apps", "Projects", "AI", "Monitor", "Log", "Settings"]


class Failure(Exception):
    """The program did not let Orca do what a person would do with it."""


class Skip(Exception):
    """This machine cannot run Orca over the program."""



class OrcaLog:
    """Orca's debug file, read whole line by whole line as it grows, with what follows from it:
    where Orca's focus is and how many events wait in its queue."""

    def __init__(self, path):
        self.path = path
        self.lines = []
        self.focus = None
        self._offset = 0
        self._rest = b""
        self._waiting = 0
        self._handling = False
        self._last_queue_line = None
        self._moved = time.monotonic()

    def read(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self._offset)
                data = f.read()
        except FileNotFoundError:
            return
        self._offset += len(data)
        *whole, self._rest = (self._rest + data).split(b"\n")
        for raw in whole:
            self._take(raw.decode("utf-8", "replace"))

    def _take(self, line):
        self.lines.append(line)
        if FOCUS.search(line):
            self.focus = focus_in(line)
        elif "EVENT MANAGER: Queueing " in line:
            self._waiting += 1
            self._last_queue_line = "queued"
            self._moved = time.monotonic()
        elif "EVENT MANAGER: Dequeued " in line:
            self._waiting -= 1
            self._handling = True
            self._last_queue_line = "dequeued"
            self._moved = time.monotonic()
        elif line.startswith("^^^^^ PROCESS OBJECT EVENT"):
            self._handling = False
        else:
            pruned = PRUNED.search(line)
            if pruned:
                # Orca prunes as it queues an event (not yet counted in the new size) or as it
                # handles one (already taken off).
                self._waiting = int(pruned[1]) + (1 if self._last_queue_line == "queued" else 0)

    def idle(self):
        return self._waiting <= 0 and not self._handling

    def wait(self, test, since, seconds):
        """The index of the first line from `since` on that passes `test`, or None once `seconds`
        have gone by without one."""
        deadline = time.monotonic() + seconds
        checked = since
        while True:
            self.read()
            for index in range(checked, len(self.lines)):
                if test(self.lines[index]):
                    return index
            checked = max(checked, len(self.lines))
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)

    def settle(self, seconds, quiet=0.0):
        """Waits until Orca has handled every event it queued and has queued none for `quiet`
        seconds; False if that does not happen within `seconds`."""
        deadline = time.monotonic() + seconds
        while True:
            self.read()
            if self.idle() and time.monotonic() - self._moved >= quiet:
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(0.05)

    def heard(self, since):
        """What Orca said and where its focus went from line `since` on, for a reader of the
        check's output; with the lines telling that Orca dropped events in a flood, counted."""
        shown = []
        flood = []
        for line in self.lines[since:]:
            if SPEECH.search(line):
                shown.append(f"  SPEECH OUTPUT: '{SPEECH.search(line)[1]}'")
            elif "Changing locusOfFocus" in line:
                shown.append("  " + line[line.index("Changing locusOfFocus"):])
            elif FLOOD.search(line):
                flood.append(line)
        if flood:
            kinds = {}
            for line in flood:
                kind = FLOOD.search(line)[0]
                kinds[kind] = kinds.get(kind, 0) + 1
            shown.append(f"  Orca's queue flooded: {kinds}; first and last such lines:")
            shown.extend("    " + line for line in [flood[0], flood[-1]])
        return shown

    def fate(self, words, since):
        """What Orca did with the events it was sent about an object whose name holds `words`: the
        lines telling so, and whether a queued one was dropped unhandled in a flood."""
        shown = set()
        queued = handled = 0
        for index in range(since, len(self.lines)):
            line = self.lines[index]
            if "EVENT MANAGER: " not in line or words not in line:
                continue
            shown.add(index)
            queued += "EVENT MANAGER: Queueing " in line
            handled += "EVENT MANAGER: Dequeued " in line
            if " for [" in line:
                # Orca's verdict on an event it was sent follows it, before the next event.
                for after in range(index + 1, min(index + 4, len(self.lines))):
                    verdict = self.lines[after]
                    if not verdict.strip() or any(word in verdict for word in (" for [", "Queueing ", "Dequeued ")):
                        break
                    shown.add(after)
        if not shown:
            return [f"  Orca was sent no event about {words!r}"]
        told = [f"  Orca's events about {words!r}:"] + ["    " + self.lines[index][:200] for index in sorted(shown)]
        if queued > handled:
            told.append(f"    ({queued - handled} queued, never handled: pruned from Orca's flooded queue)")
        return told

    def spoken(self, since):
        return [SPEECH.search(line)[1] for line in self.lines[since:] if SPEECH.search(line)]


def focus_in(line):
    """The [role, name] Orca's focus moved to on `line`, None where it moved to nothing."""
    moved = FOCUS.search(line)
    return (moved[1], moved[2]) if moved and moved[1] is not None else None


def focus_text(focus):
    return "nothing" if focus is None else f"[{focus[0]} | {focus[1]}]"


class Desktop:
    """One X display and session bus (made by run-orca-check) with Openbox, the program and Orca
    on it; keys go to the active window through the X server, as a keyboard's would."""

    def __init__(self, program, root):
        self.program = program
        self.root = root
        self.processes = []
        self.app = None
        self.top_role = None
        self.log = OrcaLog(os.path.join(root, "orca-debug.txt"))

    def spawn(self, command, env, name):
        with open(os.path.join(self.root, name + ".txt"), "w") as output:
            process = subprocess.Popen(command, env=env, stdout=output, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def start(self, home, apps_root):
        env = environment(home, BRIMWICK_TEST_APPS_ROOT=apps_root)
        # A first run measures the home, so the screens open on "Scan again" and a cached size.
        first = subprocess.run([self.program, "--shot", "overview", os.path.join(self.root, "first.png"), "1",
                                "--scan"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               timeout=120)
        if first.returncode != 0:
            raise Failure(f"the first, measuring run ended with {first.returncode}: {first.stderr.strip()}")

        # Orca follows the active window, which only a window manager keeps.
        openbox = self.spawn(["openbox"], env, "openbox")
        if not poll(lambda: subprocess.run(["xdotool", "get_num_desktops"], capture_output=True).returncode == 0, 30):
            with open(os.path.join(self.root, "openbox.txt")) as f:
                raise Skip(f"Openbox never managed the display (status {openbox.poll()}): {f.read().strip()[-300:]}")
        bus = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                              "org.a11y.Bus.GetAddress"], capture_output=True, text=True, timeout=30)
        if bus.returncode != 0:
            raise Skip(f"no accessibility bus: {bus.stderr.strip()}")

        self.app = self.spawn([self.program], env, "program")
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.app.pid)],
                               capture_output=True, text=True, timeout=90).stdout.split()
        if not found:
            raise Failure("the program's window never showed")
        subprocess.run(["xdotool", "windowactivate", "--sync", found[-1]], capture_output=True, timeout=30)
        if poll(self._on_bus, 90) is None:
            raise Skip("the program never appeared on the accessibility bus")

        prefs = os.path.join(self.root, "orca-prefs")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
            f.write(CUSTOMIZATIONS.format(event_seconds=EVENT_MS / 1000))
        here = os.path.dirname(os.path.abspath(__file__))
        orca = self.spawn([os.path.join(here, "orca-alone"), "-u", prefs, "--debug-file", self.log.path],
                          environment(home), "orca")
        if self.log.wait(lambda line: "SPEECH OUTPUT: 'Screen reader on.'" in line, 0, 60) is None:
            if orca.poll() is not None:
                with open(os.path.join(self.root, "orca.txt")) as f:
                    raise Skip(f"Orca could not start here: {f.read().strip()[-300:]}")
            raise Failure("Orca never said it was on")
        # The window opens on the Overview with the focus on its entry in the top bar; the role Orca
        # gives that entry tells the top bar's entries from the screens' own controls of a name.
        self.log.wait(lambda line: (focus_in(line) or ("", ""))[1] == "Overview", 0, 30)
        self.log.settle(30, quiet=1.0)
        if self.log.focus is None or self.log.focus[1] != "Overview":
            raise Failure(f"Orca's focus never came to the top bar's Overview; it is on {focus_text(self.log.focus)}")
        self.top_role = self.log.focus[0]

    def _on_bus(self):
        return any(app is not None and app.get_process_id() == self.app.pid for app in pyatspi.Registry.getDesktop(0))

    def alive(self):
        if self.app.poll() is not None:
            raise Failure(f"the program ended (status {self.app.returncode}) under Orca")

    def key(self, key):
        """Sends `key` and returns once Orca has taken it: the index of the first line after."""
        self.alive()
        mark = len(self.log.lines)
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True, timeout=30)
        name = key.split("+")[-1]
        if self.log.wait(lambda line: line.startswith(f"^^^^^ PROCESS ATSPI_KEY_RELEASED_EVENT: '{name}'"),
                         mark, 30) is None:
            raise Failure(f"Orca never took the key {key}")
        return mark

    def in_screen(self):
        """Whether Orca's focus is on something of the screen shown: named, and neither one of the
        window's own controls nor an entry of the top bar."""
        focus = self.log.focus
        return focus is not None and focus[1].strip() != "" and focus[1] not in WINDOW_CONTROLS \
            and not (focus[0] == self.top_role and focus[1] in TOP_BAR)

    def press_on(self, name, key="Return"):
        """Presses the focused control `name` with `key`: never one of the window's own controls,
        which would close or hide the window under the check."""
        focus = self.log.focus
        if focus is None or focus[1] != name or focus[1] in WINDOW_CONTROLS:
            raise Failure(f"about to press {name!r}, Orca's focus is on {focus_text(focus)}")
        return self.key(key)

    def show(self, entry):
        """Shows the screen of the top bar's `entry`, pressed as a person would: Shift+Tab back to
        the top bar, which is one stop, then the arrows along it; the index of the line from which
        on Orca tells what followed the press."""
        self.tab_to(lambda focus: focus[0] == self.top_role and focus[1] in TOP_BAR, key="shift+Tab")
        steps = TOP_BAR.index(entry) - TOP_BAR.index(self.log.focus[1])
        for _ in range(abs(steps)):
            self.move("Right" if steps > 0 else "Left")
        mark = self.press_on(entry)
        self.log.settle(30, quiet=0.5)
        return mark

    def scan(self, button):
        """Presses the screen's `button` (a name, or a test of Orca's focus) and waits until the
        scan has ended and Orca has caught up; the index of the line from the press on."""
        self.tab_to(button)
        name = self.log.focus[1]
        mark = self.press_on(name)
        if self.log.wait(lambda line: SCAN_TOLD.search(line), mark, 45) is None:
            print("\n".join(self.log.heard(mark)))
            raise Failure(f"after {name!r}, the program never told Orca 'Scan finished'")
        self.alive()
        self.log.settle(60, quiet=1.0)
        return mark

    def move(self, key):
        """Presses `key` and waits until Orca's focus has moved and Orca has caught up."""
        mark = self.key(key)
        if self.log.wait(lambda line: FOCUS.search(line), mark, 15) is None:
            raise Failure(f"{key} moved no focus that Orca saw, from {focus_text(self.log.focus)}")
        self.log.settle(15)
        return mark

    def tab_to(self, name, limit=60, role=None, key="Tab"):
        """Moves the focus with Tab (or `key`) until Orca's focus is on `name` (in `role`, when
        given; `name` may also be a test of Orca's focus); the index of the line where it arrived,
        from which on Orca tells what it found there."""
        def there(focus):
            if focus is None:
                return False
            if callable(name):
                return name(focus)
            return focus[1] == name and role in (None, focus[0])

        arrived = len(self.log.lines)
        for _ in range(limit):
            if there(self.log.focus):
                return arrived
            arrived = self.move(key)
        raise Failure(f"{limit} presses of {key} never brought Orca's focus to {name!r}")

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
