#pragma once

// Console fonts in the PC Screen Font format written byte by byte, for the tests of the reader
// and of what gathers IBM's glyphs from such fonts.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vellumo::test {

// What a font's table says of one glyph: the characters it shows alone, and its sequences.
struct PsfEntry {
    std::u32string alone;
    std::vector<std::u32string> sequences;
};

inline void putPsf1Unit(std::string& bytes, char32_t unit) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
}

inline void putUtf8(std::string& bytes, char32_t c) {
    if (c < 0x80) {
        bytes.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | c >> 6));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        bytes.push_back(static_cast<char>(0xE0 | c >> 12));
        bytes.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xF0 | c >> 18));
        bytes.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// A table of 16-bit units (PSF1) or of UTF-8 (PSF2), with an entry for each of `glyphs`: those
// given first, then empty ones.
inline std::string psfTable(int version, const std::vector<PsfEntry>& entries, std::size_t glyphs) {
    std::string bytes;
    for (std::size_t g = 0; g < glyphs; ++g) {
        const PsfEntry entry = g < entries.size() ? entries[g] : PsfEntry{};
        const auto put = [&](char32_t c) {
            version == 1 ? putPsf1Unit(bytes, c) : putUtf8(bytes, c);
        };
        for (const char32_t c : entry.alone) {
            put(c);
        }
        for (const std::u32string& sequence : entry.sequences) {
            version == 1 ? putPsf1Unit(bytes, 0xFFFE) : bytes.push_back('\xFE');
            for (const char32_t c : sequence) {
                put(c);
            }
        }
        version == 1 ? putPsf1Unit(bytes, 0xFFFF) : bytes.push_back('\xFF');
    }
    return bytes;
}

// A PSF1 font: its mode (0x01 for 512 glyphs, 0x02 with a table, 0x04 with sequences), its
// height, its glyphs' rows and any table, written as they are.
inline std::string psf1Bytes(std::uint8_t mode, std::uint8_t height, const std::string& bitmaps,
                             const std::string& table = {}) {
    return std::string("\x36\x04", 2) + static_cast<char>(mode) + static_cast<char>(height) +
           bitmaps + table;
}

inline void putLittleEndian32(std::string& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>(value >> shift & 0xFF));
    }
}

struct Psf2Fields {
    std::uint32_t headerBytes = 32;
    // 0x01 with a table.
    std::uint32_t flags = 0;
    std::uint32_t glyphs = 256;
    std::uint32_t width = 8;
    std::uint32_t height = 16;
    // The bytes of a glyph as the header gives them; 0 for what the size needs.
    std::uint32_t glyphBytes = 0;

    std::uint32_t bytesOfAGlyph() const {
        return glyphBytes != 0 ? glyphBytes : height * ((width + 7) / 8);
    }
};

// A PSF2 font: its header (padded to its size with zeros), its glyphs' rows and any table, written
// as they are.
inline std::string psf2Bytes(const Psf2Fields& fields, const std::string& bitmaps,
                             const std::string& table = {}) {
    std::string bytes("\x72\xB5\x4A\x86", 4);
    putLittleEndian32(bytes, 0);
    putLittleEndian32(bytes, fields.headerBytes);
    putLittleEndian32(bytes, fields.flags);
    putLittleEndian32(bytes, fields.glyphs);
    putLittleEndian32(bytes, fields.bytesOfAGlyph());
    putLittleEndian32(bytes, fields.height);
    putLittleEndian32(bytes, fields.width);
    bytes.resize(std::max<std::size_t>(bytes.size(), fields.headerBytes), '\0');
    return bytes + bitmaps + table;
}

} // namespace vellumo::test
