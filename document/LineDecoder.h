#pragma once

#include "document/Charset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// One line decoded for display on a grid of character cells.
struct DecodedLine {
    // One Unicode code point per element.
    std::u32string text;
    // column[i] is the cell where text[i] starts; column.size() == text.size() + 1 and the last
    // element is the line's width in cells. East Asian wide characters take two cells, a TAB
    // reaches to the next multiple of eight, non-spacing marks take none.
    std::vector<std::uint32_t> column;

    void clear() {
        text.clear();
        column.clear();
    }
};

// Decodes the bytes of one line with the code page of a charset. Made once per charset and
// kept: converters stay open and decoding a line allocates nothing per character. A decoder
// serves one thread at a time.
//
// Code page 437, and any code that no charset entry has, decode as the IBM PC showed them: the
// DOS glyphs for bytes 0x01-0x1F and 0x7F (a smiley for 0x01, ... a house for 0x7F), while TAB
// stays a tab. Invalid or truncated multi-byte sequences give U+FFFD and never swallow the rest
// of the line.
class LineDecoder {
public:
    virtual ~LineDecoder() = default;

    virtual void decode(std::string_view bytes, DecodedLine& out) const = 0;

    // Appends the line as UTF-8 (TAB stays a TAB). The fast path for whole-file output.
    virtual void appendUtf8(std::string_view bytes, std::string& out) const = 0;
};

std::unique_ptr<LineDecoder> makeLineDecoder(CharsetCode code);

} // namespace vellumo
