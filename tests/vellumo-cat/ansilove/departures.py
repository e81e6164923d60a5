"""The reference's known departures from the formats, each with why Vellumo is right. Any
difference between the two pictures that is not one of these fails the check. The README's
table of departures lists the same names."""

DEPARTURES: dict[str, str] = {
    # ANSI
    "ESC[m": "ignores an SGR without parameters, which ECMA-48 reads as SGR 0",
    "a second SGR 1 or 5": "takes SGR 1 and 5 as switches: bold or blink already on goes off",
    "SGR 22": "ignores normal intensity, so bold stays on",
    "SGR 25": "ignores blink off, so under iCE colours the background stays bright",
    "SGR 39 and 49": "ignores the default foreground and background",
    "SGR 90-97 and 100-107": "ignores the bright colours of aixterm",
    "SGR 38 and 48": "reads the parameters of 256 and 24-bit colours as SGR codes of their own",
    "SGR 1, 5 or 7 over a 24-bit colour": "drops a 24-bit colour (CSI t) at bold, blink or inverse",
    "24-bit colour under SGR 7": "does not exchange 24-bit colours under inverse",
    "iCE colours under SGR 7": "brightens the background before exchanging the colours, where "
                               "ANSI.SYS exchanges them and the blink bit brightens the new one",
    "CSI ?33h and ?33l": "ignores switching iCE colours on and off",
    "look stated whole": "(no fault: a count) after a departure its copy states each look "
                         "whole, as a reset and two 24-bit colours, until a reset joins them",
    "CSI of more than 13 parameter bytes": "draws a longer sequence's parameters as characters",
    "CR": "ignores a carriage return that no line feed follows",
    "TAB": "moves eight columns on rather than to the next tab stop",
    "CUF past the right edge": "goes on to the next row rather than stopping at the last column",
    "CUP past the right edge": "places the cursor past the last column, where ECMA-48 stops it "
                               "there (its copy's place is the last column)",
    "CUP 0": "takes a row or column of 0 as before the first rather than as the first",
    "CHA and VPA": "ignores CSI G and CSI d",
    "EL": "ignores erasing in the line",
    "ED 0 and 1": "ignores erasing below and above (left out of the streams)",
    "ED 2 in a background colour": "clears to black, where ANSI.SYS (and PCBoard's @CLS@) "
                                   "clears in the colours set, rows to come too (left out)",
    "REP": "ignores repeating the last character",
    # The formats of cells
    "blink on black": "draws a blinking cell on black (attribute 0x8X) on dark grey where iCE "
                      "colours are off (its copy's cells do not blink: a still picture is the same)",
    # XBin
    "XBin's blink bit": "takes it for a bright background even where the header's non-blink "
                        "flag is off (its copy's cells do not blink: a still picture is the same)",
    "XBin's 512-glyph bright foreground": "keeps the colour bright where the bit picks the "
                                          "second font and the colour is one of the eight dark "
                                          "(its copy's palette has the dark ones in the bright "
                                          "places; under iCE colours left out)",
    # BinaryText
    "partial last row": "drops a last row that BinaryText or iCE Draw cells end in the middle "
                        "of (its copy is filled out with blank cells)",
    "BinaryText's width": "-S takes the width from the record's first number, where SAUCE keeps "
                          "half of it in the file type (its copy's record has both)",
    "BinaryText's letter spacing and iCE colours": "-S takes neither from a BinaryText record "
                                                   "(given to it as -b 9 and -i)",
    # iCE Draw
    "iCE Draw run of 256 or more": "takes a run's count from its low byte, where the format "
                                   "gives a 16-bit word (its copy has runs of 255)",
    "iCE Draw art not 80 columns wide": "lays the cells out 80 a row whatever width the header "
                                        "gives, and refuses one or two columns (left out)",
    "iCE Draw cell of character 1": "takes it for the start of a run whatever its attribute, "
                                    "where a run starts with the word 1 (left out)",
    # PCBoard
    "PCBoard's high background nibble": "draws it bright where no record asks for iCE colours "
                                        "(left out: such codes get a dark background)",
    "PCBoard's record": "-S takes neither the font nor the letter spacing from a PCBoard "
                        "record (given to it as -f 80x50 and -b 9)",
    # TundraDraw
    "TundraDraw's colours before the first": "draws black on black until a colour is given "
                                             "(left out: every stream starts with its colours)",
    "a TundraDraw place past the last column": "draws on at the start of the next row, where "
                                               "Vellumo drops what is drawn off the row until "
                                               "the next place (no editor writes one: left out)",
    "a TundraDraw command byte as a colour command's character": "skips it, where the colour "
        "command's character is drawn whatever its value, as a file holds a command byte as a "
        "character (left out)",
    "TundraDraw's last row": "ends the picture above the row its cursor ends on, dropping the "
                             "last row drawn unless the cursor moved below it",
    # Fonts
    "glyphs of IBM's code-page fonts": "carries the VGA ROM's A with ring, cent and yen (8 x 16) "
                                       "and ae (8 x 8); Vellumo draws IBM's code-page fonts of "
                                       "console-data, whose 865 and 850 draw them otherwise, "
                                       "and no Debian font has the ROM's (left out)",
    # SAUCE
    "IBM EGA and EGA43": "draws the EGA's faces in its 8 x 16 VGA font (left out: both get VGA)",
    "legacy aspect ratio": "-S stretches the picture, smoothed, by 1.35 whatever the cell's "
                           "width; Vellumo only when asked (--aspect), in whole pixels, by 1.2 "
                           "for 8-pixel cells (640 x 400 on a 4:3 screen) and 1.35 for 9 "
                           "(its copy's record does not ask)",
}
