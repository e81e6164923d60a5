#pragma once

#include <compare>
#include <cstddef>

namespace vellumo {

// A place in the text: a line and a byte offset in it where a character starts (index equal to
// the line's length is its end). A DecodedLine's `byte` tells which of its characters that is.
struct TextPosition {
    std::size_t line = 0;
    std::size_t index = 0;
    friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

} // namespace vellumo
