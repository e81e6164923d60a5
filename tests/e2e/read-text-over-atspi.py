#!/usr/bin/python3
"""Reads the viewer's text through AT-SPI, as a screen reader does: finds the application, then
its text object, then the text, the caret and the line at the caret.

Usage: read-text-over-atspi.py EXPECTED_TEXT_FILE
Exits 0 when everything read matches, 1 (with the reason) otherwise."""
import sys
import time

import pyatspi


def fail(reason):
    print("FAIL: " + reason, file=sys.stderr)
    sys.exit(1)


def find_application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.3)
    fail("no application named %r on the AT-SPI bus" % name)


def find_text_objects(node, found):
    try:
        role = node.getRole()
    except Exception:
        return
    if role == pyatspi.ROLE_TEXT:
        found.append(node)
    for child in node:
        if child is not None:
            find_text_objects(child, found)


expected = open(sys.argv[1], encoding="utf-8").read()
app = find_application("vellumo", 30)

texts = []
deadline = time.monotonic() + 20
while not texts and time.monotonic() < deadline:
    find_text_objects(app, texts)
    if not texts:
        time.sleep(0.3)
if len(texts) != 1:
    fail("expected one text object, found %d" % len(texts))
view = texts[0]

states = view.getState()
if not states.contains(pyatspi.STATE_MULTI_LINE):
    fail("the text is not multi-line")
if states.contains(pyatspi.STATE_EDITABLE):
    fail("the text says it is editable")

text = view.queryText()
whole = text.getText(0, -1)
if whole != expected:
    fail("the text read is %r, expected %r" % (whole, expected))
if text.characterCount != len(expected):
    fail("characterCount %d, expected %d" % (text.characterCount, len(expected)))
if text.caretOffset != 0:
    fail("the caret of a file just opened is at %d, not 0" % text.caretOffset)

# What a screen reader says as the caret goes down a line: the line it lands on.
second_line = expected.index("\n") + 1
if not text.setCaretOffset(second_line + 2):
    fail("the caret could not be set")
if text.caretOffset != second_line + 2:
    fail("the caret is at %d after being set to %d" % (text.caretOffset, second_line + 2))
line, start, end = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
wanted = expected.split("\n")[1] + "\n"
if line != wanted:
    fail("the line at the caret is %r, expected %r" % (line, wanted))
char = text.getText(text.caretOffset, text.caretOffset + 1)
if char != expected[second_line + 2]:
    fail("the character at the caret is %r, expected %r" % (char, expected[second_line + 2]))

print("PASS: read %d characters, the caret, and the line %r at it" % (len(whole), line))
