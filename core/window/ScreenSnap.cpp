#include "core/window/ScreenSnap.h"

#include <cstdint>
#include <cstdlib>

namespace vellumo {

namespace {

constexpr std::int64_t kSnapDistance = 10;

// Stored positions may be any 32-bit value: reckon in 64 bits so no sum overflows.
bool near(std::int64_t a, std::int64_t b) {
    return std::llabs(a - b) < kSnapDistance;
}

} // namespace

ScreenRect snapWindow(const ScreenRect& proposed, const ScreenRect& current,
                      const ScreenRect& workArea) {
    ScreenRect result = proposed;
    const bool moves = proposed.left != current.left || proposed.top != current.top;
    if (!moves || (proposed.left == 0 && proposed.top == 0)) {
        return result;
    }
    if (near(result.left, 0)) {
        result.left = 0;
    }
    if (near(result.top, 0)) {
        result.top = 0;
    }
    const std::int64_t workRight = std::int64_t{workArea.left} + workArea.width;
    const std::int64_t workBottom = std::int64_t{workArea.top} + workArea.height;
    if (near(std::int64_t{result.left} + proposed.width, workRight)) {
        result.left = static_cast<int>(workRight - proposed.width);
    }
    if (near(std::int64_t{result.top} + proposed.height, workBottom)) {
        result.top = static_cast<int>(workBottom - proposed.height);
    }
    return result;
}

} // namespace vellumo
