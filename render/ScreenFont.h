#pragma once

#include "bitmap/ArtCharacters.h"
#include "bitmap/GlyphMaskCache.h"
#include "bitmap/IbmGlyphs.h"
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

// The installed font that draws a face where IBM's own glyphs do not (see screenFontName()).
ScreenFontSource screenFontSource(FontFace face);

// Finds an installed font by family, at some pixel size; nullopt when no font of that family is
// installed (fontconfig would otherwise hand over whatever face it likes best instead).
using FontFinder = std::function<std::optional<QRawFont>(const QString& family)>;

// Asks the platform's font database (fontconfig), as every Qt program finds fonts.
std::optional<QRawFont> findInstalledFont(const QString& family);

// The file fontconfig finds for an installed family, as findInstalledFont() finds the font;
// empty when no font of that family is installed.
std::filesystem::path installedFontFile(const QString& family);

// The glyph masks of a face for the characters the bytes show. An IBM face is drawn in IBM's
// own glyphs (the files in `ibmGlyphFolder`, see IbmScreenMasks.h), and its installed font
// (found by `find`) draws only the characters they lack; without those files the font draws
// it all, as it draws the other faces. Nullopt when what would draw the face is not installed,
// `problem` then saying which font and package are missing. With masks, `problem` says what
// the installed font stands in for, if anything.
std::optional<GlyphMasks>
screenFontMasks(FontFace face, const std::array<char32_t, 256>& characters, std::string& problem,
                const FontFinder& find = findInstalledFont,
                const std::filesystem::path& ibmGlyphFolder = installedIbmGlyphFolder());

// The glyph masks that draw an art screen: those of the font the art carries when it has one
// (its bytes are then the glyphs themselves, whatever the characters), else screenFontMasks()
// of its face.
std::optional<GlyphMasks>
artScreenMasks(const ArtScreen& art, const std::array<char32_t, 256>& characters,
               std::string& problem, const FontFinder& find = findInstalledFont,
               const std::filesystem::path& ibmGlyphFolder = installedIbmGlyphFolder());

// Keeps what the font engine drew for an art screen's face (see artScreenMasks()) in `cache`,
// so that the next picture in that face needs no font engine: for an IBM face, the glyphs its
// installed font drew for the characters IBM's lack; nothing for art that carries its own font
// or whose glyphs IBM's files hold all. A cache that cannot be written is passed over.
void keepArtScreenMasks(const ArtScreen& art, const std::array<char32_t, 256>& characters,
                        const GlyphMasks& masks, const GlyphMaskCache& cache,
                        const std::filesystem::path& ibmGlyphFolder = installedIbmGlyphFolder());

} // namespace vellumo
