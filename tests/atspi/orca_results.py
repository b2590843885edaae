"""Orca hears the result of a clean, a move to the Trash, an uninstall and a clean of build
output, each worked with keys only: the words a screen tells once its work has ended reach Orca
even while Orca is slow, its focus then stays on the screen, and on disk only what was confirmed
has gone. The checks are called as those of orca_check.py are, on a home make_results_home has
added to."""
import hashlib
import json
import os
import re

from orca_reader import NOT_CHECKED, SPEECH, TICKED, Failure, focus_text
from reader import CACHES, COPY, KEPT, poll, put

# The alerts that ask before a move open on their cancel button; this one goes ahead.
GO_AHEAD = "Move to Trash"

TIERS = ["Safe to clean", "Review before cleaning", "Handle with care"]
CLEAN_BUTTON = re.compile(r"Clean \d.*")

# The lowest large-file threshold: at the saved default (500 MB) the files would have to be five
# times larger.
THRESHOLD = 100_000_000
MOVED_FILE = "Movies/holiday.mov"
KEPT_FILE = "Movies/lecture.mov"

OLLAMA = ".ollama/models"
# The AI screen lists a tool from 1 MB up; the two models together pass that.
MODELS = {"tinychat": 1_500_000, "smolcoder": 900_000}
MOVED_MODEL = "tinychat"
TEMPLATE = b"{{ .System }} {{ .Prompt }}"

EDITOR = "Applications/Editor.app"
VIEWER = "Applications/Viewer.app"
# Editor's own entries in ~/Library, each found another way: by its identifier, with a known
# ending, and inside its maker's folder, beside another app of the same maker.
EDITOR_DATA = ["Library/Application Support/com.acme.editor", "Library/Caches/com.acme.editor",
               "Library/Preferences/com.acme.editor.plist", "Library/Application Support/Acme/Editor"]
# What lies beside them and is not Editor's: the maker's folder with the other app's data in it,
# that app's preferences, and a name that only begins like Editor's identifier.
NOT_EDITOR = ["Library/Application Support/Acme/Viewer", "Library/Preferences/com.acme.viewer.plist",
              "Library/Preferences/com.acme.editorial.plist"]

PROJECT = "code/alpha"
OTHER_PROJECTS = ["code/beta", "code/gamma"]
BUILD_OUTPUT = ["node_modules", "build"]

# The checks are given only the home: where make_results_home put that home's applications.
APPS_ROOTS = {}


def allocated(root, rel, size):
    """A file of `size` allocated bytes; a sparse one would count as nearly nothing."""
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        os.posix_fallocate(f.fileno(), 0, size)


def model_blobs(name):
    """The weights and the configuration of a model: the contents of the blobs only it uses."""
    return [(name.encode() * MODELS[name])[:MODELS[name]], json.dumps({"model_family": name}).encode()]


def digest(content):
    return "sha256:" + hashlib.sha256(content).hexdigest()


def blob_path(home, content):
    return os.path.join(home, OLLAMA, "blobs", digest(content).replace(":", "-"))


def manifest_path(home, name):
    return os.path.join(home, OLLAMA, "manifests/registry.ollama.ai/library", name, "latest")


def model_files(home, name):
    return [manifest_path(home, name)] + [blob_path(home, content) for content in model_blobs(name)]


def add_model(home, name):
    """An Ollama model as a pull leaves it: a manifest naming its blobs by digest, one of them
    the template every model here shares."""
    weights, config = model_blobs(name)
    for content in [weights, config, TEMPLATE]:
        path = blob_path(home, content)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)

    def layer(kind, content):
        return {"mediaType": kind, "digest": digest(content), "size": len(content)}

    manifest = {"schemaVersion": 2, "mediaType": "application/vnd.docker.distribution.manifest.v2+json",
                "config": layer("application/vnd.docker.container.image.v1+json", config),
                "layers": [layer("application/vnd.ollama.image.model", weights),
                           layer("application/vnd.ollama.image.template", TEMPLATE)]}
    os.makedirs(os.path.dirname(manifest_path(home, name)), exist_ok=True)
    with open(manifest_path(home, name), "w") as f:
        json.dump(manifest, f)


