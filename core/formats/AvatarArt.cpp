/*
 * Reads Avatar art as ANSI art: the SAUCE record and limits give the width, iCE colours and cell
 * cap, and avatarCodes is turned on over them.
 */
#include "core/formats/AvatarArt.h"

#include "core/formats/SauceAnsiOptions.h"

#include <algorithm>

namespace vellumo {

AnsiOptions avatarArtOptions(const std::optional<SauceRecord>& sauce,
                             const AnsiReadLimits& limits) {
    AnsiOptions options = sauceAnsiOptions(sauce, limits);
    options.avatarCodes = true;
    return options;
}

ArtScreen readAvatarArt(std::string_view text, const std::optional<SauceRecord>& sauce,
                        const AnsiReadLimits& limits) {
    // Only the first limits.mostTextBytes bytes are interpreted. The minimum is taken in 64 bits,
    // so it never exceeds text.size().
    const std::string_view read =
        text.substr(0, std::min<std::uint64_t>(text.size(), limits.mostTextBytes));
    return artScreenOf(AnsiArt{interpretAnsi(read, avatarArtOptions(sauce, limits)), sauce});
}

} // namespace vellumo
