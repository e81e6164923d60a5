"""SAUCE records for generated art: the fields a reader of each format looks at, at random."""

import random
import struct

# The font names the SAUCE standard gives the IBM PC's screens that both renderers draw.
IBM_FONTS = [b"IBM VGA", b"IBM VGA50", b"IBM EGA", b"IBM EGA43", b""]


def record(data_type: int, file_type: int, size: int, info: tuple[int, int, int, int],
           flags: int, font: bytes) -> bytes:
    """The 0x1A that ends the text and a record of 128 bytes, without a comment block."""
    raw = (
        b"SAUCE00"
        + b"generated".ljust(35, b" ")
        + b"vellumo".ljust(20, b" ")
        + b"tests".ljust(20, b" ")
        + b"20261214"
        + struct.pack("<IBBHHHHBB", size, data_type, file_type, *info, 0, flags)
        + font.ljust(22, b"\0")
    )
    assert len(raw) == 128
    return b"\x1a" + raw


def random_flags(rng: random.Random) -> int:
    """iCE colours, letter spacing (none, 8 or 9 pixels) and aspect (none or legacy) at random."""
    return rng.choice([0, 1]) | rng.choice([0, 2, 4]) | rng.choice([0, 8])


def choose_font(rng: random.Random, pair) -> bytes:
    """A font name at random; the reference draws the EGA's faces in its VGA font (16 pixels
    tall), so where the EGA's come up, both are given the VGA's."""
    font = rng.choice(IBM_FONTS)
    if font.startswith(b"IBM EGA"):
        pair.depart("IBM EGA and EGA43", b"", b"")
        return b"IBM VGA"
    return font


def add(pair, data_type: int, file_type: int, info: tuple[int, int, int, int], flags: int,
        font: bytes, departure: str = "", their_info: tuple[int, int, int, int] | None = None) -> None:
    """Ends the stream with its record. The reference stretches art whose record asks for the
    legacy aspect ratio under -S, and by its own ratio: its copy does not ask. Where the
    reference reads a record's numbers otherwise (`departure`), its copy has `their_info`."""
    ours = record(data_type, file_type, len(pair.ours), info, flags, font)
    their_flags = flags & ~0x18
    theirs = record(data_type, file_type, len(pair.theirs), their_info or info, their_flags, font)
    if flags & 0x18:
        pair.departures["legacy aspect ratio"] += 1
    if their_info is not None and their_info != info:
        pair.departures[departure] += 1
    if ours == theirs:
        pair.both(ours)
    else:
        pair.ours += ours
        pair.theirs += theirs
