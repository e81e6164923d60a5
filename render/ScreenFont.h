#pragma once

#include "core/ansi/ArtScreen.h"
#include "core/charsets/Charset.h"
#include "core/fonts/FontFace.h"
#include "render/GlyphMasks.h"

#include <QRawFont>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace vellumo {

// The installed font that draws a SAUCE face, and where it comes from, for messages.
struct ScreenFontSource {
    // The family fontconfig knows the font by, e.g. "Px IBM VGA8".
    QString family;
    // The Debian package that installs it.
    QString package;
};

// The font that stands for a face: the IBM PC's ROM fonts of the oldschool PC font pack
// (VGA 8x16, EGA 8x14, the 8x8 font of the 43- and 50-line modes, which the CGA's is), and the
// Amiga's Workbench face. The VGA graphics mode's 8x19 font has no file of its own: the VGA
// text font stands in.
ScreenFontSource screenFontSource(FontFace face);

// Finds an installed font by family, at some pixel size; nullopt when no font of that family is
// installed (fontconfig would otherwise hand over whatever face it likes best instead).
using FontFinder = std::function<std::optional<QRawFont>(const QString& family)>;

// Asks the platform's font database (fontconfig), as every Qt program finds fonts.
std::optional<QRawFont> findInstalledFont(const QString& family);

// What a screen of a code page shows for each byte (see ScreenCharacters); code page 437's
// when there is no table for the code page.
std::array<char32_t, 256> screenCharactersOf(int codePage);

// The characters the bytes of art show in a charset: with the OEM charset, those of the art's
// own code page, as its screen showed them; with another, each byte as that charset decodes it
// alone (a byte that is no character alone, such as a lead byte, is U+FFFD and shows nothing).
std::array<char32_t, 256> artCharactersIn(CharsetCode charset, int artCodePage);

// The glyph masks of a face's font for the characters the bytes show; nullopt when the font
// is not installed, with `problem` saying which font and package are missing.
std::optional<GlyphMasks> screenFontMasks(FontFace face,
                                          const std::array<char32_t, 256>& characters,
                                          std::string& problem,
                                          const FontFinder& find = findInstalledFont);

// The glyph masks that draw an art screen: those of the font the art carries when it has one
// (its bytes are then the glyphs themselves, whatever the characters), else screenFontMasks()
// of its face.
std::optional<GlyphMasks> artScreenMasks(const ArtScreen& art,
                                         const std::array<char32_t, 256>& characters,
                                         std::string& problem,
                                         const FontFinder& find = findInstalledFont);

} // namespace vellumo
