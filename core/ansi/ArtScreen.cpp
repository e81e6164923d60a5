#include "core/ansi/ArtScreen.h"

#include "core/fonts/LetterSpacing.h"

#include <string_view>
#include <utility>

namespace vellumo {

namespace {

// SAUCE flag bit 0 lends the blink bit to the background; bits 3-4 give the aspect ratio, 01
// for the legacy one of a 4:3 screen showing taller-than-wide pixels.
constexpr std::uint8_t kSauceIceColors = 0x01;
constexpr std::uint8_t kSauceAspectMask = 0x18;
constexpr std::uint8_t kSauceLegacyAspect = 0x08;

} // namespace

ArtScreen artScreenOf(AnsiArt art) {
    ArtScreen screen{.cells = std::move(art.screen), .font = {}, .embeddedFont = {}, .sauce = {}};
    screen.sauce = std::move(art.sauce);
    if (screen.sauce) {
        const SauceRecord& record = *screen.sauce;
        screen.font =
            chooseSauceFont(std::string_view(record.fontName), letterSpacingOf(record.flags));
        screen.iceColors = (record.flags & kSauceIceColors) != 0;
        screen.legacyAspect = (record.flags & kSauceAspectMask) == kSauceLegacyAspect;
    }
    return screen;
}

} // namespace vellumo
