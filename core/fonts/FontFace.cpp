#include "core/fonts/FontFace.h"

namespace vellumo {

std::string_view fontFaceName(FontFace face) noexcept {
    switch (face) {
    case FontFace::IbmVga:
        return "IBM VGA";
    case FontFace::IbmVga50:
        return "IBM VGA50";
    case FontFace::IbmVga25G:
        return "IBM VGA25G";
    case FontFace::IbmEga:
        return "IBM EGA";
    case FontFace::IbmEga43:
        return "IBM EGA43";
    case FontFace::AmigaTopaz1:
        return "Amiga Topaz 1";
    case FontFace::AmigaTopaz1Plus:
        return "Amiga Topaz 1+";
    case FontFace::AmigaTopaz2:
        return "Amiga Topaz 2";
    case FontFace::AmigaTopaz2Plus:
        return "Amiga Topaz 2+";
    case FontFace::AmigaPotNoodle:
        return "Amiga P0T-NOoDLE";
    case FontFace::AmigaMicroKnight:
        return "Amiga MicroKnight";
    case FontFace::AmigaMicroKnightPlus:
        return "Amiga MicroKnight+";
    case FontFace::AmigaMosOul:
        return "Amiga mOsOul";
    }
    return "IBM VGA";
}

CellSize nativeCellSize(FontFace face) noexcept {
    switch (face) {
    case FontFace::IbmVga:
        return {8, 16};
    case FontFace::IbmVga25G:
        return {8, 19};
    case FontFace::IbmEga:
        return {8, 14};
    case FontFace::IbmVga50:
    case FontFace::IbmEga43:
        return {8, 8};
    default:
        // Every Amiga face is a Topaz-sized 8x8.
        return {8, 8};
    }
}

bool isVgaTextFace(FontFace face) noexcept {
    return face == FontFace::IbmVga || face == FontFace::IbmVga50;
}

bool isAmigaFace(FontFace face) noexcept {
    switch (face) {
    case FontFace::IbmVga:
    case FontFace::IbmVga50:
    case FontFace::IbmVga25G:
    case FontFace::IbmEga:
    case FontFace::IbmEga43:
        return false;
    default:
        return true;
    }
}

} // namespace vellumo
