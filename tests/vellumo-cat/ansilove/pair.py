"""A generated file as each renderer is given it: the same bytes, but where the reference is known
to read a code otherwise than the format says, in which case its copy says the same thing in
the words it reads as meant, and the departure is counted by name."""

from collections import Counter

from departures import DEPARTURES


# The characters that IBM's code-page fonts draw otherwise than the VGA's ROM font, which the
# reference carries: code page 865's A with ring and 850's cent and yen signs at 8 x 16, 865's
# ae at 8 x 8. No font in Debian has the ROM's own.
GLYPHS_DRAWN_OTHERWISE = frozenset({0x8F, 0x9B, 0x9D, 0x91})


class Pair:
    def __init__(self) -> None:
        self.ours = bytearray()
        self.theirs = bytearray()
        self.departures: Counter[str] = Counter()
        # Where each step of the generator ended in both copies, to find the first that differs.
        self.steps: list[tuple[int, int]] = []
        # Options the reference is given besides -S, where it does not read the record.
        self.reference_options: list[str] = []

    def both(self, data: bytes) -> None:
        self.ours += data
        self.theirs += data

    def depart(self, name: str, ours: bytes, theirs: bytes) -> None:
        """Writes `ours` for Vellumo and `theirs`, which means the same to the reference."""
        if name not in DEPARTURES:
            raise KeyError(f"no departure named {name!r} in the table")
        self.ours += ours
        self.theirs += theirs
        self.departures[name] += 1

    def depart_in_options(self, name: str, options: list[str]) -> None:
        """Tells the reference with its options what the record says, where it does not read it."""
        if name not in DEPARTURES:
            raise KeyError(f"no departure named {name!r} in the table")
        self.reference_options += options
        self.departures[name] += 1

    def in_screen_font(self, characters: bytes) -> bytes:
        """Characters to draw in the screen font, those it draws otherwise than the reference
        left out (made blanks)."""
        kept = bytes(0x20 if byte in GLYPHS_DRAWN_OTHERWISE else byte for byte in characters)
        if kept != characters:
            self.departures["glyphs of IBM's code-page fonts"] += sum(
                byte in GLYPHS_DRAWN_OTHERWISE for byte in characters)
        return kept

    def end_step(self) -> None:
        self.steps.append((len(self.ours), len(self.theirs)))

    def __len__(self) -> int:
        return len(self.ours)
