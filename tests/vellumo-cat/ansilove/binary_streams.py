"""Random art of the formats that hold their cells as character/attribute pairs: BinaryText,
XBin (plain and compressed, with and without its own palette and font), ArtWorx and iCE Draw,
with random lengths, fonts, palettes and SAUCE records."""

import random
import struct

import sauce
from pair import Pair


# The VGA's sixteen colours as the DAC holds them, six bits each.
VGA_SIX_BIT = bytes([0, 0, 0, 0, 0, 42, 0, 42, 0, 0, 42, 42, 42, 0, 0, 42, 0, 42, 42, 21, 0,
                     42, 42, 42, 21, 21, 21, 21, 21, 63, 21, 63, 21, 21, 63, 63, 63, 21, 21,
                     63, 21, 63, 63, 63, 21, 63, 63, 63])


def cells(rng: random.Random, count: int, pair: Pair | None = None) -> bytes:
    """Pairs at random; given the pair, their characters are drawn in the screen font."""
    data = bytearray(rng.randrange(256) for _ in range(2 * count))
    if pair is not None:
        data[0::2] = pair.in_screen_font(bytes(data[0::2]))
    return bytes(data)


def blink_on_black(pair: Pair, data: bytes, ice: bool) -> None:
    """Cells for both; without iCE colours the reference draws a blinking cell on black on dark
    grey, so its copy has those cells not blinking, which a still picture draws the same."""
    theirs = bytearray(data)
    if not ice:
        for at in range(1, len(theirs), 2):
            if theirs[at] & 0xF0 == 0x80:
                theirs[at] &= 0x0F
                pair.departures["blink on black"] += 1
    pair.ours += data
    pair.theirs += theirs


def font(rng: random.Random, glyphs: int, height: int) -> bytes:
    return bytes(rng.randrange(256) for _ in range(glyphs * height))


def six_bit_palette(rng: random.Random, colours: int) -> bytes:
    return bytes(rng.randrange(64) for _ in range(3 * colours))


def binary_text(rng: random.Random) -> tuple[Pair, str]:
    pair = Pair()
    record = rng.random() < 0.7
    half = rng.choice([80, 80, 40, 20, 66]) if record else 80
    width = 2 * half
    rows = rng.randint(1, 30)
    partial = rng.randint(0, width - 1)
    flags = sauce.random_flags(rng) if record else 0
    blink_on_black(pair, cells(rng, width * rows + partial, pair), bool(flags & 1))
    if partial:
        pair.depart("partial last row", b"", b" \x07" * (width - partial))
    pair.end_step()
    if record:
        if flags & 6 == 4:
            pair.depart_in_options("BinaryText's letter spacing and iCE colours", ["-b", "9"])
        if flags & 1:
            pair.depart_in_options("BinaryText's letter spacing and iCE colours", ["-i"])
        sauce.add(pair, 5, half, (0, 0, 0, 0), flags, sauce.choose_font(rng, pair),
                  "BinaryText's width", (width, 0, 0, 0))
    else:
        pair.reference_options += ["-c", str(width)]
    return pair, "bin"


def xbin(rng: random.Random) -> tuple[Pair, str]:
    pair = Pair()
    width = rng.choice([80, 80, 40, 132, 1, 160])
    height = rng.randint(1, 40)
    has_palette = rng.random() < 0.5
    font_height = rng.choice([16, 16, 8, 14, 12, 1, 32])
    has_font = rng.random() < 0.5
    compressed = rng.random() < 0.5
    ice = rng.random() < 0.5
    wide_font = has_font and rng.random() < 0.3
    palette = six_bit_palette(rng, 16) if has_palette else VGA_SIX_BIT
    glyphs = font(rng, 512 if wide_font else 256, font_height) if has_font else b""
    their_palette = palette
    if wide_font and not ice:
        # In 512-glyph mode the bright bit picks the second font and the colour is one of the
        # eight dark ones; the reference keeps it bright. Its copy's bright colours are the dark.
        their_palette = palette[:24] + palette[:24]
        pair.departures["XBin's 512-glyph bright foreground"] += 1

    def header(colours: bytes) -> bytes:
        with_palette = has_palette or colours != palette
        flags = with_palette | has_font << 1 | compressed << 2 | ice << 3 | wide_font << 4
        return (b"XBIN\x1a" + struct.pack("<HHBB", width, height,
                                          font_height if has_font else 16, flags)
                + (colours if with_palette else b"") + glyphs)

    pair.ours += header(palette)
    pair.theirs += header(their_palette)
    ours = [(rng.randrange(256), rng.randrange(256)) for _ in range(width * height)]
    if not has_font:
        shown = pair.in_screen_font(bytes(character for character, _ in ours))
        ours = [(character, attribute) for character, (_, attribute) in zip(shown, ours)]
    if wide_font and ice:
        # Under iCE colours the bright backgrounds need the bright entries: left out.
        ours = [(character, attribute & 0xF7) for character, attribute in ours]
        pair.departures["XBin's 512-glyph bright foreground"] += 1
    theirs = list(ours)
    if not ice:
        # The reference takes the blink bit for a bright background whatever the header says:
        # its copy's cells do not blink, which a still picture draws the same.
        for at, (character, attribute) in enumerate(theirs):
            if attribute & 0x80:
                theirs[at] = (character, attribute & 0x7F)
                pair.departures["XBin's blink bit"] += 1
    if compressed:
        runs = run_plan(rng, len(ours))
        # A run of one character or attribute is that of its first cell.
        for start, count, kind in runs:
            for at in range(start, start + count):
                for cells in (ours, theirs):
                    character = cells[start][0] if kind in (1, 3) else cells[at][0]
                    attribute = cells[start][1] if kind in (2, 3) else cells[at][1]
                    cells[at] = (character, attribute)
        pair.ours += compressed_cells(ours, runs)
        pair.theirs += compressed_cells(theirs, runs)
    else:
        pair.ours += bytes(b for cell in ours for b in cell)
        pair.theirs += bytes(b for cell in theirs for b in cell)
    pair.end_step()
    if rng.random() < 0.5:
        sauce.add(pair, 6, 0, (width, height, 0, 0), 0, b"")
    return pair, "xb"


