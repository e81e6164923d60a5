/*
 * Tests WheelAccumulator. Each add puts a delta into a running sum and returns how many whole
 * notches of 120 the sum holds, signed by direction; the remainder is kept and sum reports it. The
 * remainder carries across calls and across directions: -100 then 250 gives 150, one notch,
 * leaving 30. The notch count truncates toward zero, so -1000 gives -8 notches and leaves -40.
 */
#include "core/window/WheelAccumulator.h"

#include <climits>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace vellumo {
namespace {

struct WheelCase {
    const char* name;
    std::vector<int> deltas;
    std::vector<int> runs; // handler runs after each delta: + up, - down
    int finalSum;
};

void PrintTo(const WheelCase& c, std::ostream* out) {
    *out << c.name;
}

class WheelGathering : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelGathering, RunsOneHandlerPerWholeNotch) {
    const WheelCase& c = GetParam();
    WheelAccumulator wheel;
    std::vector<int> runs;
    // The result of each add is recorded in order, so a case shows on which delta the handler
    // runs.
    for (const int delta : c.deltas) {
        runs.push_back(wheel.add(delta));
    }
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(wheel.sum(), c.finalSum);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelGathering,
    testing::Values(
        WheelCase{"NotchAway", {120}, {1}, 0}, WheelCase{"NotchTowards", {-120}, {-1}, 0},
        WheelCase{"TwoHalves", {60, 60}, {0, 1}, 0},
        WheelCase{"ThreeNotchesAtOnce", {-360}, {-3}, 0},
        WheelCase{"ThreeNotchesAway", {360}, {3}, 0},
        WheelCase{"AwayThenTowards", {60, -120, -60}, {0, 0, -1}, 0},
        WheelCase{"Touchpad", {15, 15, 15, 15, 15, 15, 15, 15}, {0, 0, 0, 0, 0, 0, 0, 1}, 0},
        WheelCase{"RemainderKept", {100, 100, 100}, {0, 1, 1}, 60},
        WheelCase{"LargeTowards", {-1000}, {-8}, -40},
        WheelCase{"RemainderCountsAcrossDirections", {-100, 250}, {0, 1}, 30},
        WheelCase{"Nothing", {0}, {0}, 0},
        // 2147483647 = 17895697 * 120 + 7; 7 + 2147483647 = 17895697 * 120 + 14;
        // 14 - 2147483648 = -17895696 * 120 - 114.
        WheelCase{"Extremes", {INT_MAX, INT_MAX, INT_MIN}, {17895697, 17895697, -17895696}, -114}));

} // namespace
} // namespace vellumo
