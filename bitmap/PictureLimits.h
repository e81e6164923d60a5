#pragma once

#include <cstdint>
#include <limits>

namespace vellumo {

// The largest picture made, in device pixels: at most 32767 wide (as far as many programs that
// show pictures go), and as tall as PNG allows, 2^31 - 1 rows, so that the tallest art is drawn
// whole. The pixels in all may be bounded too; by default only the sides bound them, as a
// picture is drawn a band of rows at a time and never held whole.
struct PictureLimits {
    int maxWidth = 32767;
    int maxHeight = std::numeric_limits<std::int32_t>::max();
    std::int64_t maxPixels = std::int64_t{32767} * std::numeric_limits<std::int32_t>::max();
};

} // namespace vellumo
