#pragma once

#include "core/charsets/LineDecoder.h"

#include <array>
#include <cstdint>

namespace vellumo {

// Decodes a single-byte code page through a 256-entry table, so a line costs one lookup per
// byte. Code points and widths come from the tables written at build time, so making a decoder
// asks ICU nothing.
class SingleByteDecoder final : public LineDecoder {
public:
    // For the DOS code page, bytes 0x01-0x1F (except TAB) and 0x7F show as the IBM PC drew them.
    // Throws std::invalid_argument for a code page that has no single-byte table.
    explicit SingleByteDecoder(int codePage);
    // For a text screen's characters, one for each byte (see ScreenCharacters): every byte is
    // a picture in one cell, none a control, a tab among them.
    explicit SingleByteDecoder(const std::array<char32_t, 256>& screenCharacters);

    void decode(std::string_view bytes, DecodedLine& out) const override;
    LinePlace advance(std::string_view line, LinePlace from, LinePlace limit) const override;
    void decodeStretch(std::string_view line, LinePlace from, std::uint64_t toColumn,
                       DecodedLine& out) const override;
    // Every entry is a BMP code point.
    bool oneUtf16UnitPerByte() const noexcept override { return true; }
    void appendUtf16(std::string_view bytes, std::u16string& out) const override;
    void appendUtf8(std::string_view bytes, std::string& out) const override;
    void appendUtf8Part(std::string_view part, bool lineGoesOn, std::string& out) const override;

private:
    // Sets a byte's entry and what the entries so far have in common.
    void set(unsigned byte, char32_t c, std::uint32_t width);

    struct Entry {
        char32_t codePoint = 0;
        std::uint32_t width = 1;
    };

    std::array<Entry, 256> table_{};
    // For each byte its UTF-8 bytes in memory order, with their count in the fourth byte: no
    // entry needs more than three, so a single four-byte store and a shift do the work.
    std::array<std::uint32_t, 256> utf8_{};
    // Whether the printable ASCII bytes 0x20-0x7E stand for themselves, so that runs of them
    // can be copied as they are.
    bool asciiIsItself_ = false;
    // Whether every byte but TAB takes one cell, so that columns between two tabs are counted
    // by subtraction.
    bool oneCellEach_ = false;
};

} // namespace vellumo
