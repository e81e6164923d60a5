/*
 * IbmVga and IbmVga25G share one fonts-pc font, IbmEga has its own, and IbmVga50 and IbmEga43
 * share a third; any other face gets fonts-amiga's Amiga font.
 */
#include "bitmap/ScreenFontName.h"

namespace vellumo {

ScreenFontName screenFontName(FontFace face) noexcept {
    switch (face) {
    case FontFace::IbmVga:
    case FontFace::IbmVga25G:
        return {"Px IBM VGA8", "fonts-pc"};
    case FontFace::IbmEga:
        return {"Px IBM EGA8", "fonts-pc"};
    case FontFace::IbmVga50:
    case FontFace::IbmEga43:
        return {"Px IBM CGA", "fonts-pc"};
    default:
        return {"Amiga", "fonts-amiga"};
    }
}

} // namespace vellumo
