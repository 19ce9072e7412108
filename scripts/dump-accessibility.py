#!/usr/bin/python3
"""Dumps Kestro's windows as a screen reader such as Orca meets them: the
AT-SPI tree of every window, each node's role and name (and a picture's
description, a label's text where its name says more), and at the end what a
reader would stumble over: controls it could not name, names it would hear
twice (among siblings, or from a parent and its child), labels whose shown
text is not in the name it hears, pictures whose new description and labels
whose new value it was not told of.

It starts the built programs itself, on the display it is given and with its
own D-Bus session (the accessibility bus is started on demand there):

    xvfb-run -a -s "-screen 0 1024x600x24" dbus-run-session -- scripts/dump-accessibility.py
    xvfb-run -a -s "-screen 0 1024x600x24" dbus-run-session -- scripts/dump-accessibility.py --engine

The first form opens every window of KestroInterface through AT-SPI's own
actions (buttons pressed, texts typed, file dialogs answered) and dumps each;
the second runs KestroEngine on the example field and dumps its window with
the end-of-program question. Needs Debian's python3-pyatspi and at-spi2-core;
run it with the system's python3. It writes only into a temporary folder. Not
a test: it is for looking, once, at what the windows say; it ends with 1 when
it found any of the faults above.
"""

import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi
from gi.repository import GLib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.path.join(ROOT, "build", "bin")

# Roles a user operates or reads a value from: each must have a name. (An
# image is one only when it has text to read, as the graphics window has; a
# message box's icon is decoration.)
CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_LIST, pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_TERMINAL,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE,
}
WAIT = 30  # seconds for a window or an application to appear
# Roles whose children are heard with their own name in mind: a window's
# title is heard as the window's, a combo box's line edit carries its name.
OWN_NAME_ALLOWED = {pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW, pyatspi.ROLE_ALERT,
                    pyatspi.ROLE_COMBO_BOX}


def pause(seconds):
    """Waits, handing on the events a listening reader would hear meanwhile."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)


def wait_for(what, find, seconds=WAIT):
    end = time.time() + seconds
    while time.time() < end:
        try:
            found = find()
        except Exception:  # the tree changes under us while windows open
            found = None
        if found is not None:
            return found
        pause(0.2)
    sys.exit("dump-accessibility: %s did not appear within %d s" % (what, seconds))


class Findings:
    """What a reader would stumble over, and the description and name changes it heard."""

    def __init__(self):
        self.unnamed = []
        self.twice = []
        self.unheard = []
        self.labels_unheard = []
        self.unreadable_labels = []
        self.heard = collections.Counter()
        # Every new name a reader was told of, in order.
        self.names = []
        pyatspi.Registry.registerEventListener(self.description_changed,
                                               "object:property-change:accessible-description")
        pyatspi.Registry.registerEventListener(self.name_changed, "object:property-change:accessible-name")

    def description_changed(self, event):
        try:
            self.heard[event.source.name] += 1
        except Exception:  # gone before it was asked
            pass

    def name_changed(self, event):
        try:
            self.names.append(event.source.name or "")
        except Exception:  # gone before it was asked
            pass

    def expect_heard(self, name, before, what):
        """`name`'s description changes heard since `before` (a count): at least one."""
        pause(1)
        if self.heard[name] <= before:
            self.unheard.append('"%s" after %s' % (name, what))

    def expect_named(self, start, before, what):
        """A new name beginning with `start` told since `before` (a count of names): a
        label's new value heard with its caption."""
        pause(1)
        if not any(name.startswith(start) for name in self.names[before:]):
            self.unheard.append('a name "%s..." after %s' % (start, what))


def application(name):
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and name.lower() in (app.name or "").lower():
                return app
        return None
    return wait_for("the application " + name, find)


def windows(app):
    return [app[i] for i in range(app.childCount) if app[i] is not None]


def window(app, title, showing=True, role=None):
    """The window titled `title` (or, failing one, whose title begins so)."""
    def find():
        candidates = [w for w in windows(app) if (role is None or w.getRole() == role)
                      and (not showing or w.getState().contains(pyatspi.STATE_SHOWING))]
        for exact in (True, False):
            for candidate in candidates:
                name = candidate.name or ""
                if name == title if exact else name.startswith(title):
                    return candidate
        return None
    return wait_for('the window "%s"' % title, find)


def descendants(node):
    for i in range(node.childCount):
        child = node[i]
        if child is None:
            continue
        yield child
        yield from descendants(child)


