#pragma once

#include "core/fonts/FontFace.h"
#include "core/fonts/LetterSpacing.h"

#include <string>
#include <string_view>

namespace vellumo {

// The code page the Amiga faces draw with: the Amiga's character set is ISO 8859-1's.
inline constexpr int kAmigaCodePage = 819;

// The face and code page that text-mode art is drawn with, as its SAUCE record names them.
struct SauceFontChoice {
    FontFace face = FontFace::IbmVga;
    // The cell in pixels: the face's own, nine pixels wide for a VGA text face when the
    // record's letter spacing asks for nine.
    CellSize cell = {8, 16};
    // The code page the art's bytes are drawn with (kAmigaCodePage for the Amiga faces): the
    // one the name gives when this program decodes it, else 437.
    int codePage = 437;
    // The code page as the name gives it ("866", "MIK"), "437" when it gives none, and
    // "ISO 8859-1" for the Amiga faces.
    std::string namedCodePage = "437";
    // False when the name is not one of SAUCE's faces, and "IBM VGA" stands in. An empty
    // name is no choice at all and leaves the VGA face in place as known.
    bool faceKnown = true;
    // False when the name's code page is not one of SAUCE's or has no decoder here, and 437
    // stands in.
    bool codePageKnown = true;
    // What stands in for what and why, for the user to read; empty when nothing stands in.
    // Bytes of the name that are not printable ASCII show as \xNN.
    std::string standIn;
};

// Picks the face and code page from a SAUCE font name (its TInfoS field) and the letter spacing
// the record's flags give. Trailing blanks and NULs are no part of the name; the names are
// matched without regard to case (no two differ only by it) and blanks between the face and
// its code page may be more than one, but nothing else is guessed. An unknown or empty name is
// "IBM VGA" with code page 437, never an error. A VGA text face is eight pixels wide unless the
// record asks for nine.
SauceFontChoice chooseSauceFont(std::string_view fontName, LetterSpacing spacing);

} // namespace vellumo
