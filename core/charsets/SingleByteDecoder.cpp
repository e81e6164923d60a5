#include "core/charsets/SingleByteDecoder.h"

#include "core/charsets/CodePage.h"
#include "core/charsets/DosGlyphs.h"
#include "core/charsets/SingleByteTable.h"
#include "core/charsets/TabStops.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unicode/utf8.h>

namespace vellumo {

namespace {

// Every entry is a BMP code point, at most three bytes of UTF-8.
constexpr std::size_t kMaxUtf8PerByte = 3;

} // namespace

SingleByteDecoder::SingleByteDecoder(int codePage) {
    const SingleByteTable* table = findSingleByteTable(codePage);
    if (table == nullptr) {
        throw std::invalid_argument("No single-byte table for code page " +
                                    std::to_string(codePage));
    }
    const bool dosGlyphs = codePage == kDosCodePage;
    asciiIsItself_ = true;
    oneCellEach_ = true;
    for (unsigned byte = 0; byte < 256; ++byte) {
        char32_t c = (*table)[byte].codePoint;
        std::uint32_t width = (*table)[byte].width;
        if (dosGlyphs && byte != '\t') {
            if (const char32_t glyph = dosGlyph(static_cast<unsigned char>(byte))) {
                c = glyph;
                // The PC's character ROM drew each of its pictures in one cell.
                width = 1;
            }
        }
        set(byte, c, width);
    }
}

SingleByteDecoder::SingleByteDecoder(const std::array<char32_t, 256>& screenCharacters) {
    asciiIsItself_ = true;
    oneCellEach_ = true;
    for (unsigned byte = 0; byte < 256; ++byte) {
        set(byte, screenCharacters[byte], 1);
    }
}

void SingleByteDecoder::set(unsigned byte, char32_t c, std::uint32_t width) {
    table_[byte] = {c, width};

    std::array<std::uint8_t, 4> utf8{};
    std::uint8_t length = 0;
    U8_APPEND_UNSAFE(utf8.data(), length, static_cast<UChar32>(c));
    utf8[3] = length;
    std::memcpy(&utf8_[byte], utf8.data(), 4);

    if (byte >= 0x20 && byte < 0x7F && c != byte) {
        asciiIsItself_ = false;
    }
    // Counting cells by the run takes the tab byte for a tab; a screen shows it as a picture.
    if ((c != U'\t' && width != 1) || (byte == '\t' && c != U'\t')) {
        oneCellEach_ = false;
    }
}

void SingleByteDecoder::decode(std::string_view bytes, DecodedLine& out) const {
    const std::size_t count = bytes.size();
    out.text.resize(count);
    out.column.resize(count + 1);
    out.byte.resize(count + 1);
    char32_t* text = out.text.data();
    std::uint64_t* column = out.column.data();
    std::uint64_t* byte = out.byte.data();
    std::uint64_t cell = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = table_[static_cast<unsigned char>(bytes[i])];
        text[i] = entry.codePoint;
        column[i] = cell;
        byte[i] = i;
        cell = entry.codePoint == U'\t' ? tabStopAfter(cell) : cell + entry.width;
    }
    column[count] = cell;
    byte[count] = count;
}

LinePlace SingleByteDecoder::advance(std::string_view line, LinePlace from, LinePlace limit) const {
    const char* const data = line.data();
    std::uint64_t at = from.byte;
    std::uint64_t cell = from.column;
    const std::uint64_t end = std::min<std::uint64_t>(line.size(), limit.byte);
    if (oneCellEach_) {
        // Between two tabs every byte is a cell: count them by the run, looking no further than
        // the cells left before the column limit.
        while (at < end) {
            const std::uint64_t room = limit.column > cell ? limit.column - cell : 0;
            const std::uint64_t searchEnd = at + std::min(end - at, room);
            const void* tab = std::memchr(data + at, '\t', searchEnd - at);
            const std::uint64_t runEnd =
                tab ? static_cast<std::uint64_t>(static_cast<const char*>(tab) - data) : searchEnd;
            cell += runEnd - at;
            at = runEnd;
            if (tab == nullptr) {
                // The end, or no room left for another cell.
                break;
            }
            const std::uint64_t stop = tabStopAfter(cell);
            if (stop > limit.column) {
                break;
            }
            cell = stop;
            ++at;
        }
        return {at, cell};
    }
    for (; at < end; ++at) {
        const Entry& entry = table_[static_cast<unsigned char>(data[at])];
        const std::uint64_t next =
            entry.codePoint == U'\t' ? tabStopAfter(cell) : cell + entry.width;
        if (next > limit.column) {
            break;
        }
        cell = next;
    }
    return {at, cell};
}