def named(root, role, name):
    for node in descendants(root):
        if node.getRole() == role and node.name == name:
            return node
    sys.exit('dump-accessibility: no %s "%s" in "%s"' % (pyatspi.Accessible.getRoleName(root), name, root.name))


def press(root, name, role=pyatspi.ROLE_PUSH_BUTTON):
    """Presses the button or option. Its answer comes only once what it
    opened has closed, when that is a modal dialog; so it is awaited on a
    thread of its own, and the dialog answered meanwhile."""
    actions = named(root, role, name).queryAction()
    threading.Thread(target=lambda: quietly(actions.doAction, 0), daemon=True).start()
    pause(1)


def quietly(call, *arguments):
    try:
        call(*arguments)
    except Exception:  # no answer within the bus's time: the dialog was still open
        pass


def type_into(root, name, text, role=pyatspi.ROLE_TEXT):
    named(root, role, name).queryEditableText().setTextContents(text)


def answer_file_dialog(app, path):
    """Types `path` into the file dialog on the screen and accepts it."""
    def find():
        for candidate in windows(app):
            if candidate.getRole() == pyatspi.ROLE_DIALOG and candidate.getState().contains(pyatspi.STATE_SHOWING) \
                    and any(node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name in ("Open", "&Open")
                            for node in descendants(candidate)):
                return candidate
        return None
    dialog = wait_for("a file dialog", find)
    for node in descendants(dialog):
        if node.getRole() == pyatspi.ROLE_TEXT and node.getState().contains(pyatspi.STATE_EDITABLE) \
                and node.getState().contains(pyatspi.STATE_SHOWING):
            node.queryEditableText().setTextContents(path)
            break
    for node in descendants(dialog):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name in ("Open", "&Open", "Save", "&Save"):
            node.queryAction().doAction(0)
            break
    pause(1)


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, -1)
    except NotImplementedError:
        return None


def names_heard_twice(node, children, path):
    """Names a reader hears twice: among `children` (a label named like a
    sibling control is that control's caption, and labels alike in text are
    text, not names), and a child named like `node` itself."""
    found = []
    own = (node.name or "").strip()
    by_name = collections.defaultdict(list)
    for child in children:
        name = (child.name or "").strip()
        if not name:
            continue
        by_name[name].append(child)
        if name == own and node.getRole() not in OWN_NAME_ALLOWED:
            found.append('%s: a child named like its parent, "%s"' % (path, name))
    for name, alike in by_name.items():
        captions = any(other.getRole() in CONTROLS for other in alike)
        heard = [other for other in alike if not (captions and other.getRole() == pyatspi.ROLE_LABEL)]
        if len(heard) > 1 and not all(other.getRole() == pyatspi.ROLE_LABEL for other in heard):
            found.append('%s: %d siblings named "%s"' % (path, len(heard), name))
    return found


def dump(node, findings, depth=0, path=""):
    role = node.getRole()
    state = node.getState()
    flags = []
    if not state.contains(pyatspi.STATE_SHOWING):
        flags.append("hidden")
    if not state.contains(pyatspi.STATE_ENABLED) and role in CONTROLS:
        flags.append("disabled")
    line = "%s%s \"%s\"" % ("  " * depth, node.getRoleName(), node.name or "")
    if flags:
        line += " [" + ", ".join(flags) + "]"
    if role == pyatspi.ROLE_COMBO_BOX:
        # What it shows: its own text, or its line edit's.
        shown = [text_of(node)] + [text_of(node[i]) for i in range(node.childCount)
                                   if node[i] is not None and node[i].getRole() == pyatspi.ROLE_TEXT]
        line += "  shows: " + " ".join(repr(text) for text in shown if text is not None)
    if role in (pyatspi.ROLE_TERMINAL, pyatspi.ROLE_IMAGE) or (role == pyatspi.ROLE_TEXT and depth > 0):
        text = text_of(node)
        if text:
            lines = [shown for shown in text.split("\n") if shown.strip()]
            if role == pyatspi.ROLE_TEXT:
                line += "  text: " + repr(text[:60])
            else:
                line += "  text: %d lines, the last: %s" % (len(lines), " | ".join(l.strip() for l in lines[-3:]))
    if role == pyatspi.ROLE_IMAGE and node.description:
        line += "  description: " + repr(node.description)
    shown = text_of(node) if role == pyatspi.ROLE_LABEL else None
    if shown and shown != node.name:
        line += "  shows: " + repr(shown[:60])
    print(line)
    here = path + " / " + (node.name or node.getRoleName())
    # A label is heard by its name: what it shows must be in it.
    if role == pyatspi.ROLE_LABEL:
        if shown is None:
            findings.unreadable_labels.append(here)
        elif shown.strip() and shown.strip() not in (node.name or ""):
            findings.labels_unheard.append('%s: shows "%s"' % (here, shown.strip()))
    is_control = role in CONTROLS or (role == pyatspi.ROLE_IMAGE and (text_of(node) or node.description))
    if is_control and not (node.name or "").strip():
        findings.unnamed.append("%s (%s)" % (here, node.getRoleName()))
    # A combo box's popup list holds its items, named by their texts.
    if role == pyatspi.ROLE_COMBO_BOX:
        children = [node[i] for i in range(node.childCount) if node[i] is not None
                    and node[i].getRole() != pyatspi.ROLE_LIST]
    else:
        children = [node[i] for i in range(node.childCount) if node[i] is not None]
    findings.twice.extend(names_heard_twice(node, children, here))
    for child in children:
        dump(child, findings, depth + 1, here)


