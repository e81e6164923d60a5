#!/usr/bin/env python3
"""Writes the sample files in this folder: DOS art in code page 437, ANSI art in colour and
two texts in other charsets. All art and text here are made for Vellumo; the group names are invented.

Run by hand after changing it: python3 samples/make-samples.py
"""

import pathlib
import re
import unicodedata

HERE = pathlib.Path(__file__).resolve().parent

# Code page 437 shows pictures for the control bytes; Python's codec maps those bytes to the
# controls themselves, so the pictures are encoded here. TAB, LF, CR, SUB (the old end-of-file
# mark) and ESC are left out: they would break lines or stop older tools.
DOS_GLYPHS = {
    "☺": 0x01, "☻": 0x02, "♥": 0x03, "♦": 0x04, "♣": 0x05, "♠": 0x06, "•": 0x07,
    "◘": 0x08, "♂": 0x0B, "♀": 0x0C, "♫": 0x0E, "☼": 0x0F, "►": 0x10, "◄": 0x11,
    "↕": 0x12, "‼": 0x13, "¶": 0x14, "§": 0x15, "▬": 0x16, "↨": 0x17, "↑": 0x18,
    "↓": 0x19, "∟": 0x1C, "↔": 0x1D, "▲": 0x1E, "▼": 0x1F, "⌂": 0x7F,
}


def cp437(text: str) -> bytes:
    out = bytearray()
    for ch in text:
        out += bytes([DOS_GLYPHS[ch]]) if ch in DOS_GLYPHS else ch.encode("cp437")
    return bytes(out)


def write(name: str, lines: list[str], encode, max_columns: int, max_lines: int = 10**6):
    assert len(lines) <= max_lines, f"{name}: {len(lines)} lines"
    for line in lines:
        assert len(line) <= max_columns, f"{name}: {len(line)} columns: {line!r}"
        assert line == line.rstrip(), f"{name}: trailing blanks: {line!r}"
    data = b"".join(encode(line) + b"\r\n" for line in lines)
    (HERE / name).write_bytes(data)
    print(f"{name}: {len(lines)} lines, {len(data)} bytes")


# --- Block letters --------------------------------------------------------------------------

# 7 × 8 pixel letters; two pixel rows make one text row of half blocks.
LETTERS = {
    "V": ["##...##", "##...##", "##...##", "##...##", ".##.##.", ".##.##.", "..###..", "...#..."],
    "E": ["#######", "#######", "##.....", "######.", "######.", "##.....", "#######", "#######"],
    "L": ["##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######", "#######"],
    "U": ["##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."],
    "M": ["##...##", "###.###", "#######", "##.#.##", "##...##", "##...##", "##...##", "##...##"],
    "O": [".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."],
    "D": ["######.", "#######", "##...##", "##...##", "##...##", "##...##", "#######", "######."],
    "I": ["######", "######", "..##..", "..##..", "..##..", "..##..", "######", "######"],
    "Z": ["#######", "#######", "....##.", "...##..", "..##...", ".##....", "#######", "#######"],
    "A": [".#####.", "#######", "##...##", "#######", "#######", "##...##", "##...##", "##...##"],
    "S": [".######", "#######", "##.....", "######.", ".######", ".....##", "#######", "######."],
    "C": [".######", "#######", "##.....", "##.....", "##.....", "##.....", "#######", ".######"],
    " ": ["...", "...", "...", "...", "...", "...", "...", "..."],
}


def block_word(word: str, shadow: str = "░") -> list[str]:
    """The word in half-block letters two columns apart, a shade to the right of each stroke."""
    pixels = ["" for _ in range(8)]
    for i, letter in enumerate(word):
        for row in range(8):
            pixels[row] += (".." if i else "") + LETTERS[letter][row]
    rows = []
    for top, bottom in zip(pixels[0::2], pixels[1::2]):
        cells = []
        for t, b in zip(top, bottom):
            cells.append({("#", "#"): "█", ("#", "."): "▀", (".", "#"): "▄"}.get((t, b), " "))
        rows.append(cells)
    for cells in rows:
        for x in range(len(cells) - 1, 0, -1):
            if cells[x] == " " and cells[x - 1] in "█▀▄":
                cells[x] = shadow
    return ["".join(cells) for cells in rows]


