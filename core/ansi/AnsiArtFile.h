#pragma once

#include "core/ansi/AnsiScreen.h"
#include "core/document/SauceRecord.h"

#include <filesystem>
#include <optional>

namespace vellumo {

// Reads a file as ANSI art when it is one, by its name or its SAUCE record (see isAnsiFile):
// the screen its text draws, as wide as the record says and with iCE colors when its flags ask
// for them. nullopt for any other file, which is text. The file is read a piece at a time, so
// memory is the screen's, never the file's. Throws OpenError as reading any file does.
std::optional<AnsiScreen> readAnsiArt(const std::filesystem::path& file);

// ANSI art as a file holds it: the screen, and the SAUCE record when the file has one (for what
// a viewer tells of the art besides drawing it).
struct AnsiArt {
    AnsiScreen screen;
    std::optional<SauceRecord> sauce;
};

// The same reading, keeping the record.
std::optional<AnsiArt> readAnsiArtFile(const std::filesystem::path& file);

} // namespace vellumo