def dump_window(app, title, findings, showing=True, role=None):
    found = window(app, title, showing, role)
    print("\n==== %s \"%s\" ====" % (found.getRoleName(), found.name))
    unnamed, twice, labels = len(findings.unnamed), len(findings.twice), len(findings.labels_unheard)
    dump(found, findings)
    print("---- unnamed controls: %s" % (", ".join(findings.unnamed[unnamed:]) or "none"))
    print("---- names heard twice: %s" % (", ".join(findings.twice[twice:]) or "none"))
    print("---- labels whose text is not heard: %s" % (", ".join(findings.labels_unheard[labels:]) or "none"))


def description(root, role, name):
    return named(root, role, name).description


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w", newline="") as out:
        out.write(text)
    return path


def interface(folder, findings):
    data = write(folder, "field.txt", "x y carbon\n" + "".join(
        "%d %d %.2f\n" % (x, y, 1 + 0.01 * x + 0.02 * y) for x in range(0, 100, 10) for y in range(0, 100, 10)))
    boundary = write(folder, "boundary.txt", " 5  5\n 95  5\n 95  95\n 5  95\n")
    # Two of the 25 points could not be kriged: -99 twice.
    kriged = write(folder, "kriged.txt", "     No           X                     Y                     Predicted"
                   "             SE_Pred\n" + "".join(
                       "%10d %18.3f %18.3f %18.5f %18.5f\n" % (i + 1, 10 * (i % 5), 10 * (i // 5),
                                                              *((-99, -99) if i in (7, 13) else (i, 0.1 * i)))
                       for i in range(25)))
    environment = accessible_env()
    # pairstat, started by the workbench, without a window of its own and so
    # without the question at its end (the front end itself ignores this).
    environment["KESTRO_HEADLESS"] = "1"
    # What pairstat prints goes to the front end's output: not into the dump.
    program = subprocess.Popen([os.path.join(BIN, "KestroInterface")], cwd=folder, env=environment,
                               stdout=subprocess.DEVNULL)
    try:
        app = application("Kestro")
        # After the splash, which closes by itself.
        main = window(app, "Kestro", role=pyatspi.ROLE_FRAME)
        dump_window(app, "Kestro", findings, role=pyatspi.ROLE_FRAME)

        press(main, "Fit Variogram")
        dump_window(app, "Variogram Model", findings)
        press(main, "View Output")
        dump_window(app, "Kestro Map", findings)
        press(main, "Output File Conversion")
        dump_window(app, "Kestro Output File Conversion", findings)

        type_into(main, "Data File", data)
        for box, value in (("No. columns", "3"), ("X column", "1"), ("Y column", "2"), ("Data column", "3")):
            type_into(main, box, value)
        press(main, "Select Data")
        dump_window(app, "Data file", findings)
        press(main, "Generate Boundary")
        dump_window(app, "Boundary Definition", findings)
        dump_window(app, "Reading File", findings, showing=False)

        press(main, "Define field boundary", pyatspi.ROLE_RADIO_BUTTON)
        answer_file_dialog(app, boundary)
        dump_window(app, "Grid Generator", findings)

        # The maps drawn, then rescaled: each time a reader is told.
        view = window(app, "Kestro Map")
        heard, names = dict(findings.heard), len(findings.names)
        press(view, "Open File")
        answer_file_dialog(app, kriged)
        for name in ("Prediction map", "Standard deviation map"):
            findings.expect_heard(name, heard.get(name, 0), "a file opened")
        findings.expect_named("Maps of kriged.txt in ", names, "a file opened")
        findings.expect_named("2 of 25 points have no estimate", names, "a file opened")
        press(window(app, "Kestro Map"), "Rescale Max & Min")
        dump_window(app, "Min Max", findings)
        limits = window(app, "Min Max")
        heard = dict(findings.heard)
        type_into(limits, "Data max", "30")
        press(limits, "OK")
        findings.expect_heard("Prediction map", heard.get("Prediction map", 0), "a rescale")
        dump_window(app, "Kestro Map", findings)

        # The variogram calculated, then a slider moved.
        bench = window(app, "Variogram Model")
        plot = (pyatspi.ROLE_IMAGE, "Variogram plot")
        empty = description(bench, *plot)
        heard, names = findings.heard["Variogram plot"], len(findings.names)
        type_into(bench, "Data File", data)
        press(bench, "Calculate Variogram")
        wait_for("the calculated variogram", lambda: True if description(bench, *plot) != empty else None, 120)
        findings.expect_heard("Variogram plot", heard, "a calculation")
        for legend in ("Fewest pairs: ", "Most pairs: "):
            findings.expect_named(legend, names, "a calculation")
        heard = findings.heard["Variogram plot"]
        slider = named(bench, pyatspi.ROLE_SLIDER, "C1 slider").queryValue()
        slider.currentValue = (slider.currentValue + slider.maximumValue) / 2
        findings.expect_heard("Variogram plot", heard, "a slider moved")
        # A fit with the nugget held: its outcome and the row's flag.
        names = len(findings.names)
        press(bench, "C0 fixed", pyatspi.ROLE_CHECK_BOX)
        press(bench, "GO")
        findings.expect_named("Fit status: ", names, "a fit")
        findings.expect_named("C0 status: Fixed", names, "a fit")
        dump_window(app, "Variogram Model", findings)
    finally:
        program.terminate()
        program.wait(10)


def engine(folder, findings):
    for name in ("soil_carbon.txt", "control.txt"):
        shutil.copy(os.path.join(ROOT, "examples", name), folder)
    write(folder, "kestro.ini", "control.txt\r\n")
    program = subprocess.Popen([os.path.join(BIN, "KestroEngine"), "kestro.ini"], cwd=folder, env=accessible_env(),
                               stdin=subprocess.DEVNULL)
    try:
        app = application("KestroEngine")
        question = wait_for("the end-of-program question", lambda: next(
            w for w in windows(app) if w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
            and w.getState().contains(pyatspi.STATE_SHOWING)), 120)
        dump_window(app, "KestroEngine", findings, role=pyatspi.ROLE_FRAME)
        print("\n==== the question ====")
        dump(question, findings)
        press(question, "Yes")
        program.wait(10)
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait(10)


def accessible_env():
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("KESTRO_HEADLESS", None)
    # Qt asks the accessibility bus whether a screen reader runs; there is none here.
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    return env


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--engine", action="store_true", help="dump KestroEngine's window instead")
    arguments = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("dump-accessibility: no display; run it under xvfb-run (see the top of this file)")
    findings = Findings()
    folder = tempfile.mkdtemp(prefix="kestro-accessibility-")
    try:
        (engine if arguments.engine else interface)(folder, findings)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for what, found in (("unnamed controls", findings.unnamed), ("names heard twice", findings.twice),
                        ("labels whose text is not heard", findings.labels_unheard),
                        ("changes not told", findings.unheard)):
        print("\n==== %d %s in all%s" % (len(found), what, "" if not found else ":\n  " + "\n  ".join(found)))
    heard = ", ".join('"%s" %d' % (name, count) for name, count in sorted(findings.heard.items()))
    print("==== description changes a reader was told of: %s" % (heard or "none"))
    print("==== new names a reader was told of: %d, the last: %s" % (
        len(findings.names), " | ".join(repr(name) for name in findings.names[-5:]) or "none"))
    # Not a fault in itself: such a label is heard by its text unless a name hides it.
    if findings.unreadable_labels:
        print("==== %d labels offer no text to compare with their name: %s" % (
            len(findings.unreadable_labels), ", ".join(findings.unreadable_labels[:10])))
    return 1 if findings.unnamed or findings.twice or findings.labels_unheard or findings.unheard else 0


if __name__ == "__main__":
    sys.exit(main())
