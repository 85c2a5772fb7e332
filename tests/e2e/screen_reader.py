#!/usr/bin/python3
"""Reads the running program over AT-SPI, as a screen reader does.
reminder: the reminder window, with Ann Lee and Bob Stone due; presses Ann
Lee's "Done" button and then "Close" through the same interface.
roster: the roster window's announced current row, the focused cell and the
dates read in full, then the person dialog opened with Space and cancelled,
the current row again, and Tab into the Name field.
Prints what it heard; exits 1, saying what was missing, when a check fails.
Usage: screen_reader.py SECONDS [reminder|roster] [READY_FILE]
READY_FILE is written once the events are listened to."""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

deadline = time.monotonic() + float(sys.argv[1])
case = sys.argv[2] if len(sys.argv) > 2 else "reminder"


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
        # Events are taken in while waiting.
        pause = time.monotonic() + 0.05
        while time.monotonic() < pause:
            if not GLib.MainContext.default().iteration(False):
                time.sleep(0.005)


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


# What a screen reader is told as it happens: each object that gets the
# focus and each that shows, by role and name at that moment.
heard = []


def on_event(event):
    if event.type.startswith("object:state-changed:") and event.detail1 != 1:
        return
    try:
        heard.append((event.type, event.source.get_role_name(), event.source.get_name()))
    except GLib.Error:
        pass


listener = Atspi.EventListener.new(on_event)
for kind in ("object:state-changed:focused", "object:state-changed:showing", "object:text-caret-moved",
             "object:text-selection-changed"):
    listener.register(kind)
if len(sys.argv) > 3:
    with open(sys.argv[3], "w") as ready:
        ready.write("listening\n")


def focused_last():
    focus = [(role, name) for kind, role, name in heard if kind == "object:state-changed:focused"]
    return focus[-1] if focus else None


def announced():
    return [name for kind, role, name in heard
            if kind == "object:state-changed:showing" and role == "notification"]


def roster(app):
    wait_for("the roster window", lambda: first(app, lambda n: n.get_role_name() == "frame"))
    # By next contact: Bob Stone (due), Ann Lee, Cid.
    row = "Bob Stone, row 1 of 3"
    wait_for(f"the current row announced: {row}", lambda: row in announced() or None)
    wait_for("the current cell focused", lambda: focused_last() == ("table cell", "Bob Stone") or None)
    print(f"opened: {announced()} | focus {focused_last()}")

    table = first(app, lambda n: n.get_role_name() == "table")
    cells = [Atspi.Table.get_accessible_at(table, 0, col).get_name() for col in range(4)]
    print(f"row 1 read: {cells}")
    if cells != ["Bob Stone", "10 days", "October 5, 2026", "October 15, 2026, overdue"]:
        fail("the first row is not read in full")

    subprocess.run(["xdotool", "key", "space"], check=True)
    dialog = wait_for("the person dialog", lambda: first(
        app, lambda n: n.get_role_name() == "dialog" and showing(n)))
    date = wait_for("the date field", lambda: first(
        dialog, lambda n: n.get_role_name() == "text" and n.get_name() == "Last contact"))
    interval = first(dialog, lambda n: n.get_role_name() == "text" and "Interval" in n.get_name())
    print(f"dialog: {date.get_description()} | {interval.get_name() if interval else None}")
    if date.get_description() != "October 5, 2026; month, day and year as 12/15/2026":
        fail("the date field does not say its date in full and how to type one")
    if interval is None or interval.get_name() != "Interval in days":
        fail("the interval field does not say its unit")
    announcements = len(announced())
    press(first(dialog, lambda n: n.get_role_name() == "push button" and n.get_name() == "Cancel"))
    wait_for("the current row announced again", lambda: len(announced()) > announcements or None)
    if announced()[-1] != row:
        fail(f"after the dialog: {announced()[-1]}")
    wait_for("the current cell focused again", lambda: focused_last() == ("table cell", "Bob Stone") or None)
    print(f"after the dialog: {announced()[-1]} | focus {focused_last()}")

    # Tab into the empty Name field: its focus comes first, before its caret
    # and selection, or a screen reader takes it for focused already and is
    # silent; and once, or Orca skips the first as a duplicate.
    since = len(heard)
    subprocess.run(["xdotool", "key", "Tab"], check=True)
    wait_for("the Name field focused", lambda: focused_last() == ("text", "Name") or None)
    # Every event of that focus is in once the next control's focus is.
    subprocess.run(["xdotool", "key", "Tab"], check=True)
    wait_for("the Sort group focused", lambda: focused_last() != ("text", "Name") or None)
    about_name = [kind for kind, role, name in heard[since:] if (role, name) == ("text", "Name")]
    print(f"Name field: {about_name}")
    if about_name[0] != "object:state-changed:focused" or about_name.count(about_name[0]) != 1:
        fail("the Name field's focus was not told first and once")


def loose_labels(window):
    """The labels a screen reader reads as a dialog opens: showing, and tied
    to nothing else by a relation."""
    return [n.get_name() for n in nodes(window)
            if n.get_role_name() == "label" and showing(n) and not n.get_relation_set()]


# The long date format the program reads from its locale, without the weekday.
ANN = "Ann Lee, last contacted October 5, 2026"
BOB = "Bob Stone, last contacted October 25, 2026"


app = wait_for("the program on the accessibility bus", application)
if case == "roster":
    roster(app)
    sys.exit(0)

window = wait_for("the reminder window", lambda: first(app, lambda n: n.get_role_name() == "dialog"))
print(f"window: {window.get_role_name()} | {window.get_name()} | {window.get_description()}")
if (window.get_name(), window.get_description()) != ("Quorvane", "2 persons due"):
    fail("the reminder window does not say what it is and how many are due")

# Each entry once, in full, after the heading; the date label beside a name
# is labelled by it and so not read again.
labels = wait_for("the entries", lambda: loose_labels(window) if len(loose_labels(window)) >= 3 else None)
print(f"loose labels: {labels}")
if labels != ["Keep in touch with...", ANN, BOB]:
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
if (done.get_name(), done.get_description()) != ("Done: Ann Lee", "last contacted October 5, 2026"):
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
