#pragma once

#include <cstdint>

namespace vellumo {

// How many cells of a fixed-pitch grid a character takes: 2 for East Asian wide and fullwidth
// characters, 0 for non-spacing and enclosing marks (they sit on the character before them),
// 1 for everything else. TAB is the caller's business: its width depends on its column.
std::uint32_t cellWidth(char32_t codePoint) noexcept;

} // namespace vellumo
