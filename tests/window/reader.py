#!/usr/bin/python3
"""A screen reader's view of a running program, through AT-SPI (pyatspi, the
library Orca reads with). One command per call; each prints what it read and
exits non-zero, naming what it missed, when the program does not answer as
expected within the time allowed.

  reader.py tree APP                      the application's tree, one node a line:
                                          indent, role, 'name', states, value, text
  reader.py press APP ROLE NAME           does the node's first action (a click)
  reader.py focus APP ROLE NAME           asks the node to take the focus
  reader.py set APP ROLE NAME VALUE       sets the node's value
  reader.py wait APP ROLE NAME PATTERN    waits until the node's text or state line
                                          matches the regular expression
  reader.py announced APP PATTERN         waits until the announcements match
"""

import re
import sys
import time

import pyatspi

TIMEOUT = 20.0


def find_app(name):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    sys.exit(f"no application named {name!r} on the accessibility bus")


STATE_NAMES = [
    (pyatspi.STATE_ENABLED, "enabled"),
    (pyatspi.STATE_SHOWING, "showing"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_PRESSED, "pressed"),
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_SELECTED, "selected"),
    (pyatspi.STATE_EDITABLE, "editable"),
    (pyatspi.STATE_EXPANDED, "expanded"),
]


def describe(node):
    states = node.getState()
    line = f"{node.getRoleName()} '{node.name}'"
    line += " [" + " ".join(name for state, name in STATE_NAMES if states.contains(state)) + "]"
    try:
        value = node.queryValue()
        line += f" value={value.currentValue:g} min={value.minimumValue:g} max={value.maximumValue:g}"
    except NotImplementedError:
        pass
    try:
        text = node.queryText()
        content = text.getText(0, -1).replace("\n", " | ")
        line += f" text='{content}' caret={text.caretOffset}"
    except NotImplementedError:
        pass
    return line


def walk(node, depth=0):
    yield depth, node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def find(app, role, name):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        for _, node in walk(app):
            if node.getRoleName() == role and node.name == name:
                return node
        time.sleep(0.1)
    sys.exit(f"no {role} named {name!r} in {app.name!r}")


def wait_for(read, pattern, what):
    deadline = time.monotonic() + TIMEOUT
    seen = None
    while time.monotonic() < deadline:
        seen = read()
        if re.search(pattern, seen):
            print(seen)
            return
        time.sleep(0.1)
    sys.exit(f"{what} never matched {pattern!r}; last read: {seen!r}")


def main(argv):
    command, app = argv[1], find_app(argv[2])
    if command == "tree":
        for depth, node in walk(app):
            print("  " * depth + describe(node))
    elif command == "press":
        node = find(app, argv[3], argv[4])
        action = node.queryAction()
        if not action.doAction(0):
            sys.exit(f"the {argv[3]} {argv[4]!r} refused its action")
        print(f"pressed: {describe(node)}")
    elif command == "focus":
        node = find(app, argv[3], argv[4])
        node.queryComponent().grabFocus()
        print(f"focus asked: {describe(node)}")
    elif command == "set":
        node = find(app, argv[3], argv[4])
        node.queryValue().currentValue = float(argv[5])
        print(f"set: {describe(node)}")
    elif command == "wait":
        node = find(app, argv[3], argv[4])
        wait_for(lambda: describe(node), argv[5], f"the {argv[3]} {argv[4]!r}")
    elif command == "announced":
        def announcements():
            for _, node in walk(app):
                if node.getRoleName() == "notification":
                    return node.queryText().getText(0, -1).replace("\n", " | ")
            return ""

        wait_for(announcements, argv[3], "the announcements")
    else:
        sys.exit(f"unknown command {command!r}")


if __name__ == "__main__":
    main(sys.argv)
