#pragma once

#include <string_view>

namespace vellumo {

// The bitmap faces that SAUCE records name for text-mode art: the IBM PC's screen fonts and the
// Amiga's.
enum class FontFace {
    IbmVga,    // VGA text mode, 25 lines: 8x16
    IbmVga50,  // VGA text mode, 50 lines: 8x8
    IbmVga25G, // VGA graphics mode, 640x480 in 25 lines: 8x19
    IbmEga,    // EGA text mode, 25 lines: 8x14
    IbmEga43,  // EGA text mode, 43 lines: 8x8
    AmigaTopaz1,
    AmigaTopaz1Plus,
    AmigaTopaz2,
    AmigaTopaz2Plus,
    AmigaPotNoodle,
    AmigaMicroKnight,
    AmigaMicroKnightPlus,
    AmigaMosOul,
};

// The size of a glyph's cell in pixels, as the face draws it.
struct CellSize {
    int width;
    int height;

    friend bool operator==(const CellSize&, const CellSize&) = default;
};

// The name a SAUCE record gives a face, e.g. "IBM VGA50" or "Amiga Topaz 2+".
std::string_view fontFaceName(FontFace face) noexcept;

// A face's own cell, eight pixels wide. On a VGA text screen nine pixels wide the VGA faces gain
// a ninth column (see NinthColumn.h).
CellSize nativeCellSize(FontFace face) noexcept;

// The faces a VGA text mode draws, which it can show nine pixels wide: VGA and VGA50. The
// graphics-mode face and the EGA's are eight pixels wide only.
bool isVgaTextFace(FontFace face) noexcept;

// The Amiga's faces, which draw the Amiga's character set rather than a code page's.
bool isAmigaFace(FontFace face) noexcept;

} // namespace vellumo
