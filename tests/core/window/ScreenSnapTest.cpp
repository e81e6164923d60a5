/*
 * Tests snapWindow, which takes a proposed window rectangle, the current one and a work area, and
 * returns where the window should stand. A left or top edge fewer than 10 pixels from zero moves
 * to zero. A right or bottom edge that near the work area's right or bottom moves onto it,
 * reckoned with the proposed size. A window already at zero stays there even when its far edges
 * are also near. A proposal at the current place comes back unchanged, and far-off or extreme
 * coordinates pass through as given.
 */
#include "core/window/ScreenSnap.h"

#include <climits>
#include <gtest/gtest.h>
#include <ostream>

namespace vellumo {

// gtest finds this overload by argument-dependent lookup and prints rectangles in failure messages
// as left, top, width x height.
void PrintTo(const ScreenRect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

namespace {

// Rectangles are left, top, width, height, so this screen's right edge is at 1920 and its bottom
// at 1040.
constexpr ScreenRect kScreen{0, 0, 1920, 1040};
// A second monitor to the right of the first; its right edge is 1920 + 1280 = 3200.
constexpr ScreenRect kRightScreen{1920, 0, 1280, 1024};
// A work area starting 30 pixels down, whose top differs from screen zero.
constexpr ScreenRect kScreenBelowPanel{0, 30, 1920, 1050};
// Right edge 1280 and bottom 1024, used by the in-place resizes.
constexpr ScreenRect kSmallScreen{0, 0, 1280, 1024};

// Where a moved window stood before, at the size it keeps.
constexpr ScreenRect kFrom{100, 100, 570, 410};

// proposed is where the move or resize would put the window; current is where it stands now.
struct SnapCase {
    const char* name;
    ScreenRect proposed;
    ScreenRect current;
    ScreenRect workArea;
    ScreenRect expected;
};

void PrintTo(const SnapCase& c, std::ostream* out) {
    *out << c.name;
}

class SnapWindow : public testing::TestWithParam<SnapCase> {};

TEST_P(SnapWindow, PutsNearEdgesOntoTheScreenEdges) {
    const SnapCase& c = GetParam();
    // In the resizes the proposed left and top equal the current ones. So 719 + 300 = 1019, 5
    // short of the small screen's 1024, still comes back as proposed.
    EXPECT_EQ(snapWindow(c.proposed, c.current, c.workArea), c.expected);
}

// Worked numbers for the right edge: 1345 + 570 = 1915 is 5 short of 1920, and 1359 + 570 = 1929
// is 9 past it; both snap to 1920 - 570 = 1350. 1360 ends 10 past and stays. The bottom works the
// same way: 627 + 410 = 1037 gives 1040 - 410 = 630. On the right screen, 2626 + 570 = 3196 snaps
// to 2630, but a left edge of 1925 stays, because left edges snap only to zero. With the new sizes
// below, 1315 + 600 = 1915 snaps to 1320.
INSTANTIATE_TEST_SUITE_P(
    Moves, SnapWindow,
    testing::Values(
        SnapCase{"Origin", {0, 0, 570, 410}, kFrom, kScreen, {0, 0, 570, 410}},
        SnapCase{"OriginEvenWithRightEdgeNear",
                 {0, 0, 1915, 1035},
                 {100, 100, 1915, 1035},
                 kScreen,
                 {0, 0, 1915, 1035}},
        SnapCase{"TopOfFive", {300, 5, 570, 410}, kFrom, kScreen, {300, 0, 570, 410}},
        SnapCase{"LeftOfFive", {5, 300, 570, 410}, kFrom, kScreen, {0, 300, 570, 410}},
        SnapCase{"LeftZeroTopNear", {0, 5, 570, 410}, kFrom, kScreen, {0, 0, 570, 410}},
        SnapCase{"JustOffScreen", {-9, -9, 570, 410}, kFrom, kScreen, {0, 0, 570, 410}},
        SnapCase{"TenAwayStays", {10, -10, 570, 410}, kFrom, kScreen, {10, -10, 570, 410}},
        SnapCase{"RightEdgeInside", {1345, 300, 570, 410}, kFrom, kScreen, {1350, 300, 570, 410}},
        SnapCase{"RightEdgeOutside", {1359, 300, 570, 410}, kFrom, kScreen, {1350, 300, 570, 410}},
        SnapCase{"RightEdgeTenAway", {1360, 300, 570, 410}, kFrom, kScreen, {1360, 300, 570, 410}},
        SnapCase{"BottomEdge", {300, 627, 570, 410}, kFrom, kScreen, {300, 630, 570, 410}},
        SnapCase{"SecondMonitorRightEdge",
                 {2626, 100, 570, 410},
                 kFrom,
                 kRightScreen,
                 {2630, 100, 570, 410}},
        SnapCase{"SecondMonitorLeftEdgeNotSnapped",
                 {1925, 100, 570, 410},
                 kFrom,
                 kRightScreen,
                 {1925, 100, 570, 410}},
        SnapCase{"TopIsScreenZeroNotWorkArea",
                 {300, 5, 570, 410},
                 kFrom,
                 kScreenBelowPanel,
                 {300, 0, 570, 410}},
        SnapCase{"FarAway", {5000, 5000, 570, 410}, kFrom, kScreen, {5000, 5000, 570, 410}},
        SnapCase{
            "FarAwayNegative", {-3000, -3000, 570, 410}, kFrom, kScreen, {-3000, -3000, 570, 410}},
        SnapCase{"ExtremeValues",
                 {INT_MIN, INT_MAX, INT_MAX, INT_MAX},
                 {0, 0, INT_MAX, INT_MAX},
                 kScreen,
                 {INT_MIN, INT_MAX, INT_MAX, INT_MAX}}));

// A window moved and resized at once: its right and bottom edges are reckoned where they will
// stand, with the new size, not the old one.
INSTANTIATE_TEST_SUITE_P(MovesWithANewSize, SnapWindow,
                         testing::Values(SnapCase{"NewWidthBringsTheRightEdgeNear",
                                                  {1315, 300, 600, 410},
                                                  kFrom,
                                                  kScreen,
                                                  {1320, 300, 600, 410}},
                                         SnapCase{"OldWidthDoesNotCount",
                                                  {1345, 300, 600, 410},
                                                  kFrom,
                                                  kScreen,
                                                  {1345, 300, 600, 410}},
                                         SnapCase{"NewHeightBringsTheBottomEdgeNear",
                                                  {300, 300, 570, 735},
                                                  kFrom,
                                                  kScreen,
                                                  {300, 305, 570, 735}}));

// A resize that keeps the window's place never moves it, however near an edge it ends: the
// stored bounds applied one after another - top, left, height, width - come back as stored.
INSTANTIATE_TEST_SUITE_P(ResizesInPlace, SnapWindow,
                         testing::Values(SnapCase{"HeightNearTheBottom",
                                                  {100, 719, 570, 300},
                                                  {100, 719, 570, 410},
                                                  kSmallScreen,
                                                  {100, 719, 570, 300}},
                                         SnapCase{"WidthAfterAHeightNearTheBottom",
                                                  {100, 719, 600, 300},
                                                  {100, 719, 570, 300},
                                                  kSmallScreen,
                                                  {100, 719, 600, 300}},
                                         SnapCase{"UnchangedWidthOneFromTheBottom",
                                                  {100, 300, 570, 723},
                                                  {100, 300, 570, 723},
                                                  kSmallScreen,
                                                  {100, 300, 570, 723}},
                                         SnapCase{"TallerToFiveFromTheBottom",
                                                  {100, 519, 570, 500},
                                                  {100, 519, 570, 410},
                                                  kSmallScreen,
                                                  {100, 519, 570, 500}},
                                         SnapCase{"NarrowerToFiveFromTheRight",
                                                  {975, 100, 300, 410},
                                                  {975, 100, 570, 410},
                                                  kSmallScreen,
                                                  {975, 100, 300, 410}},
                                         SnapCase{"NearTheTopLeftStaysToo",
                                                  {5, 5, 300, 410},
                                                  {5, 5, 570, 410},
                                                  kSmallScreen,
                                                  {5, 5, 300, 410}}));

} // namespace
} // namespace vellumo
