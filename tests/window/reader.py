#!/usr/bin/python3
"""A screen reader's view of a running program, through AT-SPI (pyatspi, the
library Orca reads with). One command per call; each prints what it read and
exits non-zero, naming what it missed, when the program does not answer as
expected within the time allowed.

  reader.py tree APP                      the application's tree, one node a line:
                                          indent, role, 'name', states, description,
                                          value, text (line breaks shown as " | ")
  reader.py press APP ROLE NAME           does the node's first action (a click)
  reader.py focus APP ROLE NAME           asks the node to take the focus
  reader.py set APP ROLE NAME VALUE       sets the node's value
  reader.py wait APP ROLE NAME PATTERN    waits until the node's text or state line
                                          matches the regular expression
  reader.py announced APP PATTERN         waits until the announcements match
  reader.py flood APP ROLE NAME COUNT     does the node's action COUNT times at once;
                                          prints how many the program took
  reader.py pieces APP ROLE NAME OFFSET   the text at the offset by character, word,
                                          sentence and line: 'piece' start end, a line each
  reader.py extents APP ROLE NAME         the node's rectangle, then its text's over
                                          the whole text, over 0..2^31-1 and at offsets
  reader.py refused APP ROLE NAME         offsets and ranges out of bounds: each answer
                                          empty or failed
  reader.py malformed APP ROLE NAME       a value set with a double where a variant
                                          belongs, sent on the accessibility bus; the
                                          program must refuse it and live on
  reader.py events APP PATTERN...         listens to the application's focus and text
                                          events, one line each (type, role, 'name',
                                          details, 'text'): prints "listening" once the
                                          program can be heard, then every event, and
                                          ends when lines matched the patterns in order
"""

import re
import sys
import time

import pyatspi
from gi.repository import GLib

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
    if node.description:
        line += f" description='{node.description}'"
    try:
        value = node.queryValue()
        line += f" value={value.currentValue:g} min={value.minimumValue:g} max={value.maximumValue:g}"
    except NotImplementedError:
        pass
    try:
        text = node.queryText()
        content = text.getText(0, -1).replace("\n", " | ")
        line += f" text='{content}' caret={text.caretOffset}"
        if text.getNSelections() > 0:
            start, end = text.getSelection(0)
            line += f" selection={start}-{end}"
    except NotImplementedError:
        pass
    return line.replace("\n", " | ")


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


def accessibility_bus():
    """A connection of our own to the accessibility bus, for calls pyatspi
    cannot make."""
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)


def listen(app, patterns):
    """Prints the events of the application as they come, until lines
    matching the patterns came in order; fails at the timeout."""
    remaining = list(patterns)

    def heard(event):
        try:
            if event.host_application is None or event.host_application.name != app.name:
                return
            source = event.source
            line = f"{event.type} {source.getRoleName()} '{source.name}' {event.detail1} {event.detail2}"
            if isinstance(event.any_data, str):
                line += f" '{event.any_data}'"
        except Exception as error:  # a source gone meanwhile
            line = f"{event.type} (unreadable: {error})"
        print(line, flush=True)
        if remaining and re.search(remaining[0], line):
            remaining.pop(0)
            if not remaining:
                pyatspi.Registry.stop()

    # The program sends only the events that listeners asked the registry
    # for, told by the registry's signals: the listener is ready once the
    # registry lists it alone (a listener before it is gone, its leaving
    # told too), and the program has answered a call made after that. The
    # bus keeps each sender's order and the program reads in order, so the
    # answer comes after the registry's word.
    bus, listening = accessibility_bus(), []

    def alone_registered():
        listed = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                               "GetRegisteredEvents", None, GLib.VariantType("(a(ss))"), 0, 5000, None).unpack()[0]
        return len({name for name, _ in listed}) == 1 and len(listed) == len(types)

    def ready():
        if not alone_registered():
            return GLib.SOURCE_CONTINUE
        bus.call_sync(app.app.bus_name, app.path, "org.freedesktop.DBus.Properties", "Get",
                      GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), None, 0, 5000, None)
        listening.append(True)
        print("listening", flush=True)
        return GLib.SOURCE_REMOVE

    def give_up():
        pyatspi.Registry.stop()
        return GLib.SOURCE_REMOVE

    types = ["object:state-changed:focused", "object:text-changed", "object:text-selection-changed"]
    pyatspi.Registry.registerEventListener(heard, *types)
    GLib.timeout_add(50, ready)
    GLib.timeout_add(int(TIMEOUT * 1000), give_up)
    pyatspi.Registry.start()
    if not listening:
        sys.exit("the registry never listed this listener alone, or the program never answered")
    if remaining:
        sys.exit(f"never heard an event matching {remaining[0]!r}")