def centred(text: str, width: int) -> str:
    pad = (width - len(text)) // 2
    return (" " * pad + text).rstrip()


# --- vellumo.nfo: release notes -------------------------------------------------------------

W = 76  # the box, outer edges included


def boxed(text: str = "") -> str:
    return "║ " + text.ljust(W - 4) + " ║"


def nfo() -> list[str]:
    logo = block_word("VELLUMO")
    lines = [
        "",
        centred("▄" * 68, W),
        centred("▀" * 68, W),
        *(centred(row, W) for row in logo),
        centred("▄" * 68, W),
        centred("▀" * 68, W),
        centred(" ".join(["░▒▓█▌", "☺ Vellumo sample release notes ☺", "▐█▓▒░"]), W),
        "",
        "╔" + "═" * (W - 2) + "╗",
        boxed(centred("♦  B R I S V E L   p r e s e n t s  ♦", W - 4)),
        "╠" + "═" * (W - 2) + "╣",
        boxed(),
        boxed("  Title ........: Vellumo v1.2 Final"),
        boxed("  Made by ......: Brisvel, for the Vellumo team"),
        boxed("  Kind .........: viewer for .nfo, .diz and .asc art"),
        boxed("  Released .....: 12.12.2026"),
        boxed("  Size .........: one window, one menu, sixteen charsets"),
        boxed(),
        "╟" + "─" * (W - 2) + "╢",
        boxed("► What it does"),
        boxed(),
        boxed("  Shows a file's bytes unchanged in a fixed-pitch font, light on dark,"),
        boxed("  decoded with one of sixteen Windows charsets. Code page 437 is the"),
        boxed("  default, so line art and blocks show as they were drawn:"),
        boxed(),
        boxed("      ┌──────┬──────┐   ╔══════╦══════╗   ╓──────╥──────╖   ░░ ▒▒ ▓▓ ██"),
        boxed("      │ one  │ line │   ║ two  ║ line ║   ║ mix  ║ ed   ║   ▀▀ ▄▄ ▌▌ ▐▐"),
        boxed("      ├──────┼──────┤   ╠══════╬══════╣   ╟──────╫──────╢   ■ ▲ ▼ ► ◄"),
        boxed("      │  ☺   │  ☻   │   ║  ♥   ║  ♦   ║   ║  ♣   ║  ♠   ║   • ◘ ☼ ♂ ♀"),
        boxed("      └──────┴──────┘   ╚══════╩══════╝   ╙──────╨──────╜   ↑ ↓ ↕ ↔ ‼"),
        boxed(),
        "╟" + "─" * (W - 2) + "╢",
        boxed("► Charsets, switched without reloading"),
        boxed(),
        boxed("      ╒═══════════════╤═══════════╤════════╕"),
        boxed("      │ Charset       │ Code page │ Number │"),
        boxed("      ╞═══════════════╪═══════════╪════════╡"),
        boxed("      │ OEM (DOS)     │       437 │    255 │   ◄ the default"),
        boxed("      │ ANSI          │      1252 │      0 │"),
        boxed("      │ Russian       │      1251 │    204 │"),
        boxed("      │ Greek         │      1253 │    161 │"),
        boxed("      │ Shift JIS     │       932 │    128 │"),
        boxed("      │ ... and eleven more                │"),
        boxed("      ╘════════════════════════════════════╛"),
        boxed(),
        "╟" + "─" * (W - 2) + "╢",
        boxed("► Keys"),
        boxed(),
        boxed("  ↑ ↓ .......: one line          PgUp PgDn ..: one page"),
        boxed("  Wheel .....: three lines       Esc ........: close"),
        boxed("  Double click the text to open another file."),
        boxed(),
        "╟" + "─" * (W - 2) + "╢",
        boxed("► Greetings (all invented, any likeness is chance)"),
        boxed(),
        boxed("  ♥ Nullbyte Nomads   ♥ Quiet Modem Club   ♥ Halfblock Harbour"),
        boxed("  ♥ Copper Kettle Crew   ♥ The Scanline Society   ♥ Tilde & Caret"),
        boxed(),
        "╚" + "═" * (W - 2) + "╝",
        centred("▓▒░  ¶ your files are read, never written ¶  ░▒▓", W),
        "",
    ]
    return lines


