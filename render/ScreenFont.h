#pragma once

#include "bitmap/ArtCharacters.h"
#include "bitmap/GlyphMaskCache.h"
#include "core/ansi/ArtScreen.h"
#include "core/fonts/FontFace.h"
#include "render/GlyphMasks.h"

#include <QRawFont>
#include <QString>
#include <array>
#include <filesystem>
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

// The file fontconfig finds for an installed family, as findInstalledFont() finds the font;
// empty when no font of that family is installed.
std::filesystem::path installedFontFile(const QString& family);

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

// Keeps the masks drawn for an art screen's face (see artScreenMasks()) in `cache`, so that the
// next picture in that face needs no font engine: nothing for art that carries its own font.
// A cache that cannot be written is passed over.
void keepArtScreenMasks(const ArtScreen& art, const std::array<char32_t, 256>& characters,
                        const GlyphMasks& masks, const GlyphMaskCache& cache);

} // namespace vellumo
