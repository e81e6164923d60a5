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

// The window's new outer bounds after the screen snap: unless the new position is (0, 0), a
// left or top edge fewer than 10 pixels from screen coordinate 0 goes to 0, and a right or
// bottom edge - reckoned with the size the window had before the change - fewer than 10 pixels
// from its monitor's work area edge goes onto that edge. A position far from every screen is
// left as it is.
ScreenRect snapWindow(const ScreenRect& proposed, int previousWidth, int previousHeight,
                      const ScreenRect& workArea);

} // namespace vellumo
