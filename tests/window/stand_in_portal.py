#!/usr/bin/python3
"""A stand-in for the XDG desktop portal's settings on the session bus: owns
org.freedesktop.portal.Desktop and answers org.freedesktop.portal.Settings at
/org/freedesktop/portal/desktop as a desktop portal does, from settings the
test sets. Prints "ready" once it owns the name, and "read <key>" for every
setting a program asks for.

    stand_in_portal.py [--version 1|2] [--silent] [NAMESPACE KEY TYPE VALUE]...

--version 1 offers only Read (whose value comes wrapped in two variants) and
no ReadOne, as portals before version 2 do; --silent never answers a read.
Settings are given as a namespace, a key, a GVariant type string and the
value in GVariant text form: org.freedesktop.appearance color-scheme u 1.

The test changes a setting through the stand-in's own method, which emits
SettingChanged as the portal does:

    dbus-send --session --dest=org.freedesktop.portal.Desktop \\
        /org/freedesktop/portal/desktop org.rgui.StandIn.Change \\
        string:NAMESPACE string:KEY variant:uint32:1
"""

import argparse
import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"

INTERFACES = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{sa{sv}}" name="value" direction="out"/>
    </method>
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    %s
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.rgui.StandIn">
    <method name="Change">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="in"/>
    </method>
  </interface>
</node>
"""

READ_ONE = """
    <method name="ReadOne">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
"""


def say(text):
    print(text, flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", type=int, choices=(1, 2), default=2)
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("settings", nargs="*")
    options = parser.parse_args()
    if len(options.settings) % 4 != 0:
        parser.error("settings come as NAMESPACE KEY TYPE VALUE")
    settings = {}
    for i in range(0, len(options.settings), 4):
        space, key, kind, text = options.settings[i:i + 4]
        settings[(space, key)] = GLib.Variant.parse(GLib.VariantType(kind), text, None, None)

    info = Gio.DBusNodeInfo.new_for_xml(INTERFACES % (READ_ONE if options.version >= 2 else ""))
    loop = GLib.MainLoop()
    held = []  # reads a silent portal never answers

    def not_found(invocation, space, key):
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound",
                                     f"Requested setting {space}.{key} not found")

    def method_call(connection, sender, path, interface, method, parameters, invocation):
        if interface == "org.rgui.StandIn" and method == "Change":
            space, key, value = parameters.unpack()
            variant = parameters.get_child_value(2).get_variant()
            settings[(space, key)] = variant
            connection.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                                   GLib.Variant("(ssv)", (space, key, variant)))
            invocation.return_value(None)
            return
        if method in ("Read", "ReadOne"):
            space, key = parameters.unpack()
            say(f"read {key}")
            if options.silent:
                held.append(invocation)
                return
            value = settings.get((space, key))
            if value is None:
                not_found(invocation, space, key)
            elif method == "Read":
                # As portals have always answered Read: the value in a
                # variant, in the reply's variant.
                invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value),)))
            else:
                invocation.return_value(GLib.Variant("(v)", (value,)))
            return
        if method == "ReadAll":
            (spaces,) = parameters.unpack()
            found = {}
            for (space, key), value in settings.items():
                if not spaces or space in spaces:
                    found.setdefault(space, {})[key] = value
            invocation.return_value(GLib.Variant("(a{sa{sv}})", (found,)))
            return
        invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def get_property(connection, sender, path, interface, name):
        return GLib.Variant("u", options.version) if name == "version" else None

    def bus_acquired(connection, name):
        for interface in info.interfaces:
            connection.register_object(PATH, interface, method_call, get_property, None)

    def name_acquired(connection, name):
        say("ready")

    def name_lost(connection, name):
        say("name lost")
        loop.quit()

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, bus_acquired, name_acquired, name_lost)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, lambda: loop.quit() or False)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
