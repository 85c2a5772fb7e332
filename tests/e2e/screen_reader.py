#!/usr/bin/python3
"""Reads the running reminder window over AT-SPI, as a screen reader does,
and presses Ann Lee's "Done" button and then "Close" through the same
interface. Ann Lee and Bob Stone are due.
Prints what it heard; exits 1, saying what was missing, when a check fails.
Usage: screen_reader.py SECONDS"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

deadline = time.monotonic() + float(sys.argv[1])


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def nodes(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from nodes(child)


def wait_for(what, find):
    """Polls until find() returns something: the bus answers as it can."""
    while True:
        try:
            found = find()
        except gi.repository.GLib.Error:
            found = None
        if found is not None:
            return found
        if time.monotonic() > deadline:
            fail(f"not heard in time: {what}")
        time.sleep(0.05)


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "pelnor":
            return app
    return None


def first(app, test):
    return next((node for node in nodes(app) if test(node)), None)


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def press(node):
    node.do_action(0)  # a push button's first action presses it


def loose_labels(window):
    """The labels a screen reader reads as a dialog opens: showing, and tied
    to nothing else by a relation."""
    return [n.get_name() for n in nodes(window)
            if n.get_role_name() == "label" and showing(n) and not n.get_relation_set()]


# The program sees the C locale: its long date format.
ANN = "Ann Lee, last contacted Monday, 5 October 2026"
BOB = "Bob Stone, last contacted Sunday, 25 October 2026"


app = wait_for("the program on the accessibility bus", application)
window = wait_for("the reminder window", lambda: first(app, lambda n: n.get_role_name() == "dialog"))
print(f"window: {window.get_role_name()} | {window.get_name()} | {window.get_description()}")
if (window.get_name(), window.get_description()) != ("Quorvane", "2 persons due"):
    fail("the reminder window does not say what it is and how many are due")

# Each entry once, in full, after the heading; the date label beside a name
# is labelled by it and so not read again.
heard = wait_for("the entries", lambda: loose_labels(window) if len(loose_labels(window)) >= 3 else None)
print(f"loose labels: {heard}")
if heard != ["Keep in touch with...", ANN, BOB]:
    fail("the reminder's loose labels do not name who is due, each once")
date = first(window, lambda n: n.get_role_name() == "label" and n.get_name() == "Last contacted: 10/5/26")
if date is None:
    fail("no date label for Ann Lee")
targets = [r.get_target(i).get_name() for r in date.get_relation_set()
           if r.get_relation_type() == Atspi.RelationType.LABELLED_BY for i in range(r.get_n_targets())]
if targets != [ANN]:
    fail(f"the date label is not labelled by its name: {targets}")

done = wait_for("a Done button", lambda: first(
    app, lambda n: n.get_role_name() == "push button" and n.get_name().startswith("Done")))
print(f"button: {done.get_role_name()} | {done.get_name()} | {done.get_description()}")
if (done.get_name(), done.get_description()) != ("Done: Ann Lee", "Last contacted: 10/5/26"):
    fail("the Done button does not say whose contact it records")

press(done)
notice = wait_for("the notification of the contact", lambda: first(
    app, lambda n: n.get_role_name() == "notification" and showing(n) and n.get_name()))
print(f"notice: {notice.get_role_name()} | {notice.get_name()}")
if notice.get_name() != "Contact with Ann Lee recorded. 1 still due: Bob Stone.":
    fail("the notification does not say who was recorded and who is still due")
if loose_labels(window) != ["Keep in touch with...", "Ann Lee, contact recorded", BOB]:
    fail(f"read again, the reminder does not say the contact was recorded: {loose_labels(window)}")
if window.get_description() != "1 person due":
    fail(f"the reminder still says {window.get_description()}")

close = first(app, lambda n: n.get_role_name() == "push button" and n.get_name() == "Close")
if close is None:
    fail("no Close button")
press(close)
