#include "core/window/ScreenSnap.h"

#include <climits>
#include <gtest/gtest.h>
#include <ostream>

namespace vellumo {

void PrintTo(const ScreenRect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

namespace {

constexpr ScreenRect kScreen{0, 0, 1920, 1040};
constexpr ScreenRect kRightScreen{1920, 0, 1280, 1024};
constexpr ScreenRect kScreenBelowPanel{0, 30, 1920, 1050};

struct SnapCase {
    const char* name;
    ScreenRect proposed;
    int previousWidth;
    int previousHeight;
    ScreenRect workArea;
    ScreenRect expected;
};

void PrintTo(const SnapCase& c, std::ostream* out) {
    *out << c.name;
}

class SnapWindow : public testing::TestWithParam<SnapCase> {};

TEST_P(SnapWindow, PutsNearEdgesOntoTheScreenEdges) {
    const SnapCase& c = GetParam();
    EXPECT_EQ(snapWindow(c.proposed, c.previousWidth, c.previousHeight, c.workArea), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapWindow,
    testing::Values(
        SnapCase{"Origin", {0, 0, 570, 410}, 570, 410, kScreen, {0, 0, 570, 410}},
        SnapCase{"OriginEvenWithRightEdgeNear",
                 {0, 0, 1915, 1035},
                 1915,
                 1035,
                 kScreen,
                 {0, 0, 1915, 1035}},
        SnapCase{"TopOfFive", {300, 5, 570, 410}, 570, 410, kScreen, {300, 0, 570, 410}},
        SnapCase{"LeftOfFive", {5, 300, 570, 410}, 570, 410, kScreen, {0, 300, 570, 410}},
        SnapCase{"LeftZeroTopNear", {0, 5, 570, 410}, 570, 410, kScreen, {0, 0, 570, 410}},
        SnapCase{"JustOffScreen", {-9, -9, 570, 410}, 570, 410, kScreen, {0, 0, 570, 410}},
        SnapCase{"TenAwayStays", {10, -10, 570, 410}, 570, 410, kScreen, {10, -10, 570, 410}},
        SnapCase{
            "RightEdgeInside", {1345, 300, 570, 410}, 570, 410, kScreen, {1350, 300, 570, 410}},
        SnapCase{
            "RightEdgeOutside", {1359, 300, 570, 410}, 570, 410, kScreen, {1350, 300, 570, 410}},
        SnapCase{
            "RightEdgeTenAway", {1360, 300, 570, 410}, 570, 410, kScreen, {1360, 300, 570, 410}},
        SnapCase{"BottomEdge", {300, 627, 570, 410}, 570, 410, kScreen, {300, 630, 570, 410}},
        SnapCase{
            "PreviousSizeCounts", {1345, 300, 600, 410}, 570, 410, kScreen, {1350, 300, 600, 410}},
        SnapCase{"NewSizeDoesNot", {1315, 300, 600, 410}, 570, 410, kScreen, {1315, 300, 600, 410}},
        SnapCase{"SecondMonitorRightEdge",
                 {2626, 100, 570, 410},
                 570,
                 410,
                 kRightScreen,
                 {2630, 100, 570, 410}},
        SnapCase{"SecondMonitorLeftEdgeNotSnapped",
                 {1925, 100, 570, 410},
                 570,
                 410,
                 kRightScreen,
                 {1925, 100, 570, 410}},
        SnapCase{"TopIsScreenZeroNotWorkArea",
                 {300, 5, 570, 410},
                 570,
                 410,
                 kScreenBelowPanel,
                 {300, 0, 570, 410}},
        SnapCase{"FarAway", {5000, 5000, 570, 410}, 570, 410, kScreen, {5000, 5000, 570, 410}},
        SnapCase{"FarAwayNegative",
                 {-3000, -3000, 570, 410},
                 570,
                 410,
                 kScreen,
                 {-3000, -3000, 570, 410}},
        SnapCase{"ExtremeValues",
                 {INT_MIN, INT_MAX, INT_MAX, INT_MAX},
                 INT_MAX,
                 INT_MAX,
                 kScreen,
                 {INT_MIN, INT_MAX, INT_MAX, INT_MAX}}));

} // namespace
} // namespace vellumo
