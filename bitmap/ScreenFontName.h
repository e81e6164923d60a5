#pragma once

#include "core/fonts/FontFace.h"

#include <string_view>

namespace vellumo {

// The installed font that draws a SAUCE face, and where it comes from, for messages.
struct ScreenFontName {
    // The family fontconfig knows the font by, e.g. "Px IBM VGA8".
    std::string_view family;
    // The Debian package that installs it.
    std::string_view package;
};

// The installed font that draws a face where IBM's own glyphs (IbmScreenMasks.h) do not: the
// IBM PC's ROM fonts of the oldschool PC font pack (VGA 8x16, EGA 8x14, and the CGA's 8x8 for
// the 43- and 50-line modes) for the characters IBM's code-page fonts lack, or for the whole
// face when their glyph files are missing; and the Amiga's Workbench face. The VGA graphics
// mode's 8x19 font has no file of its own: the VGA text font of the pack stands in.
ScreenFontName screenFontName(FontFace face) noexcept;

} // namespace vellumo
