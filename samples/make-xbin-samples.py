#!/usr/bin/env python3
"""Writes the XBin samples in this folder: pictures that carry their own font and palette, made
for Vellumo. vellumo.xb has a 16-row font, a palette, compressed cells and iCE colours;
vellumo-512.xb has two 8-row fonts (a bright foreground picks the second) and blinking cells.

Run by hand after changing it: python3 samples/make-xbin-samples.py
"""

import pathlib

HERE = pathlib.Path(__file__).resolve().parent

PALETTE_FLAG, FONT_FLAG, COMPRESSED_FLAG, NO_BLINK_FLAG, TWO_FONTS_FLAG = 1, 2, 4, 8, 16

# 7 x 8 letters, drawn into the glyphs of the font the picture carries.
LETTERS = {
    "V": ["##...##", "##...##", "##...##", "##...##", ".##.##.", ".##.##.", "..###..", "...#..."],
    "E": ["#######", "#######", "##.....", "######.", "######.", "##.....", "#######", "#######"],
    "L": ["##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######", "#######"],
    "U": ["##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."],
    "M": ["##...##", "###.###", "#######", "##.#.##", "##...##", "##...##", "##...##", "##...##"],
    "O": [".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."],
    "X": ["##...##", ".##.##.", "..###..", "...#...", "..###..", ".##.##.", "##...##", "##...##"],
    "B": ["######.", "##...##", "##...##", "######.", "######.", "##...##", "##...##", "######."],
    "I": ["#######", "..###..", "..###..", "..###..", "..###..", "..###..", "..###..", "#######"],
    "N": ["##...##", "###..##", "####.##", "##.####", "##..###", "##...##", "##...##", "##...##"],
}


def letter_rows(ch: str, height: int) -> list[int]:
    """A letter's rows, each pattern row repeated to fill `height` (8 or 16)."""
    rows = [int(row.replace("#", "1").replace(".", "0") + "0", 2) for row in LETTERS[ch]]
    return [rows[y * 8 // height] for y in range(height)]


def pattern_rows(glyph: int, height: int) -> list[int]:
    """A glyph that is none of the letters: shades, stripes and frames that show every row."""
    kind = glyph % 6
    rows = []
    for y in range(height):
        if kind == 0:
            rows.append(0x55 if y % 2 else 0xAA)  # a fine shade
        elif kind == 1:
            rows.append(0xFF if y < height // 2 else 0x00)  # an upper half block
        elif kind == 2:
            rows.append((0x80 >> (y % 8)) | (0x01 << (y % 8)))  # a cross of diagonals
        elif kind == 3:
            rows.append(0xFF if y in (0, height - 1) else 0x81)  # a frame
        elif kind == 4:
            rows.append((glyph * 29 + y * 7) & 0xFF)  # noise that differs for every glyph
        else:
            rows.append(0x18 if y % 4 else 0x7E)  # a ladder
    return rows


def font(height: int, glyphs: int) -> bytes:
    out = bytearray()
    for glyph in range(glyphs):
        base = glyph % 256
        ch = chr(base)
        if ch in LETTERS:
            rows = letter_rows(ch, height)
            if glyph >= 256:  # the second font's letters are outlined
                rows = [row ^ (row >> 1) for row in rows]
        elif ch == " ":
            rows = [0] * height
        else:
            rows = pattern_rows(glyph, height)
        out += bytes(rows)
    return bytes(out)


def palette() -> bytes:
    """Sixteen six-bit colours: black, a run of blues into violets, then oranges to white."""
    out = bytearray()
    for entry in range(16):
        if entry < 8:
            out += bytes([entry * 4, entry * 2, 20 + entry * 5])
        else:
            out += bytes([63, (entry - 8) * 9, (entry - 8) * 5])
    out[0:3] = bytes([0, 0, 0])
    return bytes(out)


def header(width: int, height: int, font_height: int, flags: int) -> bytes:
    return b"XBIN\x1a" + width.to_bytes(2, "little") + height.to_bytes(2, "little") + bytes(
        [font_height, flags])


def picture(width: int, height: int, title: str, second_font: bool) -> list[tuple[int, int]]:
    """The cells: a title in the middle of a gradient frame, every colour on every other."""
    cells = []
    for row in range(height):
        for column in range(width):
            if row in (0, height - 1):
                cells.append((1, (column % 16) << 4 | 15 - column % 16))
            elif row == 2 and (width - len(title)) // 2 <= column < (width + len(title)) // 2:
                ch = title[column - (width - len(title)) // 2]
                bright = 8 if second_font and column % 2 else 0
                cells.append((ord(ch), 0x10 | 7 | bright if not second_font else 0x10 | 6 | bright))
            elif row >= 4:
                glyph = 0x80 + (row * 7 + column) % 64
                cells.append((glyph, (row + column) % 16 << 4 | (column * 3 + row) % 16))
            else:
                cells.append((ord(" "), 0x10))
    return cells


def compressed(cells: list[tuple[int, int]]) -> bytes:
    """Runs of up to 64 cells, each of the kind that suits it: both the same, the character the
    same, the attribute the same, or neither."""
    out = bytearray()
    i = 0
    while i < len(cells):
        n = 1
        ch, attr = cells[i]
        while i + n < len(cells) and n < 64 and cells[i + n] == cells[i]:
            n += 1
        if n > 1:
            out += bytes([0xC0 | n - 1, ch, attr])
            i += n
            continue
        while i + n < len(cells) and n < 64 and cells[i + n][1] == attr:
            n += 1
        if n > 2:
            out += bytes([0x80 | n - 1, attr]) + bytes(c for c, _ in cells[i:i + n])
            i += n
            continue
        n = 1
        while i + n < len(cells) and n < 64 and cells[i + n][0] == ch:
            n += 1
        if n > 2:
            out += bytes([0x40 | n - 1, ch]) + bytes(a for _, a in cells[i:i + n])
            i += n
            continue
        n = 1
        while i + n < len(cells) and n < 64 and cells[i + n] != cells[i + n - 1]:
            n += 1
        out += bytes([n - 1]) + b"".join(bytes(cell) for cell in cells[i:i + n])
        i += n
    return bytes(out)


def main() -> None:
    width, height = 40, 12
    cells = picture(width, height, "VELLUMO XBIN", False)
    data = (header(width, height, 16, PALETTE_FLAG | FONT_FLAG | COMPRESSED_FLAG | NO_BLINK_FLAG)
            + palette() + font(16, 256) + compressed(cells))
    (HERE / "vellumo.xb").write_bytes(data)
    print(f"vellumo.xb: {width} x {height} cells, {len(data)} bytes")

    cells = picture(width, height, "VELLUMO XBIN", True)
    data = (header(width, height, 8, PALETTE_FLAG | FONT_FLAG | TWO_FONTS_FLAG) + palette()
            + font(8, 512) + b"".join(bytes(cell) for cell in cells))
    (HERE / "vellumo-512.xb").write_bytes(data)
    print(f"vellumo-512.xb: {width} x {height} cells, {len(data)} bytes")


if __name__ == "__main__":
    main()