def run_plan(rng: random.Random, total: int) -> list[tuple[int, int, int]]:
    """XBin's runs as (first cell, count, kind): pairs as they are, one character, one
    attribute, one pair; each of at most 64 cells."""
    runs = []
    start = 0
    while start < total:
        count = rng.randint(1, min(64, total - start))
        runs.append((start, count, rng.randrange(4)))
        start += count
    return runs


def compressed_cells(cells: list[tuple[int, int]], runs: list[tuple[int, int, int]]) -> bytes:
    data = bytearray()
    for start, count, kind in runs:
        data.append(kind << 6 | (count - 1))
        run = cells[start:start + count]
        if kind == 0:
            data += bytes(b for cell in run for b in cell)
        elif kind == 1:
            data.append(run[0][0])
            data += bytes(attribute for _, attribute in run)
        elif kind == 2:
            data.append(run[0][1])
            data += bytes(character for character, _ in run)
        else:
            data += bytes(run[0])
    return bytes(data)


def artworx(rng: random.Random) -> tuple[Pair, str]:
    pair = Pair()
    pair.both(b"\x01" + six_bit_palette(rng, 64) + font(rng, 256, 16))
    pair.both(cells(rng, 80 * rng.randint(1, 30)))
    pair.end_step()
    if rng.random() < 0.5:
        sauce.add(pair, 5, 40, (0, 0, 0, 0), 0, b"")
    return pair, "adf"


def ice_draw(rng: random.Random) -> tuple[Pair, str]:
    pair = Pair()
    width = 80
    if rng.random() < 0.2:
        # The reference lays out 80 columns a row whatever the window's width: left out.
        pair.departures["iCE Draw art not 80 columns wide"] += 1
    pair.both(b"\x041.4" + struct.pack("<HHHH", 0, 0, width - 1, rng.randint(0, 40)))
    total = 0
    limit = width * rng.randint(1, 30) + rng.randint(0, width - 1)
    while total < limit:
        if rng.random() < 0.2:
            count = rng.choice([rng.randint(1, 20), rng.randint(1, 255), rng.randint(256, 400)])
            count = min(count, limit - total)
            character, attribute = rng.randrange(256), rng.randrange(256)
            ours = b"\x01\x00" + struct.pack("<H", count) + bytes([character, attribute])
            if count < 256:
                pair.both(ours)
            else:
                # The reference takes the count's low byte alone: its copy has runs of 255.
                theirs = b""
                for start in range(0, count, 255):
                    part = min(255, count - start)
                    theirs += b"\x01\x00" + struct.pack("<H", part) + bytes([character, attribute])
                pair.depart("iCE Draw run of 256 or more", ours, theirs)
            total += count
        else:
            cell = bytes([rng.randrange(256), rng.randrange(256)])
            if cell == b"\x01\x00":
                continue
            if cell[0] == 1:
                # The reference takes any cell of character 1 for a run: left out.
                pair.departures["iCE Draw cell of character 1"] += 1
                continue
            pair.both(cell)
            total += 1
    if total % width:
        pair.depart("partial last row", b"", b" \x07" * (width - total % width))
    pair.both(font(rng, 256, 16) + six_bit_palette(rng, 16))
    pair.end_step()
    if rng.random() < 0.5:
        sauce.add(pair, 1, 0, (width, 0, 0, 0), 0, b"")
    return pair, "idf"