def make_results_home(home, apps_root):
    """Adds to a home made by reader.make_home two large files, two Ollama models sharing a blob,
    Editor's data in ~/Library, and a second application of Editor's maker with data of its own."""
    settings = os.path.join(home, ".config/brimwick/defaults.json")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    with open(settings, "w") as f:
        json.dump({"largeFileThreshold": {"t": "double", "v": str(THRESHOLD)}}, f)
    allocated(home, MOVED_FILE, THRESHOLD + 2_000_000)
    allocated(home, KEPT_FILE, THRESHOLD + 1_000_000)

    for name in MODELS:
        add_model(home, name)

    for entry in EDITOR_DATA + NOT_EDITOR:
        put(home, entry if entry.endswith(".plist") else entry + "/data.bin", 10_000)
    contents = os.path.join(apps_root, VIEWER, "Contents")
    os.makedirs(contents, exist_ok=True)
    with open(os.path.join(contents, "Info.plist"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
                "\t<key>CFBundleIdentifier</key>\n\t<string>com.acme.viewer</string>\n</dict>\n</plist>\n")
    put(apps_root, VIEWER + "/Contents/MacOS/payload", 30_000)
    APPS_ROOTS[home] = apps_root


class Outcome:
    """What a check finds wrong, gathered so that one fault does not hide the others."""

    def __init__(self, desk, after):
        self.desk = desk
        self.after = after
        self.faults = []

    def heard(self, mark, start, words):
        """Waits until Orca has said the result that begins with `start` and holds `words`."""
        # Orca says the role of the object that tells the words before them.
        told = re.compile(r"(?:notification )?" + re.escape(start) + ".*" + re.escape(words))

        def said(line):
            spoken = SPEECH.search(line)
            return spoken is not None and told.match(spoken[1]) is not None

        heard = self.desk.log.wait(said, mark, 30)
        if heard is None:
            print("\n".join(self.desk.log.fate(start or words, mark)))
            self.faults.append(f"after {self.after}, Orca never said {start!r}…{words!r}")
        else:
            print(f"after {self.after}, Orca said: {SPEECH.search(self.desk.log.lines[heard])[1]}")
        # The rows change as the result is told; where the focus went shows once Orca has caught up.
        self.desk.alive()
        self.desk.log.settle(60, quiet=1.0)
        if not self.desk.in_screen():
            self.faults.append(f"after {self.after}, Orca's focus is on {focus_text(self.desk.log.focus)},"
                               " not on the screen")

    def on_disk(self, gone, stays):
        """`gone` and `stays`: paths that were all there before the action."""
        left = [path for path in gone if os.path.lexists(path)]
        lost = [path for path in stays if not os.path.lexists(path)]
        if left:
            self.faults.append(f"after {self.after}, still there: {', '.join(left)}")
        if lost:
            self.faults.append(f"after {self.after}, gone too: {', '.join(lost)}")

    def end(self, mark):
        self.desk.log.read()
        for line in self.desk.log.heard(mark):
            print(line)
        if self.faults:
            raise Failure("; ".join(self.faults))


def there(paths):
    """`paths`, once all are found: a check run after another that took some would prove little."""
    missing = [path for path in paths if not os.path.lexists(path)]
    if missing:
        raise Failure(f"before the check, already gone: {', '.join(missing)}")
    return paths


def tick(desk, row):
    """Moves to `row` and ticks it with Space unless Orca hears it ticked already."""
    if any(NOT_CHECKED.search(words) for words in desk.log.spoken(desk.tab_to(row))):
        ticked = desk.press_on(row, "space")
        if desk.log.wait(lambda line: TICKED.search(line), ticked, 15) is None:
            raise Failure(f"Space on {row!r} was never heard to tick it")
        desk.log.settle(30, quiet=0.5)


def press_and_confirm(desk, button, done, go_ahead=GO_AHEAD):
    """Presses `button` and goes ahead in the alert if one asks; returns once `done()` holds.
    Space presses a button as it is let go: Return presses it as it goes down, so the alert takes
    the focus before the key comes up, and Orca never hears it come up."""
    desk.tab_to(button)
    pressed = desk.press_on(button, "space")

    def asked():
        desk.log.read()
        return desk.log.focus is not None and desk.log.focus[1] == "Cancel"

    if not poll(lambda: done() or asked(), 30):
        raise Failure(f"pressing {button!r} neither asked nor did anything")
    if not done():
        desk.log.settle(30)
        desk.tab_to(go_ahead, limit=4)
        desk.press_on(go_ahead, "space")
        if not poll(done, 30):
            raise Failure(f"going ahead in the alert after {button!r} did nothing on disk")
    return pressed


def cleaned_places(home):
    return [place for place in CACHES
            if not os.path.isdir(os.path.join(home, place)) or not os.listdir(os.path.join(home, place))]


def clean_all_tiers(desk, home):
    """Ticks the Clean screen's three tiers with Space and cleans them, going ahead in the alert:
    the home's twenty places at once, each a row that changes."""
    stays = there([os.path.join(home, KEPT), os.path.join(home, "code/alpha/package.json")])
    desk.show("Clean")
    mark = len(desk.log.lines)
    outcome = Outcome(desk, "a clean of all three tiers")
    try:
        for tier in TIERS:
            tick(desk, tier)
        # The button is named by what it cleans, as is the alert's button that goes ahead.
        desk.tab_to(lambda focus: CLEAN_BUTTON.fullmatch(focus[1]) is not None)
        button = desk.log.focus[1]
        mark = press_and_confirm(desk, button, lambda: len(cleaned_places(home)) > 0, go_ahead=button)
        outcome.heard(mark, "Freed ", "")
        print(f"the clean emptied {len(cleaned_places(home))} of the home's {len(CACHES)} places")
        outcome.on_disk([], stays)
    finally:
        outcome.end(mark)


def move_ticked(desk, after, row, button, gone, stays, start, words, prepare=lambda: None):
    """Ticks `row` on the screen shown and presses `button`, going ahead if an alert asks: Orca
    must say the result that holds `start` and `words`, its focus stay on the screen, and of the
    paths only `gone` go."""
    mark = len(desk.log.lines)
    outcome = Outcome(desk, after)
    try:
        prepare()
        tick(desk, row)
        mark = press_and_confirm(desk, button, lambda: not os.path.lexists(gone[0]))
        outcome.heard(mark, start, words)
        outcome.on_disk(gone, stays)
    finally:
        outcome.end(mark)


def move_copy(desk, home):
    """On the Duplicates screen after a search: moves the older copy of the pair to the Trash."""
    move_ticked(desk, "the move of a copy to the Trash", "~/" + COPY, "Move to Trash",
                there([os.path.join(home, COPY)]), there([os.path.join(home, KEPT)]), "1 copy, ", "moved to Trash")


def large_files(desk, home):
    gone = there([os.path.join(home, MOVED_FILE)])
    stays = there([os.path.join(home, KEPT_FILE)])
    desk.show("Large Files")
    move_ticked(desk, "the move of a large file to the Trash", os.path.basename(MOVED_FILE), "Move to Trash", gone,
                stays, "", "moved to Trash; empty it to get the space back")


def ai_model(desk, home):
    gone = there(model_files(home, MOVED_MODEL))
    stays = there([path for name in MODELS if name != MOVED_MODEL for path in model_files(home, name)]
                  + [blob_path(home, TEMPLATE)])
    desk.show("AI")

    def expand():
        # The tools' rows open on their items; the button says whether they all are open.
        desk.tab_to(lambda focus: focus[1] in ("Expand all", "Collapse all"))
        if desk.log.focus[1] == "Expand all":
            desk.press_on("Expand all")
            desk.log.settle(30, quiet=0.5)

    move_ticked(desk, "the move of a model to the Trash", MOVED_MODEL + ":latest", "Move to Trash", gone, stays,
                "1 item, ", "moved to Trash", prepare=expand)


def uninstall(desk, home):
    apps_root = APPS_ROOTS[home]
    gone = there([os.path.join(apps_root, EDITOR)] + [os.path.join(home, entry) for entry in EDITOR_DATA])
    stays = there([os.path.join(apps_root, VIEWER)] + [os.path.join(home, entry) for entry in NOT_EDITOR])
    desk.show("Apps")
    move_ticked(desk, "the uninstall of Editor", "Editor", "Uninstall", gone, stays, "Uninstalled Editor: ",
                "moved to Trash")


def project_output(desk, home):
    # A clean of the Clean screen's tiers sweeps every project's build output: each project gets
    # some again here, and a new scan measures it, whatever ran before.
    for project in [PROJECT] + OTHER_PROJECTS:
        for output in BUILD_OUTPUT:
            put(home, f"{project}/{output}/out.bin", 20_000)
    gone = [os.path.join(home, PROJECT, output) for output in BUILD_OUTPUT]
    stays = [os.path.join(home, PROJECT, "package.json")] + [
        os.path.join(home, other, output) for other in OTHER_PROJECTS for output in BUILD_OUTPUT]
    name = os.path.basename(PROJECT)
    desk.show("Projects")
    mark = len(desk.log.lines)
    outcome = Outcome(desk, f"the clean of {name}'s build output")
    try:
        desk.scan(lambda focus: focus[1] in ("Scan projects", "Scan again"))
        # A row's Clean button comes right after the row.
        desk.tab_to(name, role="list item")
        desk.tab_to("Clean", limit=2)
        mark = desk.press_on("Clean")
        if not poll(lambda: not any(os.path.lexists(path) for path in gone), 30):
            raise Failure(f"pressing Clean on {name} left its build output")
        outcome.heard(mark, f"{name}, No build output", "")
        outcome.on_disk(gone, stays)
    finally:
        outcome.end(mark)
