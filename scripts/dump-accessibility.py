#!/usr/bin/python3
"""Dumps Kestro's windows as a screen reader such as Orca meets them: the
AT-SPI tree of every window, each node's role and name, and at the end the
controls a screen reader could not name.

It starts the built programs itself, on the display it is given and with its
own D-Bus session (the accessibility bus is started on demand there):

    xvfb-run -a -s "-screen 0 1024x600x24" dbus-run-session -- scripts/dump-accessibility.py
    xvfb-run -a -s "-screen 0 1024x600x24" dbus-run-session -- scripts/dump-accessibility.py --engine

The first form opens every window of KestroInterface through AT-SPI's own
actions (buttons pressed, texts typed, file dialogs answered) and dumps each;
the second runs KestroEngine on the example field and dumps its window with
the end-of-program question. Needs Debian's python3-pyatspi and at-spi2-core;
run it with the system's python3. It writes only into a temporary folder. Not
a test: it is for looking, once, at what the windows say.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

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


def wait_for(what, find, seconds=WAIT):
    end = time.time() + seconds
    while time.time() < end:
        try:
            found = find()
        except Exception:  # the tree changes under us while windows open
            found = None
        if found is not None:
            return found
        time.sleep(0.2)
    sys.exit("dump-accessibility: %s did not appear within %d s" % (what, seconds))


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
    time.sleep(1)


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
    time.sleep(1)


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, -1)
    except NotImplementedError:
        return None


def dump(node, unnamed, depth=0, path=""):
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
    print(line)
    here = path + " / " + (node.name or node.getRoleName())
    is_control = role in CONTROLS or (role == pyatspi.ROLE_IMAGE and text_of(node))
    if is_control and not (node.name or "").strip():
        unnamed.append("%s (%s)" % (here, node.getRoleName()))
    # A combo box's popup list holds its items, named by their texts.
    if role == pyatspi.ROLE_COMBO_BOX:
        children = [node[i] for i in range(node.childCount) if node[i] is not None
                    and node[i].getRole() != pyatspi.ROLE_LIST]
    else:
        children = [node[i] for i in range(node.childCount) if node[i] is not None]
    for child in children:
        dump(child, unnamed, depth + 1, here)


def dump_window(app, title, unnamed, showing=True, role=None):
    found = window(app, title, showing, role)
    print("\n==== %s \"%s\" ====" % (found.getRoleName(), found.name))
    missing = []
    dump(found, missing)
    print("---- unnamed controls: %s" % (", ".join(missing) if missing else "none"))
    unnamed.extend(missing)


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w", newline="") as out:
        out.write(text)
    return path


def interface(folder, unnamed):
    data = write(folder, "field.txt", "x y carbon\n" + "".join(
        "%d %d %.2f\n" % (x, y, 1 + 0.01 * x + 0.02 * y) for x in range(0, 100, 10) for y in range(0, 100, 10)))
    boundary = write(folder, "boundary.txt", " 5  5\n 95  5\n 95  95\n 5  95\n")
    kriged = write(folder, "kriged.txt", "     No           X                     Y                     Predicted"
                   "             SE_Pred\n" + "".join(
                       "%10d %18.3f %18.3f %18.5f %18.5f\n" % (i + 1, 10 * (i % 5), 10 * (i // 5), i, 0.1 * i)
                       for i in range(25)))
    program = subprocess.Popen([os.path.join(BIN, "KestroInterface")], cwd=folder, env=accessible_env())
    try:
        app = application("Kestro")
        # After the splash, which closes by itself.
        main = window(app, "Kestro", role=pyatspi.ROLE_FRAME)
        dump_window(app, "Kestro", unnamed, role=pyatspi.ROLE_FRAME)

        press(main, "Fit Variogram")
        dump_window(app, "Variogram Model", unnamed)
        press(main, "View Output")
        dump_window(app, "Kestro Map", unnamed)
        press(main, "Output File Conversion")
        dump_window(app, "Kestro Output File Conversion", unnamed)

        type_into(main, "Data File", data)
        for box, value in (("No. columns", "3"), ("X column", "1"), ("Y column", "2"), ("Data column", "3")):
            type_into(main, box, value)
        press(main, "Select Data")
        dump_window(app, "Data file", unnamed)
        press(main, "Generate Boundary")
        dump_window(app, "Boundary Definition", unnamed)
        dump_window(app, "Reading File", unnamed, showing=False)

        press(main, "Define field boundary", pyatspi.ROLE_RADIO_BUTTON)
        answer_file_dialog(app, boundary)
        dump_window(app, "Grid Generator", unnamed)

        view = window(app, "Kestro Map")
        press(view, "Open File")
        answer_file_dialog(app, kriged)
        press(window(app, "Kestro Map"), "Rescale Max & Min")
        dump_window(app, "Min Max", unnamed)
    finally:
        program.terminate()
        program.wait(10)


def engine(folder, unnamed):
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
        dump_window(app, "KestroEngine", unnamed, role=pyatspi.ROLE_FRAME)
        print("\n==== the question ====")
        missing = []
        dump(question, missing)
        unnamed.extend(missing)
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
    unnamed = []
    folder = tempfile.mkdtemp(prefix="kestro-accessibility-")
    try:
        (engine if arguments.engine else interface)(folder, unnamed)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("\n==== %d unnamed controls in all%s" % (len(unnamed), "" if not unnamed else ":\n  " + "\n  ".join(unnamed)))
    return 1 if unnamed else 0


if __name__ == "__main__":
    sys.exit(main())
