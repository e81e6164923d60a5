#pragma once

#include "bitmap/GlyphMasks.h"
#include "core/fonts/FontFace.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vellumo {

// A face's masks made from IBM's own glyphs (see IbmGlyphs.h) for the characters the bytes show.
struct IbmScreenMasks {
    // The glyph of every byte whose character IBM's fonts hold; the others blank.
    GlyphMasks masks;
    // The bytes whose characters none of IBM's fonts holds, in rising order: the face's font of
    // fonts-pc (screenFontName()) stands in for them. A byte that shows nothing is never among
    // them: blank, NUL, U+FFFD and the control codes another charset may give a byte.
    std::vector<std::uint8_t> missing;
};

// The masks of an IBM face from its glyph file in `folder`; nullopt for a face that has no such
// file (ibmGlyphFileName()), `problem` then empty, or when the file cannot be read, `problem`
// then naming it and what it is built from.
std::optional<IbmScreenMasks> ibmScreenMasks(FontFace face,
                                             const std::array<char32_t, 256>& characters,
                                             const std::filesystem::path& folder,
                                             std::string& problem);

// The characters a stand-in draws: those of the missing bytes, every other byte U+FFFD, which
// shows nothing. The masks of these characters are what is kept of a stand-in font.
std::array<char32_t, 256> standInCharacters(const std::array<char32_t, 256>& characters,
                                            std::span<const std::uint8_t> missing);

// The IBM masks with the glyphs of the missing bytes taken from a stand-in's masks (of the
// characters standInCharacters() gives, or of all); a stand-in of another height gives the
// rows the two have in common.
GlyphMasks withStandIns(const IbmScreenMasks& ibm, const GlyphMasks& standIn);

// The masks of the missing bytes alone, every other glyph blank: what a stand-in font draws of
// standInCharacters().
GlyphMasks standInPart(const GlyphMasks& masks, std::span<const std::uint8_t> missing);

// "IBM's code-page fonts have no glyph for U+0391 U+0392": the characters of the missing bytes,
// each once.
std::string lackedIbmGlyphs(const std::array<char32_t, 256>& characters,
                            std::span<const std::uint8_t> missing);

// What is said when the face's font draws the characters IBM's glyphs lack.
std::string lackedIbmGlyphsNote(FontFace face, const std::array<char32_t, 256>& characters,
                                std::span<const std::uint8_t> missing);

// What is said when the face's font stands in for the whole face, after the problem
// ibmScreenMasks() gave.
std::string unreadableIbmGlyphsNote(FontFace face, const std::string& problem);

} // namespace vellumo
