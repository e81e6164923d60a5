"""Random PCBoard art: characters, line breaks and the @X colour and @CLS@ codes."""

import random

import sauce
from pair import Pair

HEX = "0123456789ABCDEF"


def generate(rng: random.Random) -> tuple[Pair, str]:
    pair = Pair()
    record = rng.random() < 0.6
    flags = sauce.random_flags(rng) if record else 0
    ice = bool(flags & 1)
    background = 0
    for _ in range(rng.randint(1, 200)):
        roll = rng.random()
        if roll < 0.45 or not pair.steps:
            # No @, which the reference drops, nor ESC, CR, TAB or 0x1A (see departures.py).
            pool = [b for b in range(256) if b not in (0x09, 0x0A, 0x0D, 0x1A, 0x1B, 0x40)]
            pair.both(pair.in_screen_font(bytes(rng.choice(pool)
                                                for _ in range(rng.randint(1, 30)))))
        elif roll < 0.6:
            pair.both(rng.choice([b"\r\n", b"\n"]))
        elif roll < 0.95:
            background, foreground = rng.randrange(16), rng.randrange(16)
            if background >= 8 and not ice:
                pair.departures["PCBoard's high background nibble"] += 1
                background -= 8
            pair.both(f"@X{HEX[background]}{HEX[foreground]}".encode())
        elif background == 0:
            pair.both(b"@CLS@")
        else:
            pair.departures["ED 2 in a background colour"] += 1
        pair.end_step()
    if record:
        font = sauce.choose_font(rng, pair)
        if font == b"IBM VGA50":
            pair.depart_in_options("PCBoard's record", ["-f", "80x50"])
        if flags & 6 == 4:
            pair.depart_in_options("PCBoard's record", ["-b", "9"])
        sauce.add(pair, 1, 4, (80, 0, 0, 0), flags, font)
    return pair, "pcb"
