"""A generated file as each renderer is given it: the same bytes, but where the reference is known
to read a code otherwise than the format says, in which case its copy says the same thing in
the words it reads as meant, and the departure is counted by name."""

from collections import Counter

from departures import DEPARTURES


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

    def end_step(self) -> None:
        self.steps.append((len(self.ours), len(self.theirs)))

    def __len__(self) -> int:
        return len(self.ours)
