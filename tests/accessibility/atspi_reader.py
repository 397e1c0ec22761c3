#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A screen reader's view of the running panel, for the accessibility tests: reads the program's accessible tree
# over AT-SPI, as Orca does, and acts on one of its elements. The session bus and the accessibility bus are the
# test's own (DBUS_SESSION_BUS_ADDRESS).
#   atspi_reader.py tree            every element under the program's window, one JSON object a line
#   atspi_reader.py act NAME ACTION the named element's action (as AT-SPI names it, e.g. Press or Toggle)
# Exits 3 when the program does not show on the bus within the bound, 4 when no element or action has that name.
import json
import sys
import time

import pyatspi

PROGRAM = "padsampler"
SHOWS_WITHIN_S = 20


def program():
    deadline = time.monotonic() + SHOWS_WITHIN_S
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            # The program registers with the bus before its window has children: wait for those too.
            if app is not None and app.name == PROGRAM and app.childCount > 0 and app.getChildAtIndex(0).childCount:
                return app
        time.sleep(0.1)
    sys.exit(3)


def elements(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))


def describe(node):
    try:
        action = node.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        actions = []
    return {
        "name": node.name,
        "role": node.getRoleName(),
        "description": node.description,
        "states": sorted(pyatspi.stateToString(s) for s in node.getState().getStates()),
        "actions": actions,
    }


def main(arguments):
    app = program()
    if arguments[0] == "tree":
        for node in elements(app):
            if node is not app:
                print(json.dumps(describe(node)))
        return 0
    if arguments[0] == "act":
        name, wanted = arguments[1], arguments[2]
        for node in elements(app):
            if node.name == name:
                action = node.queryAction()
                for i in range(action.nActions):
                    if action.getName(i) == wanted:
                        return 0 if action.doAction(i) else 5
        return 4
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
