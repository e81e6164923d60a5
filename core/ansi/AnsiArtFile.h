#pragma once

#include "core/ansi/AnsiScreen.h"

#include <filesystem>
#include <optional>

namespace vellumo {

// Reads a file as ANSI art when it is one, by its name or its SAUCE record (see isAnsiFile):
// the screen its text draws, as wide as the record says and with iCE colors when its flags ask
// for them. nullopt for any other file, which is text. The file is read a piece at a time, so
// memory is the screen's, never the file's. Throws OpenError as reading any file does.
std::optional<AnsiScreen> readAnsiArt(const std::filesystem::path& file);

} // namespace vellumo
