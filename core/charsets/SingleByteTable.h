#pragma once

#include <array>
#include <cstdint>

namespace vellumo {

// What one byte of a single-byte code page stands for on its own, as ICU decodes it (and for
// code page 437 as Windows does, where IBM's table differs): one BMP code point, U+FFFD for a
// byte the code page leaves unassigned, and the cells it takes as cellWidth() counts them.
struct SingleByteCharacter {
    char32_t codePoint;
    std::uint8_t width;
};

// The 256 bytes of a code page. The tables are written out from ICU when the program is built,
// so decoding a single-byte code page neither opens an ICU converter nor looks up a character
// property at run time.
using SingleByteTable = std::array<SingleByteCharacter, 256>;

// The table of a single-byte code page that a charset uses (or the DOS code page), or nullptr
// for any other code page.
const SingleByteTable* findSingleByteTable(int codePage) noexcept;

} // namespace vellumo
