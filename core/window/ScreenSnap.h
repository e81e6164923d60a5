#pragma once

namespace vellumo {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The window's new outer bounds after the screen snap. A change that moves the window, unless
// to (0, 0) itself, snaps: a left or top edge fewer than 10 pixels from screen coordinate 0 goes
// to 0, and a right or bottom edge fewer than 10 pixels from its monitor's work area edge goes
// onto that edge, reckoned where that edge will really stand, with the new size. A change that
// keeps the window's place (a resize from the bottom-right) never moves it: a window put back at
// its stored place and then given its stored size stays where it was stored. A position far from
// every screen is left as it is.
ScreenRect snapWindow(const ScreenRect& proposed, const ScreenRect& current,
                      const ScreenRect& workArea);

} // namespace vellumo
