#pragma once

namespace vellumo {

// Gathers wheel movement into whole notches of 120 units, as the window's wheel handlers
// expect. The sum is signed (positive away from the user), lives as long as the window and is
// never cleared, so small touchpad deltas add up exactly like wheel notches.
class WheelAccumulator {
public:
    // Adds one wheel event's angle delta. Returns how many notch handlers to run: N > 0 runs
    // the "wheel up" handler N times, N < 0 the "wheel down" handler -N times.
    int add(int angleDelta);

    int sum() const { return sum_; }

private:
    int sum_ = 0;
};

} // namespace vellumo
