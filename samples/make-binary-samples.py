#!/usr/bin/env python3
"""Writes the samples of the formats that hold screen memory rather than text: binary text
(vellumo.bin), ArtWorx (vellumo.adf) and iCE Draw (vellumo.idf). The same picture in each; the
last two bring a font and palette made here.

Run by hand after changing it: python3 samples/make-binary-samples.py
"""

import importlib.util
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
_spec = importlib.util.spec_from_file_location("make_samples", HERE / "make-samples.py")
make_samples = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(make_samples)

COLUMNS = 80


def picture() -> list[list[tuple[int, int]]]:
    """Rows of (character, attribute) cells: the word on a blue band, the sixteen backgrounds
    (the bright eight with the blink bit, as iCE art has them) and a line of text."""
    logo = [row.ljust(61) for row in make_samples.block_word("VELLUMO")]
    left = (COLUMNS - 61) // 2
    rows = [[(0xDC, 0x01)] * COLUMNS]
    for shade, row in zip((0x1F, 0x1B, 0x13, 0x19), logo):
        cells = [(0x20, 0x10)] * left
        for ch in make_samples.cp437(row):
            cells.append((ch, 0x18 if ch == 0xB0 else shade if ch != 0x20 else 0x10))
        rows.append(cells + [(0x20, 0x10)] * (COLUMNS - len(cells)))
    rows.append([(0xDF, 0x01)] * COLUMNS)
    swatches = [(0x20, background << 4) for background in range(16) for _ in range(5)]
    rows.append(swatches)
    text = make_samples.cp437("Screen memory, as the editor saved it".center(COLUMNS))
    rows.append([(ch, 0x0E) for ch in text])
    return rows


def pairs(rows) -> bytes:
    return b"".join(bytes(cell) for row in rows for cell in row)


def font() -> bytes:
    """A font of 16-row glyphs made here: the block letters doubled in height, the blocks and
    shades, and a small box for every other character."""
    glyphs = []
    for code in range(256):
        letter = bytes([code]).decode("cp437")
        if letter in make_samples.LETTERS:
            rows = [int(r.ljust(8, ".").replace("#", "1").replace(".", "0"), 2)
                    for r in make_samples.LETTERS[letter]]
            glyph = [row for row in rows for _ in range(2)]
        elif code == 0xDB:
            glyph = [0xFF] * 16
        elif code == 0xDC:
            glyph = [0] * 8 + [0xFF] * 8
        elif code == 0xDF:
            glyph = [0xFF] * 8 + [0] * 8
        elif code in (0xB0, 0xB1, 0xB2):
            glyph = [(0x88, 0xAA, 0xEE)[code - 0xB0] >> (row % 2) for row in range(16)]
        elif code == 0x20 or code == 0:
            glyph = [0] * 16
        else:
            glyph = [0, 0, 0, 0x7C, 0x44, 0x44, 0x44, 0x44, 0x44, 0x7C, 0, 0, 0, 0, 0, 0]
        glyphs.append(bytes(glyph))
    return b"".join(glyphs)


def palette16() -> list[tuple[int, int, int]]:
    """Sixteen colours in six-bit levels, a little warmer than the VGA's."""
    dark = [(0, 0, 0), (40, 4, 4), (8, 36, 8), (44, 26, 4), (6, 10, 42), (36, 8, 36),
            (6, 36, 38), (44, 42, 38)]
    bright = [(18, 16, 14), (63, 22, 16), (24, 63, 20), (63, 60, 20), (22, 28, 63),
              (63, 26, 60), (22, 63, 60), (63, 63, 58)]
    return dark + bright


def sauce(data_type: int, file_type: int, columns: int, rows: int, flags: int) -> bytes:
    def field(text: str, width: int) -> bytes:
        return text.encode("cp437").ljust(width, b" ")[:width]

    record = b"SAUCE00" + field("Vellumo in screen memory", 35) + field("Vellumo", 20)
    record += field("Vellumo", 20) + field("20261213", 8) + bytes(4)
    record += bytes([data_type, file_type]) + columns.to_bytes(2, "little")
    record += rows.to_bytes(2, "little") + bytes(4) + bytes([0, flags])
    record += b"IBM VGA".ljust(22, b"\0")
    assert len(record) == 128
    return b"\x1a" + record


def bin_file(rows) -> bytes:
    # BinaryText: the file type is the width over two, flag bit 0 asks for iCE colours. The
    # width is also in the first number, where some tools look for it.
    return pairs(rows) + sauce(5, COLUMNS // 2, COLUMNS, 0, 0x01)


def adf_file(rows) -> bytes:
    # The sixteen colours go where the EGA's palette registers pick them from the 64.
    registers = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63]
    colours = [(0, 0, 0)] * 64
    for entry, register in enumerate(registers):
        colours[register] = palette16()[entry]
    return b"\x01" + bytes(level for rgb in colours for level in rgb) + font() + pairs(rows)


def idf_file(rows) -> bytes:
    header = b"\x041.4" + (0).to_bytes(2, "little") * 2
    header += (COLUMNS - 1).to_bytes(2, "little") + (len(rows) - 1).to_bytes(2, "little")
    cells = [cell for row in rows for cell in row]
    data = bytearray()
    at = 0
    while at < len(cells):
        length = 1
        while at + length < len(cells) and cells[at + length] == cells[at] and length < 255:
            length += 1
        if length >= 4 or cells[at] == (0x01, 0x00):
            data += b"\x01\x00" + length.to_bytes(2, "little") + bytes(cells[at])
        else:
            length = 1
            data += bytes(cells[at])
        at += length
    return header + bytes(data) + font() + bytes(level for rgb in palette16() for level in rgb)


def main() -> None:
    rows = picture()
    assert all(len(row) == COLUMNS for row in rows)
    for name, data in (("vellumo.bin", bin_file(rows)), ("vellumo.adf", adf_file(rows)),
                       ("vellumo.idf", idf_file(rows))):
        (HERE / name).write_bytes(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
