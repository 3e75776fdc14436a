#!/usr/bin/python3
"""Prints what an AT-SPI client (a screen reader) reads from a running program.

Usage: atspi-dump.py APP [--depth N] [--listen SECONDS]

APP is the program's name as it registers on the accessibility bus ("zelki",
"deckwright"). The tree is printed as role, name, description and the states
that matter to a reader; with --listen, the events that the program sends
during that many seconds are printed as they come (drive the program
meanwhile, e.g. with xdotool).

The program must run in the same D-Bus session with Qt's accessibility on:

    dbus-run-session -- sh -c '
        export DISPLAY=:44 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
        zelki & sleep 3; scripts/atspi-dump.py zelki'

Needs the Debian packages at-spi2-core, python3-gi and gir1.2-atspi-2.0
(and dbus for dbus-run-session). They serve this check only.
"""

import argparse
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

STATES = [
    Atspi.StateType.FOCUSABLE,
    Atspi.StateType.FOCUSED,
    Atspi.StateType.ENABLED,
    Atspi.StateType.CHECKED,
]


def describe(node):
    role = node.get_role_name()
    name = node.get_name() or ""
    description = node.get_description() or ""
    states = node.get_state_set()
    marks = [s.value_nick for s in STATES if states.contains(s)]
    text = f"{role} «{name}»"
    if description:
        text += f" — {description}"
    if marks:
        text += f" [{', '.join(marks)}]"
    return text


def dump(node, depth, limit):
    print("  " * depth + describe(node))
    if depth >= limit:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            dump(child, depth + 1, limit)


def find_app(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and (app.get_name() or "").lower() == name.lower():
            return app
    return None


def listen(seconds):
    kinds = [
        "focus:",
        "object:state-changed:focused",
        "object:property-change:accessible-name",
        "object:property-change:accessible-description",
        "object:children-changed",
    ]

    def on_event(event):
        source = event.source
        who = describe(source) if source is not None else "?"
        print(f"event {event.type} detail={event.detail1} :: {who}", flush=True)

    listener = Atspi.EventListener.new(on_event)
    for kind in kinds:
        listener.register(kind)
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("app")
    parser.add_argument("--depth", type=int, default=8)
    parser.add_argument("--listen", type=float, default=0)
    args = parser.parse_args()

    app = None
    for _ in range(20):
        app = find_app(args.app)
        if app is not None:
            break
        time.sleep(0.5)
    if app is None:
        sys.exit(f"{args.app}: not on the accessibility bus")
    dump(app, 0, args.depth)
    if args.listen > 0:
        listen(args.listen)


if __name__ == "__main__":
    main()
