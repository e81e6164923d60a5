#include "core/ansi/VgaPalette.h"

namespace vellumo {

std::uint32_t paletteRgb(std::uint8_t index) noexcept {
    if (index < kVgaColors.size()) {
        return kVgaColors[index];
    }
    if (index < 232) {
        // The cube's six levels: none, then 95 and steps of 40 up to 255.
        const auto level = [](unsigned step) { return step == 0 ? 0U : 55U + step * 40U; };
        const unsigned cube = index - 16U;
        return (level(cube / 36) << 16) | (level(cube / 6 % 6) << 8) | level(cube % 6);
    }
    const unsigned grey = 8U + (index - 232U) * 10U;
    return (grey << 16) | (grey << 8) | grey;
}

} // namespace vellumo
