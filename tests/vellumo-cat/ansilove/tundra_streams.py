"""Random TundraDraw art: characters, places, and 24-bit foreground, background and both."""

import random
import struct

import sauce
from pair import Pair

COMMANDS = (1, 2, 4, 6)
WIDTH = 80


class Cursor:
    """Where TundraDraw draws next: the last column goes on at the start of the next row, and a
    place past the last column loses what is drawn there until the next place."""

    def __init__(self) -> None:
        self.row = self.column = 0
        self.rows = 0

    def draw(self, count: int) -> None:
        for _ in range(count):
            if self.column >= WIDTH:
                return
            self.rows = max(self.rows, self.row + 1)
            self.column += 1
            if self.column == WIDTH:
                self.row, self.column = self.row + 1, 0


def place(row: int, column: int) -> bytes:
    return b"\x01" + struct.pack(">II", row, column)


def colour(rng: random.Random, pair: Pair, cursor: Cursor, command: int) -> bytes:
    colours = [rng.randrange(1 << 24) for _ in range(2 if command == 6 else 1)]
    character = pair.in_screen_font(bytes([rng.randrange(256)]))[0]
    if character in COMMANDS:
        pair.departures["a TundraDraw command byte as a colour command's character"] += 1
        character = 0x20
    cursor.draw(1)
    return bytes([command, character]) + b"".join(struct.pack(">I", c) for c in colours)


def generate(rng: random.Random) -> tuple[Pair, str]:
    pair = Pair()
    cursor = Cursor()
    pair.both(b"\x18TUNDRA24")
    # The reference starts in black on black: both copies begin with colours of their own.
    pair.departures["TundraDraw's colours before the first"] += 1
    pair.both(colour(rng, pair, cursor, 6))
    for _ in range(rng.randint(0, 200)):
        roll = rng.random()
        if roll < 0.5:
            text = pair.in_screen_font(bytes(
                rng.choice([b for b in range(256) if b not in COMMANDS])
                for _ in range(rng.randint(1, 40))))
            pair.both(text)
            cursor.draw(len(text))
        elif roll < 0.6:
            row, column = rng.randint(0, 40), rng.randint(0, 79)
            if rng.random() < 0.05:
                # TundraDraw writes no place past its 80 columns; the reference wraps there,
                # Vellumo drops what is drawn: left out.
                pair.departures["a TundraDraw place past the last column"] += 1
            pair.both(place(row, column))
            cursor.row, cursor.column = row, min(column, WIDTH)
        else:
            pair.both(colour(rng, pair, cursor, rng.choice([2, 4, 6])))
        pair.end_step()
    # The reference's picture ends above the row the cursor is on: its copy ends below the last.
    pair.depart("TundraDraw's last row", b"", place(cursor.rows, 0))
    if rng.random() < 0.7:
        sauce.add(pair, 1, 8, (80, 0, 0, 0), 0, b"")
    return pair, "tnd"
