"""Random ANSI art: characters of every byte value and every escape sequence Vellumo reads, with
random parameters, and a random SAUCE record (or none).

The generator follows the cursor and the pen as ECMA-48 and ANSI.SYS move and set them, so that
where the reference reads a sequence otherwise, its copy can say the same in sequences it reads
as meant (see departures.py)."""

import random

import sauce
from pair import Pair

ESC = b"\x1b"
CSI = b"\x1b["

# The VGA's sixteen colours, and the 256-colour palette's cube and greys after them.
VGA = [
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
]


def palette_rgb(index: int) -> int:
    if index < 16:
        return VGA[index]
    if index < 232:
        steps = [0, 95, 135, 175, 215, 255]
        index -= 16
        return steps[index // 36] << 16 | steps[index // 6 % 6] << 8 | steps[index % 6]
    grey = 8 + (index - 232) * 10
    return grey << 16 | grey << 8 | grey


class Pen:
    """The colours SGR sets: palette entries as ("p", index), 24-bit ones as ("rgb", value)."""

    def __init__(self) -> None:
        self.reset()
        self.ice = False

    def reset(self) -> None:
        self.fg = ("p", 7)
        self.bg = ("p", 0)
        self.bold = self.blink = self.inverse = self.conceal = False

    @staticmethod
    def rgb(color: tuple[str, int]) -> int:
        return palette_rgb(color[1]) if color[0] == "p" else color[1]

    @staticmethod
    def brightened(color: tuple[str, int]) -> tuple[str, int]:
        return ("p", color[1] + 8) if color[0] == "p" and color[1] < 8 else color

    def colors(self) -> tuple[tuple[str, int], tuple[str, int]]:
        """The foreground and background a character is drawn in, as the pen names them."""
        fg, bg = (self.bg, self.fg) if self.inverse else (self.fg, self.bg)
        if self.bold:
            fg = self.brightened(fg)
        if self.blink and self.ice:
            bg = self.brightened(bg)
        if self.conceal:
            fg = bg
        return fg, bg

    def look(self) -> tuple[int, int, bool]:
        """The colours a character is drawn in, and whether it blinks."""
        fg, bg = self.colors()
        return self.rgb(fg), self.rgb(bg), self.blink and not self.ice

    def apply(self, codes: list[int]) -> None:
        if not codes:
            self.reset()
        i = 0
        while i < len(codes):
            code = codes[i]
            if 30 <= code <= 37:
                self.fg = ("p", code - 30)
            elif 40 <= code <= 47:
                self.bg = ("p", code - 40)
            elif 90 <= code <= 97:
                self.fg = ("p", code - 90 + 8)
            elif 100 <= code <= 107:
                self.bg = ("p", code - 100 + 8)
            elif code in (38, 48):
                rest = codes[i + 1:]
                if rest[:1] == [5] and len(rest) >= 2 and rest[1] <= 255:
                    color, taken = ("p", rest[1]), 2
                elif rest[:1] == [2] and len(rest) >= 4 and max(rest[1:4]) <= 255:
                    color, taken = ("rgb", rest[1] << 16 | rest[2] << 8 | rest[3]), 4
                else:
                    break
                if code == 38:
                    self.fg = color
                else:
                    self.bg = color
                i += taken
            elif code == 0:
                self.reset()
            elif code in (1, 22):
                self.bold = code == 1
            elif code in (5, 25):
                self.blink = code == 5
            elif code in (7, 27):
                self.inverse = code == 7
            elif code in (8, 28):
                self.conceal = code == 8
            elif code == 39:
                self.fg = ("p", 7)
            elif code == 49:
                self.bg = ("p", 0)
            i += 1


class Screen:
    """Where the cursor is, as the DOS console moves it: the last column goes on at the start of
    the next row, and moves stop at the edges."""

    def __init__(self, width: int) -> None:
        self.width = width
        self.row = self.column = 0
        self.saved = (0, 0)
        self.last: int | None = None
        # The rows the art has so far, and the look the rows below them come in blank in.
        self.height = 0
        self.new_rows: tuple = (("p", 7), ("p", 0))

    def write(self, count: int) -> None:
        for _ in range(count):
            self.height = max(self.height, self.row + 1)
            self.column += 1
            if self.column == self.width:
                self.row, self.column = self.row + 1, 0

    def move(self, row: int, column: int) -> None:
        self.row = max(row, 0)
        self.column = min(max(column, 0), self.width - 1)

    def place(self) -> bytes:
        """A CUP that brings the cursor back where it is."""
        return CSI + f"{self.row + 1};{self.column + 1}H".encode()


class Generator:
    def __init__(self, rng: random.Random, width: int, ice: bool) -> None:
        self.rng = rng
        self.pair = Pair()
        self.screen = Screen(width)
        self.pen = Pen()
        self.pen.ice = ice
        # The reference takes iCE colours from the record alone.
        self.reference_ice = ice
        # The reference's pen no longer holds what ours does: its copy states every look whole.
        self.diverged = False

    def number(self, most: int) -> int:
        return self.rng.randint(0, most)

    # Characters ------------------------------------------------------------------------------
    def characters(self) -> None:
        # Every byte is a character but ESC, 0x1A (which ends the text), CR, LF and TAB.
        pool = [b for b in range(256) if b not in (0x09, 0x0A, 0x0D, 0x1A, 0x1B)]
        printable = list(range(0x20, 0x7F)) + list(range(0xB0, 0xE0))
        text = self.pair.in_screen_font(bytes(
            self.rng.choice(printable if self.rng.random() < 0.8 else pool)
            for _ in range(self.rng.randint(1, 30))))
        self.pair.both(text)
        self.screen.write(len(text))
        self.screen.last = text[-1]

    def line_break(self) -> None:
        kind = self.rng.choice(["crlf", "crlf", "lf", "cr", "tab"])
        screen = self.screen
        screen.last = None
        if kind == "crlf":
            self.pair.both(b"\r\n")
            screen.move(screen.row + 1, 0)
        elif kind == "lf":
            self.pair.both(b"\n")
            screen.move(screen.row + 1, 0)
        elif kind == "cr":
            screen.move(screen.row, 0)
            self.pair.depart("CR", b"\r", screen.place())
        else:
            stop = min((screen.column // 8 + 1) * 8, screen.width - 1)
            self.pair.depart("TAB", b"\t", forward(stop - screen.column))
            screen.move(screen.row, stop)

    # Colours ---------------------------------------------------------------------------------
    def sgr_parameters(self) -> list[int]:
        plain = [0, 1, 1, 5, 5, 7, 22, 25, 27, 39, 49, 2, 4] + list(range(30, 38)) + list(range(40, 48))
        roll = self.rng.random()
        if roll < 0.75:
            return [self.rng.choice(plain)]
        if roll < 0.85:
            return [self.rng.choice(list(range(90, 98)) + list(range(100, 108)))]
        if roll < 0.93:
            return [self.rng.choice([38, 48]), 5, self.number(255)]
        return [self.rng.choice([38, 48]), 2, self.number(255), self.number(255), self.number(255)]

    def sgr(self) -> None:
        codes: list[int] = []
        for _ in range(self.rng.randint(0, 4)):
            codes += self.sgr_parameters()
        ours = CSI + ";".join(map(str, codes)).encode() + b"m"
        self.screen.last = None
        if not codes:
            # Nothing at all is 0, and brings the two pens together again.
            self.pen.apply(codes)
            self.pair.depart("ESC[m", ours, CSI + b"0m")
            self.diverged = False
            return
        # A 0 resets both pens: what comes before it is forgotten alike.
        reset = last_reset(codes)
        departure = self.sgr_departure(codes[reset + 1:], fresh=reset >= 0)
        self.pen.apply(codes)
        departure = departure or self.look_departure()
        if reset >= 0 and departure is None and len(ours) - 3 <= LONGEST_PARAMETERS:
            self.diverged = False
            self.pair.both(ours)
            return
        if departure:
            self.diverged = True
        theirs = ours
        if len(ours) - 3 > LONGEST_PARAMETERS:
            theirs = split_sgr(codes)
            self.pair.departures["CSI of more than 13 parameter bytes"] += 1
        if self.diverged:
            self.pair.depart(departure or "look stated whole", ours, theirs + self.whole_look())
        elif theirs != ours:
            self.pair.depart("CSI of more than 13 parameter bytes", ours, theirs)
        else:
            self.pair.both(ours)

    def look_departure(self) -> str | None:
        """A look the reference draws otherwise, whatever sequences led to it."""
        if self.pen.ice and self.pen.blink and self.pen.inverse:
            return "iCE colours under SGR 7"
        if self.pen.ice != self.reference_ice:
            return "CSI ?33h and ?33l"
        return None

    def sgr_departure(self, codes: list[int], fresh: bool) -> str | None:
        """The first code of an SGR that the reference reads otherwise, by its departure's name."""
        bold = False if fresh else self.pen.bold
        blink = False if fresh else self.pen.blink
        fg_rgb = False if fresh else self.pen.fg[0] == "rgb"
        bg_rgb = False if fresh else self.pen.bg[0] == "rgb"
        for code in codes:
            if code in (38, 48):
                return "SGR 38 and 48"
            if 90 <= code <= 107 and not 98 <= code <= 99:
                return "SGR 90-97 and 100-107"
            if (code == 1 and bold) or (code == 5 and blink):
                return "a second SGR 1 or 5"
            if code == 22:
                return "SGR 22"
            if code == 25 and blink:
                return "SGR 25"
            if code in (39, 49):
                return "SGR 39 and 49"
            if (code == 1 and fg_rgb) or (code == 5 and bg_rgb) or (code == 7 and (fg_rgb or bg_rgb)):
                return "SGR 1, 5 or 7 over a 24-bit colour"
            bold = bold or code == 1
            blink = (blink or code == 5) and code != 25
            fg_rgb = fg_rgb and not 30 <= code <= 37
            bg_rgb = bg_rgb and not 40 <= code <= 47
        return None

    def whole_look(self) -> bytes:
        """The pen's look in the reference's words: a reset and both colours as 24-bit. A
        blinking cell is drawn in its colours in a picture, as one that does not blink."""
        fg, bg, _ = self.pen.look()
        return CSI + b"0m" + colours(fg, bg)

    def true_color(self) -> None:
        value = self.number(0xFFFFFF)
        foreground = self.rng.random() < 0.5
        ours = CSI + f"{int(foreground)};{value >> 16};{value >> 8 & 255};{value & 255}t".encode()
        if foreground:
            self.pen.fg = ("rgb", value)
        else:
            self.pen.bg = ("rgb", value)
        self.screen.last = None
        departure = "24-bit colour under SGR 7" if self.pen.inverse else self.look_departure()
        if departure:
            self.diverged = True
            self.pair.depart(departure, ours, ours + self.whole_look())
        elif self.diverged:
            self.pair.depart("look stated whole", ours, ours + self.whole_look())
        else:
            self.pair.both(ours)

    def ice_switch(self) -> None:
        on = self.rng.random() < 0.5
        self.pen.ice = on
        self.screen.last = None
        ours = CSI + b"?33" + (b"h" if on else b"l")
        # The reference keeps the record's: its copy states the look whole from now on.
        self.diverged = True
        self.pair.depart("CSI ?33h and ?33l", ours, self.whole_look())

    # The cursor ------------------------------------------------------------------------------
    def move(self) -> None:
        final = self.rng.choice("ABCD")
        given = self.rng.choice([None, 0, 1, self.number(12), self.number(90)])
        count = max(given or 0, 1)
        ours = CSI + (b"" if given is None else str(given).encode()) + final.encode()
        screen = self.screen
        screen.last = None
        if final == "A":
            screen.move(screen.row - min(screen.row, count), screen.column)
        elif final == "B":
            screen.move(screen.row + count, screen.column)
        elif final == "D":
            screen.move(screen.row, screen.column - min(screen.column, count))
        else:
            room = screen.width - 1 - screen.column
            screen.move(screen.row, screen.column + count)
            if count > room:
                self.pair.depart("CUF past the right edge", ours, forward(room))
                return
        self.pair.both(ours)

    def place(self) -> None:
        row = self.rng.choice([None, 0, self.number(30)])
        column = self.rng.choice([None, 0, self.number(90)])
        final = self.rng.choice("Hf").encode()
        shape = self.rng.randint(0, 2)
        text = lambda value: b"" if value is None else str(value).encode()
        if shape == 0:
            row = column = None
            ours = CSI + final
        elif shape == 1:
            column = None
            ours = CSI + text(row) + final
        else:
            ours = CSI + text(row) + b";" + text(column) + final
        self.screen.last = None
        self.screen.move(max(row or 0, 1) - 1, max(column or 0, 1) - 1)
        if row == 0 or column == 0:
            self.pair.depart("CUP 0", ours, self.screen.place())
        elif (column or 0) > self.screen.width:
            self.pair.depart("CUP past the right edge", ours, self.screen.place())
        else:
            self.pair.both(ours)

    def column_or_row(self) -> None:
        given = self.rng.choice([None, 0, self.number(90)])
        final = self.rng.choice("Gd")
        ours = CSI + (b"" if given is None else str(given).encode()) + final.encode()
        screen = self.screen
        screen.last = None
        if final == "G":
            screen.move(screen.row, max(given or 0, 1) - 1)
        else:
            screen.move(max(given or 0, 1) - 1, screen.column)
        self.pair.depart("CHA and VPA", ours, screen.place())

    def save_restore(self) -> None:
        screen = self.screen
        screen.last = None
        if self.rng.random() < 0.5:
            screen.saved = (screen.row, screen.column)
            self.pair.both(CSI + b"s")
        else:
            screen.move(*screen.saved)
            self.pair.both(CSI + b"u")

    # Erasing and repeating -------------------------------------------------------------------
    def erase_line(self) -> None:
        kind = self.rng.choice([None, 0, 1, 2])
        ours = CSI + (b"" if kind is None else str(kind).encode()) + b"K"
        screen = self.screen
        screen.last = None
        start = screen.column if kind in (None, 0) else 0
        end = screen.column + 1 if kind == 1 else screen.width
        if screen.row >= screen.height and self.pen.colors() == screen.new_rows:
            # Below the art, blanks in the look new rows come in with bring in no row.
            self.pair.depart("EL", ours, b"")
            return
        screen.height = max(screen.height, screen.row + 1)
        # Blanks in the pen's colours, never blinking, then the cursor back in its place.
        theirs = (self.blank_look() + CSI + f"{screen.row + 1};{start + 1}H".encode()
                  + b" " * (end - start) + self.restored_look() + screen.place())
        self.pair.depart("EL", ours, theirs)

    def blank_look(self) -> bytes:
        fg, bg, _ = self.pen.look()
        return CSI + b"0m" + colours(fg, bg)

    def restored_look(self) -> bytes:
        """Back to the pen as the reference had it: stated whole from now on."""
        self.diverged = True
        return self.whole_look()

    def erase_screen(self) -> None:
        kind = self.rng.choice([None, 0, 1, 2, 2])
        fg, bg, _ = self.pen.look()
        if kind == 2 and bg == 0:
            self.pair.both(CSI + b"2J")
            self.screen.move(0, 0)
            self.screen.height = 0
            self.screen.new_rows = self.pen.colors()
            self.screen.last = None
        elif kind == 2:
            # Rows that come in after it would need the colour too: left out.
            self.pair.depart("ED 2 in a background colour", b"", b"")
        else:
            self.pair.depart("ED 0 and 1", b"", b"")

    def repeat(self) -> None:
        given = self.rng.choice([None, 1, self.number(200)])
        ours = CSI + (b"" if given is None else str(given).encode()) + b"b"
        last = self.screen.last
        self.screen.last = None
        if last is None:
            self.pair.depart("REP", ours, b"")
            return
        count = max(given or 0, 1)
        self.pair.depart("REP", ours, bytes([last]) * count)
        self.screen.write(count)
        # What REP drew is the character before the next one.
        self.screen.last = last

    OPERATIONS = [
        ("characters", 30), ("line_break", 12), ("sgr", 14), ("move", 6), ("place", 3),
        ("column_or_row", 2), ("erase_line", 2), ("erase_screen", 1), ("repeat", 2),
        ("save_restore", 2), ("true_color", 1), ("ice_switch", 1),
    ]

    def run(self, operations: int) -> Pair:
        names = [name for name, _ in self.OPERATIONS]
        weights = [weight for _, weight in self.OPERATIONS]
        if self.rng.random() < 0.3:
            self.pair.both(CSI + b"2J")
        # The reference refuses a file that draws nothing.
        self.characters()
        self.pair.end_step()
        for _ in range(operations):
            getattr(self, self.rng.choices(names, weights)[0])()
            self.pair.end_step()
        return self.pair


# The reference reads no sequence whose parameters take more bytes than this.
LONGEST_PARAMETERS = 13


def split_sgr(codes: list[int]) -> bytes:
    """The same codes in SGR sequences short enough for the reference."""
    pieces: list[list[str]] = [[]]
    for code in map(str, codes):
        if len(";".join(pieces[-1] + [code])) > LONGEST_PARAMETERS:
            pieces.append([])
        pieces[-1].append(code)
    return b"".join(CSI + ";".join(piece).encode() + b"m" for piece in pieces)


def last_reset(codes: list[int]) -> int:
    """Where the last SGR 0 of a sequence is, the parameters of 38 and 48 aside; -1 for none."""
    last, i = -1, 0
    while i < len(codes):
        if codes[i] in (38, 48):
            kind = codes[i + 1] if i + 1 < len(codes) else None
            i += 3 if kind == 5 else 5 if kind == 2 else len(codes)
            continue
        if codes[i] == 0:
            last = i
        i += 1
    return last


def colours(fg: int, bg: int) -> bytes:
    """Both colours as 24-bit, but black, which the reference takes for no colour: black comes
    first as a palette colour, since a palette colour drops the 24-bit ones set before it."""
    black = (CSI + b"30m" if fg == 0 else b"") + (CSI + b"40m" if bg == 0 else b"")
    rgb = b"".join(CSI + f"{which};{value >> 16};{value >> 8 & 255};{value & 255}t".encode()
                   for which, value in ((1, fg), (0, bg)) if value != 0)
    return black + rgb


def forward(count: int) -> bytes:
    return CSI + str(count).encode() + b"C" if count > 0 else b""


def generate(rng: random.Random) -> tuple[Pair, str]:
    """A stream with its SAUCE trailer (or none), and the file's extension."""
    record = rng.random() < 0.7
    columns = rng.choice([80, 80, 80, 40, 132, 160]) if record else 80
    flags = sauce.random_flags(rng) if record else 0
    pair = Generator(rng, columns, bool(flags & 1)).run(rng.randint(0, 300))
    if record:
        font = sauce.choose_font(rng, pair)
        sauce.add(pair, 1, 1, (columns, rng.randint(0, 60), 0, 0), flags, font)
    return pair, "ans"
