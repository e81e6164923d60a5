#pragma once

#include <cstdint>

namespace vellumo {

// The column a TAB at `column` reaches: the next multiple of eight.
constexpr std::uint64_t tabStopAfter(std::uint64_t column) noexcept {
    return (column / 8 + 1) * 8;
}

} // namespace vellumo
