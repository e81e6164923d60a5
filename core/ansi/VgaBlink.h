#pragma once

#include <cstdint>

namespace vellumo {

// Where blinking cells are in their blink at some moment, and when that next changes.
struct BlinkPhase {
    bool visible = true;
    // Milliseconds since the art was shown at which the cells next appear or vanish: the first
    // whole millisecond of the next phase, always later than the moment asked about.
    std::int64_t nextChangeMs = 0;

    friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

// The blink of cells with the blink attribute, as a VGA text screen shows them when iCE colors
// are off: visible when the art is shown, then hidden and visible by turns, each for 16 frames
// of the 70 Hz text mode, about 228 ms. The phases are counted from the moment the art was
// shown, in whole frames, so a window that sets one timer for each change never drifts from
// the screen it stands in for however late its timers fire. A moment before the art was shown
// counts as the moment it was.
BlinkPhase vgaBlinkPhase(std::int64_t msSinceShown) noexcept;

} // namespace vellumo
