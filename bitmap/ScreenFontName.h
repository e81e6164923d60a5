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

// The font that stands for a face: the IBM PC's ROM fonts of the oldschool PC font pack
// (VGA 8x16, EGA 8x14, the 8x8 font of the 43- and 50-line modes, which the CGA's is), and the
// Amiga's Workbench face. The VGA graphics mode's 8x19 font has no file of its own: the VGA
// text font stands in.
ScreenFontName screenFontName(FontFace face) noexcept;

} // namespace vellumo
