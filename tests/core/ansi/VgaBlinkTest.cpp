#include "core/ansi/VgaBlink.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace vellumo {
namespace {

struct BlinkCase {
    std::int64_t ms;
    bool visible;
    std::int64_t nextChangeMs;
};

class VgaBlinkPhaseTest : public testing::TestWithParam<BlinkCase> {};

TEST_P(VgaBlinkPhaseTest, FollowsTheVgaRate) {
    const BlinkCase& c = GetParam();
    EXPECT_EQ(vgaBlinkPhase(c.ms), (BlinkPhase{c.visible, c.nextChangeMs}));
}

// Phases of 16 frames at 70.087 Hz, 228.289 ms each, start at 0, 228.289, 456.578, 684.867,
// 913.156 ms, ... ; after 14 161 phases (3 232 800 ms) one starts on a whole millisecond.
INSTANTIATE_TEST_SUITE_P(
    Moments, VgaBlinkPhaseTest,
    testing::Values(BlinkCase{0, true, 229}, BlinkCase{1, true, 229}, BlinkCase{228, true, 229},
                    BlinkCase{229, false, 457}, BlinkCase{456, false, 457},
                    BlinkCase{457, true, 685}, BlinkCase{684, true, 685},
                    BlinkCase{685, false, 914}, BlinkCase{913, false, 914},
                    BlinkCase{914, true, 1142},
                    // Around the first phase that starts on a whole millisecond: phase 14 161,
                    // an odd one, hidden.
                    BlinkCase{3'232'799, true, 3'232'800}, BlinkCase{3'232'800, false, 3'233'029},
                    // The pattern starts again, visible, after twice that.
                    BlinkCase{6'465'599, false, 6'465'600}, BlinkCase{6'465'600, true, 6'465'829},
                    // Before the art was shown counts as when it was.
                    BlinkCase{-1, true, 229},
                    BlinkCase{std::numeric_limits<std::int64_t>::min(), true, 229}),
    [](const auto& test) {
        const std::int64_t ms = test.param.ms;
        return ms < 0 ? "Before" + std::to_string(-(ms + 1)) : "At" + std::to_string(ms);
    });

TEST(VgaBlinkTest, ChangesAtTheDueTimeAndNotBetween) {
    // What a window does: ask once, set a timer for the change, ask again when it fires.
    std::int64_t now = 0;
    BlinkPhase phase = vgaBlinkPhase(now);
    int changes = 0;
    std::int64_t shownMs = 0;
    // An hour of blinking, checking each change and one moment before it.
    while (phase.nextChangeMs <= 3'600'000) {
        ASSERT_GT(phase.nextChangeMs, now);
        EXPECT_EQ(vgaBlinkPhase(phase.nextChangeMs - 1).visible, phase.visible);
        if (phase.visible) {
            shownMs += phase.nextChangeMs - now;
        }
        now = phase.nextChangeMs;
        const BlinkPhase next = vgaBlinkPhase(now);
        ASSERT_NE(next.visible, phase.visible) << now;
        // Every phase lasts 228 or 229 whole milliseconds.
        EXPECT_GE(next.nextChangeMs - now, 228) << now;
        EXPECT_LE(next.nextChangeMs - now, 229) << now;
        phase = next;
        ++changes;
    }
    // 3 600 000 ms / 228.289 ms a phase: no drift over the hour.
    EXPECT_EQ(changes, 15'769);
    EXPECT_NEAR(static_cast<double>(shownMs), 1'800'000.0, 229.0);
}

TEST(VgaBlinkTest, AnswersForTheLatestMomentsWithoutOverflow) {
    const std::int64_t latest = std::numeric_limits<std::int64_t>::max();
    const BlinkPhase phase = vgaBlinkPhase(latest);
    // Counted as a moment no more than one pattern of 6 465 600 ms earlier.
    EXPECT_GT(phase.nextChangeMs, latest - 6'465'600);
}

} // namespace
} // namespace vellumo
