#pragma once

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/AnsiInterpreter.h"

#include <algorithm>
#include <cstddef>

namespace vellumo {

// The most rows a screen of art `width` columns wide (>= 1) takes in: as many as the reading
// asks for, never more than the cells every screen is capped at, and at least one.
constexpr std::size_t mostArtRows(std::size_t width, const AnsiReadLimits& limits) noexcept {
    return std::max<std::size_t>(std::min(limits.mostRows, kMostAnsiCells / width), 1);
}

} // namespace vellumo
