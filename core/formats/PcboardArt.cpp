/*
 * Reads PCBoard art as ANSI art: the SAUCE record and limits give the width, iCE colours and cell
 * cap, and pcboardCodes is turned on over them.
 */
#include "core/formats/PcboardArt.h"

#include "core/formats/SauceAnsiOptions.h"

#include <algorithm>

namespace vellumo {

AnsiOptions pcboardArtOptions(const std::optional<SauceRecord>& sauce,
                              const AnsiReadLimits& limits) {
    AnsiOptions options = sauceAnsiOptions(sauce, limits);
    options.pcboardCodes = true;
    return options;
}

ArtScreen readPcboardArt(std::string_view text, const std::optional<SauceRecord>& sauce,
                         const AnsiReadLimits& limits) {
    // Only the first limits.mostTextBytes bytes are interpreted. The minimum is taken in 64 bits,
    // so it never exceeds text.size().
    const std::string_view read =
        text.substr(0, std::min<std::uint64_t>(text.size(), limits.mostTextBytes));
    return artScreenOf(AnsiArt{interpretAnsi(read, pcboardArtOptions(sauce, limits)), sauce});
}

} // namespace vellumo
