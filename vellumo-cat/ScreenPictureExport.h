#pragma once

#include "bitmap/GlyphMasks.h"
#include "core/ansi/ArtScreen.h"
#include "core/files/AtomicOutputFile.h"
#include "core/options/CatOptions.h"
#include "png/PngRowEncoder.h"

#include <filesystem>
#include <string>

namespace vellumo {

// What both picture modules say, as vellumo-cat.
void complain(const std::string& message);

// Opens the picture file for writing; false (said why) when it would replace the file shown or
// cannot be made.
bool openPictureFile(AtomicOutputFile& png, const std::filesystem::path& shown);
// Writes the picture of `pixels` ("W x H pixels") and puts it in place; false (said why) when
// memory gave out for it (it is empty) or it cannot be written.
bool writePictureFile(AtomicOutputFile& png, const PngRowEncoder::File& picture,
                      const std::string& pixels);

// The art as --font asks for it: in the face the user names rather than its own, the art's own
// font left out too.
void applyFontOption(const CatOptions& options, ArtScreen& art);
// Says which face stands in for a --font name that is none.
void sayStandIn(const CatOptions& options, const ArtScreen& art);

// The size of the picture of an art screen in these masks' pixels: as many rows and columns as
// fit a picture. No rows or no columns when not one cell fits.
struct ScreenPictureCells {
    std::size_t rows = 0;
    std::size_t columns = 0;
};
ScreenPictureCells screenPictureCells(const CatOptions& options, const ArtScreen& art,
                                      const GlyphMasks& masks);

// An art screen in its screen font's own pixels, each a square of whole device pixels, written
// to the options' PNG file: as many rows and columns as fit a picture. The exit status.
int exportScreenPicture(const CatOptions& options, const ArtScreen& art, const GlyphMasks& masks);

} // namespace vellumo
