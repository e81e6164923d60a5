/*
 * Builds a face's 256 masks from IBM's glyphs by character, listing each byte whose character IBM
 * lacks. standInCharacters() names those characters so masks can be drawn for them elsewhere;
 * withStandIns() merges such masks into the IBM ones, standInPart() isolates them, and the note
 * functions word what stood in.
 */
#include "bitmap/IbmScreenMasks.h"

#include "bitmap/IbmGlyphs.h"
#include "bitmap/ScreenFontName.h"

#include <algorithm>
#include <cstdio>

namespace vellumo {

namespace {

constexpr std::size_t kGlyphs = 256;

std::string fontWords(FontFace face) {
    const ScreenFontName font = screenFontName(face);
    return "the font \"" + std::string(font.family) + "\" (package " + std::string(font.package) +
           ")";
}

} // namespace

std::optional<IbmScreenMasks> ibmScreenMasks(FontFace face,
                                             const std::array<char32_t, 256>& characters,
                                             const std::filesystem::path& folder,
                                             std::string& problem) {
    // Cleared first, so nullopt with an empty problem means the face has no IBM size rather than
    // an unreadable file.
    problem.clear();
    const std::string_view name = ibmGlyphFileName(face);
    if (name.empty()) {
        return std::nullopt;
    }
    const std::filesystem::path file = folder / name;
    const std::optional<IbmGlyphs> glyphs = IbmGlyphs::read(file);
    if (!glyphs) {
        problem = "IBM's screen glyphs \"" + file.string() +
                  "\" cannot be read (they are built from the fonts of console-data)";
        return std::nullopt;
    }
    const auto height = static_cast<std::size_t>(glyphs->height());
    std::vector<std::uint8_t> rows(kGlyphs * height, 0);
    IbmScreenMasks ibm;
    for (std::size_t byte = 0; byte < kGlyphs; ++byte) {
        const char32_t character = characters[byte];
        if (showsNothing(character)) {
            continue;
        }
        const std::span<const std::uint8_t> glyph = glyphs->find(character);
        if (glyph.empty()) {
            ibm.missing.push_back(static_cast<std::uint8_t>(byte));
            continue;
        }
        std::copy(glyph.begin(), glyph.end(),
                  rows.begin() + static_cast<std::ptrdiff_t>(byte * height));
    }
    // Exactly 256 glyphs: at height 16 the 4096 rows give fromRows() 256 whole glyphs, not more.
    ibm.masks = GlyphMasks::fromRows(rows, glyphs->height());
    return ibm;
}

std::array<char32_t, 256> standInCharacters(const std::array<char32_t, 256>& characters,
                                            std::span<const std::uint8_t> missing) {
    std::array<char32_t, 256> standIn;
    // Every other byte gets U+FFFD, which showsNothing() counts as nothing, so the list names
    // characters only at the missing bytes.
    standIn.fill(U'\uFFFD');
    for (const std::uint8_t byte : missing) {
        standIn[byte] = characters[byte];
    }
    return standIn;
}

GlyphMasks withStandIns(const IbmScreenMasks& ibm, const GlyphMasks& standIn) {
    const std::span<const std::uint8_t> own = ibm.masks.rows();
    std::vector<std::uint8_t> rows(own.begin(), own.end());
    const int height = ibm.masks.height();
    const int common = std::min(height, standIn.height());
    for (const std::uint8_t byte : ibm.missing) {
        for (int y = 0; y < common; ++y) {
            rows[std::size_t{byte} * static_cast<std::size_t>(height) +
                 static_cast<std::size_t>(y)] = standIn.row(byte, y);
        }
    }
    return GlyphMasks::fromRows(rows, height);
}

// Keeps only the missing bytes' glyphs, all others blank; masks always holds at least 256 glyphs,
// so each byte's rows are in range.
GlyphMasks standInPart(const GlyphMasks& masks, std::span<const std::uint8_t> missing) {
    const auto height = static_cast<std::size_t>(masks.height());
    const std::span<const std::uint8_t> all = masks.rows();
    std::vector<std::uint8_t> rows(kGlyphs * height, 0);
    for (const std::uint8_t byte : missing) {
        std::copy_n(all.begin() + static_cast<std::ptrdiff_t>(byte * height), height,
                    rows.begin() + static_cast<std::ptrdiff_t>(byte * height));
    }
    return GlyphMasks::fromRows(rows, masks.height());
}

std::string lackedIbmGlyphs(const std::array<char32_t, 256>& characters,
                            std::span<const std::uint8_t> missing) {
    std::vector<char32_t> lacked;
    for (const std::uint8_t byte : missing) {
        lacked.push_back(characters[byte]);
    }
    // Sorted and deduplicated, so a character at two bytes is named once, in rising code order.
    std::sort(lacked.begin(), lacked.end());
    lacked.erase(std::unique(lacked.begin(), lacked.end()), lacked.end());
    std::string text = "IBM's code-page fonts have no glyph for";
    for (const char32_t c : lacked) {
        char code[16];
        // %04X pads to four hex digits; characters above U+FFFF print in full.
        std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(c));
        text += code;
    }
    return text;
}

std::string lackedIbmGlyphsNote(FontFace face, const std::array<char32_t, 256>& characters,
                                std::span<const std::uint8_t> missing) {
    return lackedIbmGlyphs(characters, missing) + ": " + fontWords(face) + " draws them";
}

std::string unreadableIbmGlyphsNote(FontFace face, const std::string& problem) {
    return problem + ": " + fontWords(face) + " stands in";
}

} // namespace vellumo
