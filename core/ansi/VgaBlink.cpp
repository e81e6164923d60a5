#include "core/ansi/VgaBlink.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace vellumo {

namespace {

// IBM's VGA blinks attribute-blink characters at 1/32 of the vertical rate, half of that time
// shown and half hidden (the cursor blinks twice as fast). Its 25-line text mode draws frames
// of 449 lines of 900 pixels (100 characters of nine) from a 28.322 MHz dot clock: 70.087 Hz.
// A phase of 16 frames is 16 * 449 * 900 / 28 322 000 s = 228.289 ms, a whole blink 456.6 ms.
// In whole numbers a phase lasts kPhaseNumerator / kPhaseDenominator ms.
constexpr std::int64_t kPhaseDots = std::int64_t{16} * 449 * 900 * 1000;
constexpr std::int64_t kDotsPerMs = 28'322'000;
constexpr std::int64_t kPhaseNumerator = kPhaseDots / std::gcd(kPhaseDots, kDotsPerMs);
constexpr std::int64_t kPhaseDenominator = kDotsPerMs / std::gcd(kPhaseDots, kDotsPerMs);
// Twice kPhaseDenominator phases take a whole number of milliseconds and end visible, as the
// blink starts: the pattern repeats with that period (some 1.8 hours), which keeps the
// products below small for any moment.
constexpr std::int64_t kPatternMs = 2 * kPhaseNumerator;

} // namespace

BlinkPhase vgaBlinkPhase(std::int64_t msSinceShown) noexcept {
    // Past some 290 million years a moment counts as that: the answer must still fit.
    constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max() - kPatternMs;
    const std::int64_t ms = std::clamp<std::int64_t>(msSinceShown, 0, kLatest);
    const std::int64_t patternStart = ms - ms % kPatternMs;
    const std::int64_t phase = ms % kPatternMs * kPhaseDenominator / kPhaseNumerator;
    // The first whole millisecond of the next phase.
    const std::int64_t nextStart =
        ((phase + 1) * kPhaseNumerator + kPhaseDenominator - 1) / kPhaseDenominator;
    return {phase % 2 == 0, patternStart + nextStart};
}

} // namespace vellumo