def main(argv):
    command, app = argv[1], find_app(argv[2])
    if command == "tree":
        for depth, node in walk(app):
            print("  " * depth + describe(node))
    elif command == "press":
        node = find(app, argv[3], argv[4])
        # Read first: the action may take the node away (a menu item that
        # shows another page).
        pressed = describe(node)
        action = node.queryAction()
        if not action.doAction(0):
            sys.exit(f"the {argv[3]} {argv[4]!r} refused its action")
        print(f"pressed: {pressed}")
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
    elif command == "flood":
        # All sent before the first answer, as a reader in a hurry (or
        # several at once) does.
        node = find(app, argv[3], argv[4])
        from gi.repository import GLib
        bus, loop, answers = accessibility_bus(), GLib.MainLoop(), []

        def answered(connection, result):
            try:
                answers.append(connection.call_finish(result).unpack()[0])
            except GLib.Error as error:
                answers.append(error.message)
            if len(answers) == int(argv[5]):
                loop.quit()

        for _ in range(int(argv[5])):
            bus.call(node.app.bus_name, node.path, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (0,)),
                     GLib.VariantType("(b)"), 0, 20000, None, answered)
        loop.run()
        failures = [answer for answer in answers if not isinstance(answer, bool)]
        if failures:
            sys.exit(f"actions failed: {failures[:3]}")
        print(sum(1 for answer in answers if answer))
    elif command == "pieces":
        text = find(app, argv[3], argv[4]).queryText()
        offset = int(argv[5])
        for granularity in (pyatspi.TEXT_GRANULARITY_CHAR, pyatspi.TEXT_GRANULARITY_WORD,
                            pyatspi.TEXT_GRANULARITY_SENTENCE, pyatspi.TEXT_GRANULARITY_LINE):
            piece, start, end = text.getStringAtOffset(offset, granularity)
            print(f"'{piece}' {start} {end}")
    elif command == "extents":
        node = find(app, argv[3], argv[4])
        text = node.queryText()
        whole = text.characterCount
        print("node", *node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
        print("text", *text.getRangeExtents(0, whole, pyatspi.DESKTOP_COORDS))
        print("longest", *text.getRangeExtents(0, 2**31 - 1, pyatspi.DESKTOP_COORDS))
        print("first", *text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS))
        print("beyond", *text.getCharacterExtents(2**31 - 1, pyatspi.DESKTOP_COORDS))
    elif command == "refused":
        text = find(app, argv[3], argv[4]).queryText()
        answers = [
            text.getText(-5, -10), text.getText(7, 3),
            text.getRangeExtents(5, 2, pyatspi.DESKTOP_COORDS),
            text.getRangeExtents(-3, 2, pyatspi.DESKTOP_COORDS),
            text.getCharacterExtents(-1, pyatspi.DESKTOP_COORDS),
            text.getStringAtOffset(-3, pyatspi.TEXT_GRANULARITY_WORD),
            text.getStringAtOffset(2**31 - 1, pyatspi.TEXT_GRANULARITY_CHAR),
            text.getCharacterAtOffset(-1), text.getCharacterAtOffset(2**31 - 1),
            text.getTextAtOffset(-2, pyatspi.TEXT_BOUNDARY_WORD_START),
            text.getTextBeforeOffset(2**31 - 1, pyatspi.TEXT_BOUNDARY_CHAR),
            text.getAttributeRun(-1), text.getSelection(-1),
        ]
        for answer in answers:
            print(answer)
    elif command == "malformed":
        node = find(app, argv[3], argv[4])
        from gi.repository import Gio, GLib
        bus = accessibility_bus()
        try:
            bus.call_sync(node.app.bus_name, node.path, "org.freedesktop.DBus.Properties", "Set",
                          GLib.Variant("(ssd)", ("org.a11y.atspi.Value", "CurrentValue", 5.0)),
                          None, Gio.DBusCallFlags.NONE, 5000, None)
            sys.exit("a value set with a double where a variant belongs was taken")
        except GLib.Error as error:
            print(f"refused: {error.message}")
        print(describe(find_app(argv[2])))
    elif command == "events":
        listen(app, argv[3:])
    else:
        sys.exit(f"unknown command {command!r}")


if __name__ == "__main__":
    main(sys.argv)