# --- vellumo.diz: a FILE_ID.DIZ --------------------------------------------------------------

def diz() -> list[str]:
    # The old upload rule: at most 45 columns and 10 lines.
    width = 43

    def row(text: str) -> str:
        return "█ " + text.ljust(width - 4) + " █"

    return [
        "▄" * width,
        row("░▒▓ VELLUMO v1.2 FINAL ▓▒░  (c) Brisvel"),
        "█" + "▀" * (width - 2) + "█",
        row("► Viewer for .NFO .DIZ and .ASC art"),
        row("► 16 charsets, CP437 by default"),
        row("► Switch charsets without reloading"),
        row("► Never writes to the files it shows"),
        "█" + "▄" * (width - 2) + "█",
        centred("☺ Disk 1 of 1 ☺  ─ Sample only ─", width),
    ]


# --- vellumo.asc: a block-art banner ---------------------------------------------------------

def asc() -> list[str]:
    top = block_word("VELLUMO", "▒")
    bottom = block_word("ASCII", "▒")
    width = max(len(row) for row in top) + 4
    frame_top = "▄" * width
    frame_bottom = "▀" * width
    blank = "  ▌" + " " * (width - 2) + "▐"
    lines = ["", "  " + frame_top, blank]
    lines += ["  ▌ " + row.ljust(width - 4) + " ▐" for row in top]
    lines += [blank]
    lines += ["  ▌ " + centred(row, width - 4).ljust(width - 4) + " ▐" for row in bottom]
    lines += [blank, "  " + frame_bottom]
    lines += ["", "  " + centred("░░▒▒▓▓██  ☼ block art banner for Vellumo ☼  ██▓▓▒▒░░", width)]
    lines += [""]
    return [line.rstrip() for line in lines]


# --- Texts in other charsets -----------------------------------------------------------------

def cyrillic() -> list[str]:
    # Windows-1251 has no box drawing, so the frame is plain ASCII.
    return [
        "+==============================================+",
        "|  Vellumo — пример текста в кодировке 1251    |",
        "+==============================================+",
        "",
        "Этот файл записан в кодировке Windows-1251.",
        "В меню «Charset» выберите «Russian», и буквы",
        "встанут на свои места; в кодировке OEM (DOS)",
        "те же байты покажут совсем другие знаки.",
        "",
        "Съешь же ещё этих мягких французских булок,",
        "да выпей чаю.",
        "",
        "Цифры: 0123456789; знаки: № « » — …",
    ]


def columns(line: str) -> int:
    """Columns a line takes on a character grid: two for wide and full-width characters."""
    return sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in line)


