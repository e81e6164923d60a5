#include "core/charsets/MultiByteDecoder.h"

#include "core/charsets/CellWidth.h"
#include "core/charsets/TabStops.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace vellumo {

namespace {

// The next code point; a lone surrogate, which no converter should give, becomes U+FFFD so that
// the output stays valid. Inlined: it runs once a character in every loop here.
[[gnu::always_inline]] inline UChar32 nextCodePoint(std::u16string_view units,
                                                    std::size_t& offset) {
    UChar32 c = 0;
    U16_NEXT(units.data(), offset, units.size(), c);
    return U_IS_SURROGATE(c) ? 0xFFFD : c;
}

// The end of the run of ASCII bytes other than TAB that starts at `at`, looking at eight bytes a
// step.
const char* endOfPlainAscii(const char* at, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, 8);
        const std::uint64_t tabs = word ^ (kOnes * '\t');
        // A byte of the word is a TAB when it is zero here; the high bit marks non-ASCII.
        if (((tabs - kOnes) & ~tabs & kHighBits) != 0 || (word & kHighBits) != 0) {
            break;
        }
    }
    while (at != end && static_cast<unsigned char>(*at) < 0x80 && *at != '\t') {
        ++at;
    }
    return at;
}

// Fills a DecodedLine by index into room made beforehand, which costs less than growing it a
// character at a time; a byte sequence that gives more code points than it has bytes, which is
// rare, makes more room.
class LineFiller {
public:
    LineFiller(DecodedLine& out, std::size_t room) : out_(out) { makeRoom(room); }

    void add(char32_t c, std::uint64_t column, std::uint64_t byte) {
        if (count_ == out_.text.size()) {
            makeRoom(count_ * 2 + 16);
        }
        out_.text[count_] = c;
        out_.column[count_] = column;
        out_.byte[count_] = byte;
        ++count_;
    }

    void finish(LinePlace end) {
        makeRoom(count_);
        out_.column[count_] = end.column;
        out_.byte[count_] = end.byte;
    }

private:
    void makeRoom(std::size_t characters) {
        out_.text.resize(characters);
        out_.column.resize(characters + 1);
        out_.byte.resize(characters + 1);
    }

    DecodedLine& out_;
    std::size_t count_ = 0;
};

} // namespace

MultiByteDecoder::MultiByteDecoder(const char* icuName, std::size_t chunkBytes)
    : converter_(openIcuDecoder(icuName)), units_(DoubleByteUnits::of(icuName)),
      chunkBytes_(std::max<std::size_t>(1, chunkBytes)) {}

std::u16string_view MultiByteDecoder::toUtf16(std::string_view bytes, bool lineEnds,
                                              bool offsets) const {
    // A byte gives at most one UTF-16 unit plus, rarely, the second half of a pair; the loop
    // below still copes with more.
    const std::size_t wanted = bytes.size() * 2 + 16;
    if (scratch_.size() < wanted) {
        scratch_.resize(wanted);
    }
    if (offsets && offsets_.size() < scratch_.size()) {
        offsets_.resize(scratch_.size());
    }
    UConverter* converter = converter_.get();
    const char* source = bytes.data();
    const char* const sourceEnd = source + bytes.size();
    std::size_t filled = 0;
    for (;;) {
        UChar* target = scratch_.data() + filled;
        UChar* const targetEnd = scratch_.data() + scratch_.size();
        const auto consumed = static_cast<int32_t>(source - bytes.data());
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, targetEnd, &source, sourceEnd,
                       offsets ? offsets_.data() + filled : nullptr, lineEnds, &error);
        const auto produced = static_cast<std::size_t>(target - scratch_.data());
        if (offsets) {
            // Offsets count from where this call started reading.
            for (std::size_t i = filled; i < produced; ++i) {
                offsets_[i] += consumed;
            }
        }
        filled = produced;
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            scratch_.resize(scratch_.size() * 2);
            if (offsets) {
                offsets_.resize(scratch_.size());
            }
            continue;
        }
        if (U_FAILURE(error)) {
            // The callback replaces every bad sequence and no call is larger than a chunk, so
            // only a broken converter gets here.
            ucnv_resetToUnicode(converter);
            throw std::runtime_error(std::string("ICU decoding failed: ") + u_errorName(error));
        }
        break;
    }
    return {scratch_.data(), filled};
}

template <typename OnCharacter>
LinePlace MultiByteDecoder::decodeRange(std::string_view line, LinePlace from, std::uint64_t end,
                                        OnCharacter&& onCharacter) const {
    const DoubleByteUnits& units = *units_;
    std::uint64_t cell = from.column;
    std::uint64_t chunkStart = from.byte;
    while (chunkStart < end) {
        // Cut where a character starts, so that each chunk decodes as it does within the line;
        // `end` is one.
        std::uint64_t chunkEnd = end;
        if (end - chunkStart > chunkBytes_) {
            for (chunkEnd = chunkStart; chunkEnd < chunkStart + chunkBytes_;) {
                chunkEnd += units.length(line, chunkEnd);
            }
        }
        const std::string_view chunk = line.substr(chunkStart, chunkEnd - chunkStart);
        ucnv_resetToUnicode(converter_.get());
        const std::u16string_view decoded = toUtf16(chunk, true, true);
        std::size_t offset = 0;
        while (offset < decoded.size()) {
            const std::size_t first = offset;
            const UChar32 c = nextCodePoint(decoded, offset);
            const auto start = static_cast<std::uint64_t>(offsets_[first]);
            const std::uint64_t column = cell;
            if (c == U'\t') {
                cell = tabStopAfter(cell);
            } else {
                const std::uint64_t byteEnd = offset < decoded.size()
                                                  ? static_cast<std::uint64_t>(offsets_[offset])
                                                  : chunk.size();
                const std::uint64_t byteCount = byteEnd > start ? byteEnd - start : 0;
                // A mark that ICU gives with its base character from one byte sequence takes
                // no cell.
                cell += byteCount == 0   ? 0
                        : byteCount >= 2 ? 2
                                         : cellWidth(static_cast<char32_t>(c));
            }
            onCharacter(static_cast<char32_t>(c), column, cell, chunkStart + start);
        }
        chunkStart = chunkEnd;
    }
    return {std::max(from.byte, end), cell};
}

