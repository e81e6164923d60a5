#pragma once

#include "core/charsets/Charset.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// The most zero-width marks kept on one cell when a stretch is decoded for display, and drawn
// there, as terminals keep a few per cell. Real text puts two or three on a letter (Thai vowels
// and tones, Vietnamese accents, Hebrew points), and more than eight cannot be told apart on a
// cell a few pixels high; a line of nothing but marks would otherwise pile all of them on one
// cell and cost their number in work at every paint.
inline constexpr std::size_t kMostMarksPerCell = 8;

// A character start in a line: its byte offset from the line's start and the cell column it is
// drawn at. Columns count from the line's start in 64 bits, so that no line is too wide.
struct LinePlace {
    std::uint64_t byte = 0;
    std::uint64_t column = 0;
    friend bool operator==(const LinePlace&, const LinePlace&) = default;
};

inline constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

// A line, or a stretch of one, decoded for display on a grid of character cells.
struct DecodedLine {
    // One Unicode code point per element.
    std::u32string text;
    // column[i] is the cell where text[i] starts, counted from the line's start;
    // column.size() == text.size() + 1 and the last element is the column where the stretch
    // ends (for a whole line, its width in cells). East Asian wide characters take two cells, a
    // TAB reaches to the next multiple of eight, non-spacing marks take none.
    std::vector<std::uint64_t> column;
    // byte[i] is the offset in the line of the first byte of the sequence text[i] was decoded
    // from; byte.size() == text.size() + 1 and the last element is where the stretch ends.
    std::vector<std::uint64_t> byte;

    void clear() {
        text.clear();
        column.clear();
        byte.clear();
    }
};

// Decodes the bytes of one line with the code page of a charset. Made once per charset and
// kept: converters stay open and decoding a line allocates nothing per character. A decoder
// serves one thread at a time.
//
// A line of any length can be shown through the stretches of it that are on screen: advance()
// finds character starts and their columns from a known character start (such as the line's
// start) without decoding, and decodeStretch() decodes only the characters that cover some
// columns. Nothing here needs memory in proportion to a line's length.
//
// Code page 437, and any code that no charset entry has, decode as the IBM PC showed them: the
// DOS glyphs for bytes 0x01-0x1F and 0x7F (a smiley for 0x01, ... a house for 0x7F), while TAB
// stays a tab. Invalid or truncated multi-byte sequences give U+FFFD and never swallow the rest
// of the line.
class LineDecoder {
public:
    virtual ~LineDecoder() = default;

    // The whole line, every character of it. For lines of a size that can be held decoded
    // (pictures, tests); the view decodes stretches.
    virtual void decode(std::string_view bytes, DecodedLine& out) const = 0;

    // Steps over whole characters of `line` from `from`, a character start, and returns the
    // first character start that is at or past limit.byte or whose character would end past
    // limit.column, or else the line's end. A zero-width character at limit.column is stepped
    // over: it belongs to the character before it.
    virtual LinePlace advance(std::string_view line, LinePlace from, LinePlace limit) const = 0;

    // The characters of `line` from `from`, a character start, up to the first character that
    // takes a cell and starts at or past `toColumn` (or the line's end), into `out`: the
    // characters covering the columns up to `toColumn` and the marks on the last of them. At
    // most kMostMarksPerCell zero-width characters are kept on one cell; out.byte still tells
    // where each kept character came from.
    virtual void decodeStretch(std::string_view line, LinePlace from, std::uint64_t toColumn,
                               DecodedLine& out) const = 0;

    // Whether every byte decodes to exactly one UTF-16 unit, so that counting units needs no
    // decoding.
    virtual bool oneUtf16UnitPerByte() const noexcept { return false; }
    // Appends bytes that begin and end at character starts as UTF-16, every character kept.
    virtual void appendUtf16(std::string_view bytes, std::u16string& out) const = 0;

    // Appends the line as UTF-8 (TAB stays a TAB). The fast path for whole-file output.
    virtual void appendUtf8(std::string_view bytes, std::string& out) const = 0;

    // Appends a line that arrives in parts as UTF-8: every part but the line's last is given
    // with `lineGoesOn`. A character whose bytes are split between two parts is decoded whole,
    // and memory stays that of one part however long the line. Until the line's last part the
    // decoder must not be used for anything else.
    virtual void appendUtf8Part(std::string_view part, bool lineGoesOn, std::string& out) const = 0;
};

std::unique_ptr<LineDecoder> makeLineDecoder(CharsetCode code);

} // namespace vellumo
