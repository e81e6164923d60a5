#pragma once

#include "core/document/SauceRecord.h"

#include <string_view>

namespace vellumo {

// The art formats a file can hold; Text for any file that is none of them.
enum class ArtFormat {
    Text,
    Ansi,
    XBin,
    BinaryText,
    ArtWorx,
    IceDraw,
    TundraDraw,
    PCBoard,
    Avatar,
};

// The bytes at the start of a file that artFormatOf() looks at for a format's signature.
inline constexpr std::size_t kArtFormatHeadBytes = 9;

// Which format a file holds, from the strongest evidence it has: a signature at its start
// (XBin's, TundraDraw's), else its name's extension in any case, else its SAUCE record's data
// and file types (pass nullptr when it has none). Names that say ANSI and records of ANSI keep
// the file ANSI exactly as isAnsiFile() does. A file with none of these is text, whatever bytes
// it holds: an .nfo stays text.
ArtFormat artFormatOf(std::string_view fileName, std::string_view head, const SauceRecord* sauce);

} // namespace vellumo