def japanese() -> list[str]:
    # The frame is drawn in full-width forms, two columns and two bytes each like the text it
    # holds, so it stays square on any grid.
    inner = [
        "　Ｖｅｌｌｕｍｏ　見本テキスト",
        "",
        "　このファイルはシフトＪＩＳで",
        "　書かれています。メニューの",
        "　「Ｃｈａｒｓｅｔ」で「Ｓｈｉｆｔ",
        "　ＪＩＳ」を選ぶと正しく読めます。",
    ]
    width = max(columns(text) for text in inner) + 2
    rule = "＋" + "＝" * (width // 2) + "＋"
    framed = [rule]
    for text in inner:
        framed.append("｜" + text + "　" * ((width - columns(text)) // 2) + "｜")
        if not text:
            framed[-1] = rule
    framed.append(rule)
    assert len({columns(line) for line in framed}) == 1, "the frame is not square"
    return framed + [
        "",
        "いろはにほへと　ちりぬるを　わかよたれそ　つねならむ",
        "半角カナも混ぜます：ｱｲｳｴｵ ｶｷｸｹｺ",
    ]


# --- vellumo.ans: ANSI art in colour --------------------------------------------------------

ESC = "\x1b["
ANSI_COLUMNS = 80


def sgr(*codes: int) -> str:
    return ESC + ";".join(str(code) for code in codes) + "m"


def painted(cells: str, look) -> str:
    """A row of cells, each drawn in the SGR codes look(x, ch) gives, the codes written only
    where they change."""
    out, last = "", None
    for x, ch in enumerate(cells):
        codes = look(x, ch)
        if codes != last:
            out += sgr(0, *codes)
            last = codes
        out += ch
    return out


def visible_width(row: str) -> int:
    return len(re.sub(r"\x1b\[[0-9;]*m", "", row))


def sauce_record(text_size: int, rows: int) -> bytes:
    """The SAUCE trailer: ANSi art, 80 columns, blinking read as bright backgrounds."""
    def field(text: str, width: int) -> bytes:
        return text.encode("cp437").ljust(width, b" ")[:width]

    record = b"SAUCE00" + field("Vellumo in colour", 35) + field("Vellumo", 20)
    record += field("Vellumo", 20) + field("20261213", 8)
    record += text_size.to_bytes(4, "little") + bytes([1, 1])
    record += ANSI_COLUMNS.to_bytes(2, "little") + rows.to_bytes(2, "little") + bytes(4)
    record += bytes([0, 1]) + b"IBM VGA".ljust(22, b"\0")
    assert len(record) == 128
    return b"\x1a" + record


def ansi() -> bytes:
    logo = [row.ljust(61) for row in block_word("VELLUMO")]
    left = (ANSI_COLUMNS - 61) // 2
    # Letters from bright white down to cyan, their shade in blue, all on a blue band.
    letter_colours = [(1, 37), (1, 36), (0, 36), (1, 34)]
    rows = [
        "",
        painted("▄" * ANSI_COLUMNS, lambda x, ch: (34,)),
    ]
    for colour, row in zip(letter_colours, logo):
        cells = " " * left + row + " " * (ANSI_COLUMNS - left - 61)
        rows.append(painted(cells, lambda x, ch, c=colour: (*c, 44) if ch in "█▀▄" else (
            (1, 30, 44) if ch == "░" else (44,))))
    rows.append(painted("▀" * ANSI_COLUMNS, lambda x, ch: (34,)))
    rows.append("")
    # The sixteen colours as backgrounds: the bright eight through blinking, as iCE art does.
    swatches = "".join(sgr(0, 40 + i) + "    " for i in range(8))
    bright = "".join(sgr(0, 5, 40 + i) + "    " for i in range(8))
    rows.append(" " * 8 + swatches + sgr(0) + "  " + sgr(1, 33) + "ANSI art, as the BBS drew it")
    rows.append(" " * 8 + bright + sgr(0) + "  " + sgr(0, 37) + "iCE colours: bright backgrounds")
    rows.append("")
    # A shaded bar across the colours, and a line in every foreground.
    shades = "░▒▓█"
    rows.append(" " * 8 + "".join(
        sgr(0, 30 + i % 8, *((1,) if i >= 8 else ())) + shades[j]
        for i in range(16) for j in range(4)))
    rows.append(" " * 8 + sgr(0, 36) + "Charsets re-read these cells; copy gives their text." + sgr(0))
    # A row of all 80 cells already took the cursor to the next row, as on the BBS's screen.
    text = "".join(row + sgr(0) + ("" if visible_width(row) == ANSI_COLUMNS else "\r\n")
                   for row in rows).encode("cp437")
    return text + sauce_record(len(text), len(rows))


def write_ansi(name: str, data: bytes) -> None:
    (HERE / name).write_bytes(data)
    print(f"{name}: {len(data)} bytes")


def main() -> None:
    write("vellumo.nfo", nfo(), cp437, 80)
    write("vellumo.diz", diz(), cp437, 45, 10)
    write("vellumo.asc", asc(), cp437, 80)
    write("cyrillic-1251.txt", cyrillic(), lambda line: line.encode("cp1251"), 80)
    write("shift-jis.txt", japanese(), lambda line: line.encode("shift_jis"), 80)
    write_ansi("vellumo.ans", ansi())


if __name__ == "__main__":
    main()
