#include "core/window/WheelAccumulator.h"

#include <cstdint>

namespace vellumo {

namespace {

constexpr std::int64_t kNotch = 120;

} // namespace

int WheelAccumulator::add(int angleDelta) {
    // Taking 120 off the magnitude while it is at least 120, the remainder keeping its sign, is
    // division truncated towards zero; 64 bits keep a huge delta from overflowing the sum.
    const std::int64_t total = std::int64_t{sum_} + angleDelta;
    sum_ = static_cast<int>(total % kNotch);
    return static_cast<int>(total / kNotch);
}

} // namespace vellumo
