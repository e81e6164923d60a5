#!/usr/bin/env python3
"""Writes ANSI art for comparing renderers: 80 columns of code page 437 text whose every cell
shows its background at its top left pixel, in the sequences that every ANSI renderer of the
BBS days knew: SGR 0, 1, 5, 7, 22, 27, 30-37 and 40-47, cursor forward (C), save and restore
(s, u), CR LF, and lines that run past column 80 and wrap.

    make-ansi-art.py OUTPUT [--rows N] [--seed N] [--ice-record] [--steady-blink]
                     [--font NAME] [--flags N] [--every-byte] [--without-22] [--steady-bold]

The art is made from a seeded generator, so the same seed always makes the same file.
--ice-record appends a SAUCE record (ANSi, 80 columns) whose flags say that blinking means a
bright background (iCE colours). --steady-blink never asks for blinking while the pen already
blinks, nor for inverse and blinking together: two cases where renderers disagree on the colour
of the background under iCE colours.
--font appends a SAUCE record naming that font (with --flags as its flags, iCE colours added by
--ice-record). --every-byte draws with every byte 0x20-0xFE but DEL besides the letters: blocks,
shades, lines and the code page's upper half, for comparing pixels rather than backgrounds.
--without-22 never writes SGR 22 (normal intensity), which not every renderer knows.
--steady-bold never asks for bold while the pen is already bold: some renderers turn it off.
"""

import argparse
import random
import struct

WIDTH = 80
# Characters whose glyphs leave the top left pixel of their cell bare, in any font: letters,
# digits, a few marks and the blank. Blocks, shades and line characters are left out.
INK = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;-+=*#%&@$ "
ATTRIBUTES = ["0", "1", "5", "7", "22", "27"]
EVERY_BYTE = bytes(b for b in range(0x20, 0xFF) if b != 0x7F).decode("cp437")


class Pen:
    """What the SGR sequences written so far left blinking or inverse, for --steady-blink."""

    def __init__(self, steady_blink, steady_bold=False):
        self.steady_blink = steady_blink
        self.steady_bold = steady_bold
        self.blink = False
        self.inverse = False
        self.bold = False

    def allows(self, attribute):
        if self.steady_bold and attribute == "1" and self.bold:
            return False
        if not self.steady_blink:
            return True
        if attribute == "5":
            return not self.blink and not self.inverse
        if attribute == "7":
            return not self.blink
        return True

    def take(self, attribute):
        if attribute == "0":
            self.blink = self.inverse = self.bold = False
        elif attribute == "1":
            self.bold = True
        elif attribute == "22":
            self.bold = False
        elif attribute == "5":
            self.blink = True
        elif attribute == "7":
            self.inverse = True
        elif attribute == "27":
            self.inverse = False


def sgr(rng, pen):
    """One SGR sequence of one to four parameters."""
    parameters = []
    for _ in range(rng.randint(1, 4)):
        kind = rng.random()
        if kind < 0.35:
            parameters.append(str(30 + rng.randrange(8)))
        elif kind < 0.7:
            parameters.append(str(40 + rng.randrange(8)))
        else:
            attribute = rng.choice(ATTRIBUTES)
            if pen.allows(attribute):
                pen.take(attribute)
                parameters.append(attribute)
    if not parameters:
        parameters.append(str(30 + rng.randrange(8)))
    return "\x1b[" + ";".join(parameters) + "m"


def line(rng, pen):
    """The bytes of one line. Past column 80 the text goes on on the next row."""
    out = []
    length = rng.choice([rng.randint(0, 79), rng.randint(0, 79), rng.randint(81, 150)])
    # Where the cursor is, counted from the line's start (80 and on: the rows it wrapped to).
    at = 0
    saved = None
    while at < length:
        roll = rng.random()
        if roll < 0.25:
            out.append(sgr(rng, pen))
        elif roll < 0.3 and at % WIDTH < WIDTH - 10:
            # Forward within the row: never to its last column, where renderers part ways on
            # whether the cursor stays or wraps.
            step = rng.randint(1, 8)
            out.append("\x1b[%dC" % step)
            at += step
        elif roll < 0.33 and saved is None:
            out.append("\x1b[s")
            saved = at
        else:
            run = min(rng.randint(1, 12), length - at)
            out.append(text(rng, run))
            at += run
    if saved is not None and rng.random() < 0.5:
        # Back to the saved place and over a few cells; the line goes on from there.
        out.append("\x1b[u" + sgr(rng, pen) + text(rng, 3))
        at = saved + 3
    # A line that ends exactly at the end of a row has already wrapped by itself; CR LF after
    # it adds a blank row in some renderers and not in others, so no line ends there.
    if at > 0 and at % WIDTH == 0:
        out.append(text(rng, 1))
    return "".join(out)


def text(rng, count):
    return "".join(rng.choice(INK) for _ in range(count))


def sauce_record(text_size, flags, font):
    """A SAUCE trailer: the end-of-file byte, then the 128-byte record of ANSi art 80 columns
    wide with these flags and font name."""
    record = b"SAUCE00"
    record += b"Generated art".ljust(35) + b"vellumo".ljust(20) + b"".ljust(20) + b"20260101"
    record += struct.pack("<IBBHHHHBB", text_size, 1, 1, WIDTH, 0, 0, 0, 0, flags)
    record += font.encode("ascii").ljust(22, b"\0")
    assert len(record) == 128
    return b"\x1a" + record


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--rows", type=int, default=60)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--ice-record", action="store_true")
    parser.add_argument("--steady-blink", action="store_true")
    parser.add_argument("--font")
    parser.add_argument("--flags", type=int, default=0)
    parser.add_argument("--every-byte", action="store_true")
    parser.add_argument("--without-22", action="store_true")
    parser.add_argument("--steady-bold", action="store_true")
    args = parser.parse_args()
    global INK
    if args.every_byte:
        INK = EVERY_BYTE
    if args.without_22:
        ATTRIBUTES.remove("22")
    rng = random.Random(args.seed)
    pen = Pen(args.steady_blink, args.steady_bold)
    art = "\r\n".join(line(rng, pen) for _ in range(args.rows)) + "\x1b[0m"
    data = art.encode("cp437")
    if args.ice_record or args.font is not None:
        flags = args.flags | (0x01 if args.ice_record else 0)
        data += sauce_record(len(data), flags, args.font or "IBM VGA")
    with open(args.output, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
