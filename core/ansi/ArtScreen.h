#pragma once

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/AnsiScreen.h"
#include "core/ansi/VgaPalette.h"
#include "core/document/SauceRecord.h"
#include "core/fonts/SauceFontName.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vellumo {

// A screen of art as a painter draws it, whatever format the art came in: the cells, the font
// and code page that draw their bytes, the sixteen colours their looks name, and how the screen
// showed them. Readers of art formats fill it; painters only read it.
struct ArtScreen {
    AnsiScreen cells;
    // The face, cell size and code page the art was drawn with.
    SauceFontChoice font;
    // A font the art carries itself, for formats that hold one: a byte a glyph row (leftmost
    // pixel highest), font.cell.height rows for each of its 256 or 512 glyphs. Empty when the
    // art uses its face's own font.
    std::vector<std::uint8_t> embeddedFont;
    // The colours of palette entries 0-15; a format with its own palette replaces them.
    std::array<std::uint32_t, 16> palette = kVgaColors;
    // A blinking cell's background is bright instead (the blink bit as the eighth colour bit).
    bool iceColors = false;
    // The art was drawn for a screen whose pixels are taller than wide (SAUCE's legacy aspect
    // ratio): shown square, it looks squashed.
    bool legacyAspect = false;
    // The record the file ends with, when it has one.
    std::optional<SauceRecord> sauce;
};

// The model of ANSI art as its SAUCE record describes it: the font the record names (with its
// letter spacing), iCE colours and the aspect ratio flag. A file without a record is VGA art.
ArtScreen artScreenOf(AnsiArt art);

// Reads a file as art into the model, in the format artFormatOf() finds (ANSI as
// readAnsiArtFile() reads it); nullopt for text. The readers of the formats live with it in
// core/formats/ArtFileReader.cpp. Throws OpenError for a file that cannot be read or holds too
// little of its format to show. The overrides amend the record once the format is known (they
// never make a file art), for the formats whose record says how to draw them.
std::optional<ArtScreen> readArtScreen(const std::filesystem::path& file,
                                       const AnsiReadLimits& limits = {},
                                       const SauceOverrides& overrides = {});

} // namespace vellumo
