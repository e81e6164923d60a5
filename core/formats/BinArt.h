#pragma once

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/ArtScreen.h"
#include "core/document/SauceRecord.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vellumo {

// Binary text with no record to give its width fills a screen this wide.
inline constexpr std::size_t kDefaultBinWidth = 160;

// The width of binary text: a SAUCE record of data type 5 (BinaryText) gives it as its file
// type byte, the columns over two; any other record, none at all or a file type of 0 leave it
// at kDefaultBinWidth.
std::size_t binWidth(const std::optional<SauceRecord>& sauce);

// Reads binary text (.bin): a dump of text-mode video memory, character and attribute byte for
// each cell, row after row, binWidth() columns wide. `text` is the file's bytes before its SAUCE
// trailer. iCE colours, the font, its letter spacing and the aspect come from the record as for
// ANSI art; without one the art is VGA's, blinking. An odd last byte is dropped; rows past
// limits.mostRows or the cell cap are cut. Any bytes are binary text, so nothing is an error.
ArtScreen readBinArt(std::string_view text, const std::optional<SauceRecord>& sauce,
                     const AnsiReadLimits& limits = {});

} // namespace vellumo
