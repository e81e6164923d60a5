#pragma once

#include "core/ansi/AnsiColor.h"

namespace vellumo {

// How one cell is drawn, with bold, inverse, conceal and iCE colors already applied: the
// renderer paints the background and draws the character in the foreground color. `blink` is
// kept for cells that asked to blink while iCE colors were off; it is drawn steady.
struct AnsiLook {
    AnsiColor foreground = kDefaultAnsiForeground;
    AnsiColor background = kDefaultAnsiBackground;
    bool blink = false;
    // The cell's glyph is from the second 256 of a font of 512 (XBin's 512-glyph mode, where
    // the foreground's bright bit picks the font instead of the colour).
    bool secondFont = false;

    friend bool operator==(const AnsiLook&, const AnsiLook&) = default;
};

} // namespace vellumo