void SingleByteDecoder::decodeStretch(std::string_view line, LinePlace from, std::uint64_t toColumn,
                                      DecodedLine& out) const {
    // Filled by index into room for the most characters the stretch can keep: every cell that
    // starts before `toColumn` with its marks, and never more than the bytes left.
    const std::uint64_t left = line.size() - std::min<std::uint64_t>(from.byte, line.size());
    const std::uint64_t cells = toColumn > from.column ? toColumn - from.column : 0;
    constexpr std::uint64_t kPerCell = 1 + kMostMarksPerCell;
    const auto room = static_cast<std::size_t>(
        cells < left / kPerCell ? std::min(left, (cells + 1) * kPerCell) : left);
    out.text.resize(room);
    out.column.resize(room + 1);
    out.byte.resize(room + 1);
    char32_t* const text = out.text.data();
    std::uint64_t* const column = out.column.data();
    std::uint64_t* const byte = out.byte.data();
    const char* const data = line.data();
    std::size_t count = 0;
    std::uint64_t cell = from.column;
    std::uint64_t at = from.byte;
    if (oneCellEach_) {
        // No marks to count: every byte starts a cell.
        for (; at < line.size() && cell < toColumn; ++at) {
            const char32_t c = table_[static_cast<unsigned char>(data[at])].codePoint;
            text[count] = c;
            column[count] = cell;
            byte[count] = at;
            ++count;
            cell = c == U'\t' ? tabStopAfter(cell) : cell + 1;
        }
    }
    std::size_t marks = 0;
    for (; !oneCellEach_ && at < line.size(); ++at) {
        const Entry& entry = table_[static_cast<unsigned char>(data[at])];
        const bool tab = entry.codePoint == U'\t';
        if (tab || entry.width > 0) {
            if (cell >= toColumn) {
                break;
            }
            marks = 0;
        } else if (++marks > kMostMarksPerCell) {
            continue;
        }
        text[count] = entry.codePoint;
        column[count] = cell;
        byte[count] = at;
        ++count;
        cell = tab ? tabStopAfter(cell) : cell + entry.width;
    }
    column[count] = cell;
    byte[count] = at;
    out.text.resize(count);
    out.column.resize(count + 1);
    out.byte.resize(count + 1);
}

void SingleByteDecoder::appendUtf16(std::string_view bytes, std::u16string& out) const {
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    char16_t* cursor = out.data() + start;
    // Every entry is a BMP code point: one unit a byte.
    for (const char byte : bytes) {
        *cursor++ = static_cast<char16_t>(table_[static_cast<unsigned char>(byte)].codePoint);
    }
}

namespace {

// Whether all eight bytes of a word lie in 0x20-0x7E.
bool allPrintableAscii(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    // A byte below 0x20 borrows into its high bit when 0x20 is taken away; a byte of 0x7F or
    // more sets its high bit when 0x01 is added.
    const std::uint64_t belowSpace = (word - kOnes * 0x20) & ~word;
    const std::uint64_t fromDelete = word + kOnes * 0x01;
    return ((belowSpace | fromDelete | word) & kHighBits) == 0;
}

// The count kept in the last of the four bytes of a utf8_ entry.
std::uint32_t utf8LengthOf(std::uint32_t entry) {
    if constexpr (std::endian::native == std::endian::little) {
        return entry >> 24;
    } else {
        return entry & 0xFF;
    }
}

} // namespace

void SingleByteDecoder::appendUtf8(std::string_view bytes, std::string& out) const {
    const std::size_t start = out.size();
    // Room for the longest result plus the padding of the last four-byte store.
    out.resize(start + bytes.size() * kMaxUtf8PerByte + 1);
    char* cursor = out.data() + start;
    const auto put = [&](unsigned char byte) {
        const std::uint32_t utf8 = utf8_[byte];
        std::memcpy(cursor, &utf8, 4);
        cursor += utf8LengthOf(utf8);
    };
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    // Eight bytes at a time: text runs are copied as they are, everything else looked up.
    for (; end - in >= 8; in += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, in, 8);
        if (asciiIsItself_ && allPrintableAscii(word)) {
            std::memcpy(cursor, in, 8);
            cursor += 8;
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            put(static_cast<unsigned char>(in[i]));
        }
    }
    for (; in != end; ++in) {
        put(static_cast<unsigned char>(*in));
    }
    out.resize(static_cast<std::size_t>(cursor - out.data()));
}

void SingleByteDecoder::appendUtf8Part(std::string_view part, bool /*lineGoesOn*/,
                                       std::string& out) const {
    // A byte is a character: no part ever splits one.
    appendUtf8(part, out);
}

} // namespace vellumo
