#pragma once

#include "core/charsets/DoubleByteUnits.h"
#include "core/charsets/IcuConverter.h"
#include "core/charsets/LineDecoder.h"

#include <memory>
#include <vector>

namespace vellumo {

// Decodes a double-byte code page (Shift JIS, Hangeul, GBK, Big5) through an ICU converter
// that stays open for the decoder's life and is reset for every line.
//
// A character takes as many cells as the bytes that encoded it, as on the fixed-pitch screens
// this text was written for: a two-byte box-drawing character or a two-byte letter spans two
// cells, a one-byte half-width katakana one, so art mixing them keeps its columns.
//
// ICU is handed at most `chunkBytes` bytes at a time, cut at character starts, so a line of any
// length decodes (ICU takes no more than 2^30 units a call) with scratch memory of one chunk.
// Character starts and columns come from the code page's byte grouping without decoding.
//
// The converter and a scratch buffer are reused between calls, so one decoder must not be used
// from two threads at once.
class MultiByteDecoder final : public LineDecoder {
public:
    static constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

    explicit MultiByteDecoder(const char* icuName, std::size_t chunkBytes = kChunkBytes);

    void decode(std::string_view bytes, DecodedLine& out) const override;
    LinePlace advance(std::string_view line, LinePlace from, LinePlace limit) const override;
    void decodeStretch(std::string_view line, LinePlace from, std::uint64_t toColumn,
                       DecodedLine& out) const override;
    void appendUtf16(std::string_view bytes, std::u16string& out) const override;
    void appendUtf8(std::string_view bytes, std::string& out) const override;
    void appendUtf8Part(std::string_view part, bool lineGoesOn, std::string& out) const override;

private:
    // Decodes line[from.byte, end), both character starts, a chunk at a time, and hands each
    // code point to onCharacter(codePoint, column, nextColumn, byte): the columns where it
    // starts and where the next one does, and the offset of its first byte. Returns the place
    // at `end`.
    template <typename OnCharacter>
    LinePlace decodeRange(std::string_view line, LinePlace from, std::uint64_t end,
                          OnCharacter&& onCharacter) const;

    // Decodes bytes into scratch_, after what a previous call of the same line left in the
    // converter, and returns the units made; with `offsets`, offsets_[i] is the index of the
    // byte that began the character of unit i.
    std::u16string_view toUtf16(std::string_view bytes, bool lineEnds, bool offsets) const;

    IcuConverter converter_;
    std::shared_ptr<const DoubleByteUnits> units_;
    std::size_t chunkBytes_;
    mutable std::vector<UChar> scratch_;
    mutable std::vector<int32_t> offsets_;
    // A line given in parts is under way: the converter holds what its last part left.
    mutable bool midLine_ = false;
};

} // namespace vellumo