void MultiByteDecoder::decode(std::string_view bytes, DecodedLine& out) const {
    LineFiller filler(out, bytes.size());
    filler.finish(decodeRange(bytes, {}, bytes.size(),
                              [&](char32_t c, std::uint64_t column, std::uint64_t,
                                  std::uint64_t byte) { filler.add(c, column, byte); }));
}

LinePlace MultiByteDecoder::advance(std::string_view line, LinePlace from, LinePlace limit) const {
    const DoubleByteUnits& units = *units_;
    const char* const data = line.data();
    std::uint64_t at = from.byte;
    std::uint64_t cell = from.column;
    const std::uint64_t end = std::min<std::uint64_t>(line.size(), limit.byte);
    const bool plainAscii = units.asciiIsOneCellEach();
    while (at < end) {
        const auto first = static_cast<unsigned char>(data[at]);
        if (plainAscii && first < 0x80 && first != '\t') {
            // One cell a byte up to the next TAB or byte that may lead a pair.
            const std::uint64_t room = limit.column > cell ? limit.column - cell : 0;
            const std::uint64_t runLimit = at + std::min(end - at, room);
            const auto runEnd =
                static_cast<std::uint64_t>(endOfPlainAscii(data + at, data + runLimit) - data);
            cell += runEnd - at;
            at = runEnd;
            if (at == runLimit) {
                break;
            }
            continue;
        }
        const std::size_t length = units.length(line, at);
        const std::uint64_t next = length == 2          ? cell + 2
                                   : units.isTab(first) ? tabStopAfter(cell)
                                                        : cell + units.singleWidth(first);
        if (next > limit.column) {
            break;
        }
        cell = next;
        at += length;
    }
    return {at, cell};
}

void MultiByteDecoder::decodeStretch(std::string_view line, LinePlace from, std::uint64_t toColumn,
                                     DecodedLine& out) const {
    // Where the stretch ends, from the byte grouping alone.
    const DoubleByteUnits& units = *units_;
    std::uint64_t end = from.byte;
    std::uint64_t cell = from.column;
    while (end < line.size()) {
        const auto first = static_cast<unsigned char>(line[end]);
        const std::size_t length = units.length(line, end);
        const std::uint64_t width = length == 2          ? 2
                                    : units.isTab(first) ? tabStopAfter(cell) - cell
                                                         : units.singleWidth(first);
        if (width > 0 && cell >= toColumn) {
            break;
        }
        cell += width;
        end += length;
    }
    LineFiller filler(out, static_cast<std::size_t>(end - std::min(from.byte, end)));
    std::size_t marks = 0;
    filler.finish(decodeRange(
        line, from, end,
        [&](char32_t c, std::uint64_t column, std::uint64_t nextColumn, std::uint64_t byte) {
            if (nextColumn != column) {
                marks = 0;
            } else if (++marks > kMostMarksPerCell) {
                return;
            }
            filler.add(c, column, byte);
        }));
}

void MultiByteDecoder::appendUtf16(std::string_view bytes, std::u16string& out) const {
    ucnv_resetToUnicode(converter_.get());
    for (std::size_t at = 0; at < bytes.size() || at == 0; at += chunkBytes_) {
        const std::string_view chunk = bytes.substr(std::min(at, bytes.size()), chunkBytes_);
        const bool last = at + chunkBytes_ >= bytes.size();
        const std::u16string_view decoded = toUtf16(chunk, last, false);
        const std::size_t start = out.size();
        out.append(decoded);
        // Keep the output valid, as the other forms do.
        for (std::size_t i = start; i < out.size(); ++i) {
            if (U16_IS_LEAD(out[i]) && i + 1 < out.size() && U16_IS_TRAIL(out[i + 1])) {
                ++i;
            } else if (U_IS_SURROGATE(out[i])) {
                out[i] = 0xFFFD;
            }
        }
        if (last) {
            break;
        }
    }
}

void MultiByteDecoder::appendUtf8(std::string_view bytes, std::string& out) const {
    midLine_ = false;
    appendUtf8Part(bytes, false, out);
}

void MultiByteDecoder::appendUtf8Part(std::string_view part, bool lineGoesOn,
                                      std::string& out) const {
    if (!midLine_) {
        ucnv_resetToUnicode(converter_.get());
    }
    for (std::size_t at = 0; at < part.size() || at == 0; at += chunkBytes_) {
        const std::string_view chunk = part.substr(std::min(at, part.size()), chunkBytes_);
        const bool last = at + chunkBytes_ >= part.size();
        const std::u16string_view units = toUtf16(chunk, last && !lineGoesOn, false);
        const std::size_t start = out.size();
        // Three UTF-8 bytes per UTF-16 unit at most (a pair of units makes four).
        out.resize(start + units.size() * 3);
        char* const base = out.data() + start;
        std::size_t written = 0;
        std::size_t offset = 0;
        while (offset < units.size()) {
            const UChar32 c = nextCodePoint(units, offset);
            U8_APPEND_UNSAFE(base, written, c);
        }
        out.resize(start + written);
        if (last) {
            break;
        }
    }
    midLine_ = lineGoesOn;
}

} // namespace vellumo
