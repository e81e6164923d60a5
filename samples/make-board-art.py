#!/usr/bin/env python3
"""Writes the sample art in the formats bulletin boards and their editors used besides ANSI:
vellumo.tnd (TundraDraw, 24-bit colours), vellumo.pcb (PCBoard @-codes) and vellumo.avt
(Avatar AVT/0 codes), each with a SAUCE record. All of it is made for Vellumo.

Run by hand after changing it: python3 samples/make-board-art.py
"""

import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent

TITLE = "Vellumo"
BAR = 0xDB  # full block
SHADE = 0xB1  # medium shade


def sauce(text_size: int, file_type: int, rows: int) -> bytes:
    def field(text: str, width: int) -> bytes:
        return text.encode("ascii").ljust(width, b" ")

    record = (
        b"SAUCE00"
        + field(f"{TITLE} {['', '', '', '', 'PCBoard', 'Avatar', '', '', 'TundraDraw'][file_type]}", 35)
        + field("Vellumo", 20)
        + field("Vellumo samples", 20)
        + b"20261213"
        + struct.pack("<IBBHHHHBB", text_size, 1, file_type, 80, rows, 0, 0, 0, 0)
        + field("IBM VGA", 22)
    )
    assert len(record) == 128
    return b"\x1a" + record


def tundra() -> bytes:
    def place(row: int, column: int) -> bytes:
        return b"\x01" + struct.pack(">II", row, column)

    def both(character: int, fg: int, bg: int) -> bytes:
        return bytes([6, character]) + struct.pack(">II", fg, bg)

    data = bytearray(b"\x18TUNDRA24")
    # A bar from red through green to blue, then the name in white on a dark blue.
    for column in range(80):
        third = column * 3 // 80
        step = (column % 27) * 255 // 26
        rgb = [(255 - step, step, 0), (0, 255 - step, step), (step, 0, 255 - step)][third]
        data += both(BAR, rgb[0] << 16 | rgb[1] << 8 | rgb[2], 0)
    data += place(2, 36) + both(ord(TITLE[0]), 0xFFFFFF, 0x102040) + TITLE[1:].encode()
    data += place(4, 0) + b"\x02" + bytes([SHADE]) + struct.pack(">I", 0x808080) + bytes([SHADE]) * 79
    return bytes(data)


def pcboard() -> bytes:
    text = "@CLS@"
    # The sixteen foregrounds, five cells each, filling the row.
    text += "".join(f"@X0{c:X}" + "\xdb" * 5 for c in range(16)) + "\r\n"
    text += f"@X1F@POS:37@{TITLE}@X07\r\n\r\n"
    text += "@X4E Caller @USER@, your colours are @X0Eyellow@X07 and @X0Cred@X07.\r\n"
    return text.encode("latin-1")


def avatar() -> bytes:
    def attribute(value: int) -> bytes:
        return b"\x16\x01" + bytes([value])

    def repeat(character: int, count: int) -> bytes:
        return b"\x19" + bytes([character, count])

    data = bytearray(b"\x0c")
    for colour in range(1, 16):
        data += attribute(colour) + repeat(BAR, 5)
    data += attribute(0x07) + b"\r\n"
    data += b"\x16\x08\x03\x25" + attribute(0x1F) + TITLE.encode() + attribute(0x07)
    data += b"\x16\x08\x05\x01" + attribute(0x03) + repeat(SHADE, 80)
    data += b"\x16\x08\x06\x01" + attribute(0x9E) + b"blinking" + b"\x16\x02" + attribute(0x07) + b"\r\n"
    return bytes(data)


def main() -> None:
    for name, data, file_type, rows in (
        ("vellumo.tnd", tundra(), 8, 5),
        ("vellumo.pcb", pcboard(), 4, 5),
        ("vellumo.avt", avatar(), 5, 6),
    ):
        (HERE / name).write_bytes(data + sauce(len(data), file_type, rows))
        print(f"{name}: {len(data)} bytes of art")


if __name__ == "__main__":
    main()
