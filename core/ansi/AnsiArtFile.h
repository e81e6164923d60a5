#pragma once

#include "core/ansi/AnsiScreen.h"
#include "core/document/SauceOverrides.h"
#include "core/document/SauceRecord.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

namespace vellumo {

// How much of a file's art is read: no more than the first mostTextBytes of its text, and no
// more rows than mostRows (nor than the interpreter's own cap). A preview that shows only the
// top of the art need not read a file of any size to its end.
struct AnsiReadLimits {
    std::uint64_t mostTextBytes = std::numeric_limits<std::uint64_t>::max();
    std::size_t mostRows = std::numeric_limits<std::size_t>::max();
};

// Reads a file as ANSI art when it is one, by its name or its SAUCE record (see isAnsiFile):
// the screen its text draws, as wide as the record says and with iCE colors when its flags ask
// for them. nullopt for any other file, which is text. The file is read a piece at a time, so
// memory is the screen's, never the file's. Throws OpenError as reading any file does.
std::optional<AnsiScreen> readAnsiArt(const std::filesystem::path& file,
                                      const AnsiReadLimits& limits = {});

// ANSI art as a file holds it: the screen, and the SAUCE record when the file has one (for what
// a viewer tells of the art besides drawing it).
struct AnsiArt {
    AnsiScreen screen;
    std::optional<SauceRecord> sauce;
};

// The same reading, keeping the record (as the overrides amend it, see AnsiArtReading::open()).
std::optional<AnsiArt> readAnsiArtFile(const std::filesystem::path& file,
                                       const AnsiReadLimits& limits = {},
                                       const SauceOverrides& overrides = {});

} // namespace vellumo
