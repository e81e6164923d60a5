#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// Raised when a file cannot be read as a console font: the text names the file and what is
// wrong with it, with no closing full stop.
class PsfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A Linux console font in the PC Screen Font format, version 1 or 2, as kbd and console-data
// install them (mostly gzip'd): a run of bitmaps, a row of ceil(width / 8) bytes for each line
// with the leftmost pixel highest, and maybe a table of the characters each glyph shows.
class PsfFont {
public:
    // Reads a font file, gzip'd or not. Throws PsfError when it cannot be read or is no font.
    static PsfFont read(const std::filesystem::path& file);
    // A font from its bytes, already unpacked; `name` says where they came from in an error.
    static PsfFont fromBytes(std::span<const std::uint8_t> bytes, std::string_view name);

    // 1 or 2.
    int version() const noexcept { return version_; }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    std::size_t glyphCount() const noexcept { return glyphCount_; }
    std::size_t bytesPerRow() const noexcept { return (static_cast<std::size_t>(width_) + 7) / 8; }

    // The rows of a glyph, height() of bytesPerRow() each; glyph < glyphCount().
    std::span<const std::uint8_t> glyph(std::size_t glyph) const noexcept;

    // Whether the font says which characters its glyphs show. Without a table a glyph shows
    // whatever its place means in the code page the font was made for.
    bool hasUnicodeTable() const noexcept { return !characters_.empty(); }
    // The characters a glyph shows, each alone; empty without a table.
    std::span<const char32_t> charactersOf(std::size_t glyph) const noexcept;
    // The runs of characters (a letter and its combining accent) a glyph shows as one.
    std::span<const std::u32string> sequencesOf(std::size_t glyph) const noexcept;

private:
    int version_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::size_t glyphCount_ = 0;
    std::size_t glyphBytes_ = 0;
    std::vector<std::uint8_t> bitmaps_;
    // One entry for each glyph when there is a table.
    std::vector<std::vector<char32_t>> characters_;
    std::vector<std::vector<std::u32string>> sequences_;
};

} // namespace vellumo
