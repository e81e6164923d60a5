#pragma once

#include "core/fonts/FontFace.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// IBM's own screen glyphs at one cell height, eight pixels wide, by the character each shows
// rather than by byte: the build gathers them from IBM's code-page fonts in console-data
// (vellumo_ibm_glyph_generator), so that art in any code page finds each of its characters as
// IBM drew it, whichever code page's font holds it. A row is a byte, the leftmost pixel highest.
//
// The file is little-endian throughout: the mark "VLMIBMGL", the format number, the height,
// the number of glyphs, their characters in rising order (32 bits each), then the rows of each
// glyph in the same order.
class IbmGlyphs {
public:
    explicit IbmGlyphs(int height);

    // The file's bytes; nullopt when they are not such a file or do not hold all they say.
    static std::optional<IbmGlyphs> fromFileBytes(std::string_view bytes);
    // nullopt when the file cannot be read or is not such a file.
    static std::optional<IbmGlyphs> read(const std::filesystem::path& file);
    std::string fileBytes() const;

    int height() const noexcept { return height_; }
    std::size_t size() const noexcept { return characters_.size(); }
    // The characters held, in rising order.
    std::span<const char32_t> characters() const noexcept { return characters_; }

    // Holds a character's glyph, height() rows, unless one is held for it already: the font
    // gathered first wins. False when the character was held.
    bool add(char32_t character, std::span<const std::uint8_t> rows);
    // A character's rows; empty when no glyph is held for it.
    std::span<const std::uint8_t> find(char32_t character) const noexcept;

private:
    int height_;
    std::vector<char32_t> characters_;
    std::vector<std::uint8_t> rows_;
};

// Whether a character is one no glyph is held for, as it shows nothing: the blank, and what
// stands for no character (NUL, U+FFFD) or for a control code.
bool showsNothing(char32_t character) noexcept;

// The file of IBM glyphs that draws a face, e.g. "ibm-8x16.glyphs" for the VGA's; empty for a
// face IBM's code-page fonts have no size for (the VGA graphics mode's 8x19, the Amiga's).
std::string_view ibmGlyphFileName(FontFace face) noexcept;

// Where the programs find the glyph files: share/vellumo beside the folder of the running
// program, as they are installed (/usr/bin and /usr/share/vellumo) and as the build lays them
// out (bin and share/vellumo of the build tree).
std::filesystem::path installedIbmGlyphFolder();

} // namespace vellumo
