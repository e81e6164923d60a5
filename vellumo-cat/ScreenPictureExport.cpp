#include "vellumo-cat/ScreenPictureExport.h"

#include "bitmap/MaskCellPainter.h"
#include "bitmap/PictureLimits.h"
#include "bitmap/ScreenPicture.h"
#include "core/document/AvailableMemory.h"
#include "core/files/AtomicOutputFile.h"
#include "core/fonts/LetterSpacing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vellumo {

namespace {

std::string cannotWrite(const std::string& file, const std::string& why) {
    return "cannot write \"" + file + "\": " + why;
}

int scaleOf(const CatOptions& options) {
    return std::max(1, static_cast<int>(std::lround(options.scale)));
}

double stretchOf(const CatOptions& options, const ArtScreen& art) {
    return options.aspect && art.legacyAspect ? legacyAspectStretch(art.font) : 1.0;
}

} // namespace

void complain(const std::string& message) {
    std::fprintf(stderr, "vellumo-cat: %s\n", message.c_str());
}

void applyFontOption(const CatOptions& options, ArtScreen& art) {
    if (options.font.empty()) {
        return;
    }
    art.font = chooseSauceFont(options.font, letterSpacingOf(art.sauce ? art.sauce->flags : 0));
    // The user's face stands in for the art's own font too.
    art.embeddedFont.clear();
}

void sayStandIn(const CatOptions& options, const ArtScreen& art) {
    // The name was the user's own: say what stands in for it.
    if (!options.font.empty() && !art.font.standIn.empty()) {
        complain(art.font.standIn);
    }
}

ScreenPictureCells screenPictureCells(const CatOptions& options, const ArtScreen& art,
                                      const GlyphMasks& masks) {
    const int scale = scaleOf(options);
    const MaskCellPainter painter(art, masks, scale);
    const auto cellWidth = static_cast<std::size_t>(painter.cellWidth() * scale);
    const auto cellHeight =
        static_cast<double>(painter.cellHeight()) * scale * stretchOf(options, art);
    const PictureLimits limits;
    const std::size_t mostColumns = static_cast<std::size_t>(limits.maxWidth) / cellWidth;
    const auto mostRows = static_cast<std::size_t>(limits.maxHeight / cellHeight);
    return {std::min(std::max<std::size_t>(art.cells.height(), 1), mostRows),
            std::min(art.cells.width(), mostColumns)};
}

bool openPictureFile(AtomicOutputFile& png, const std::filesystem::path& shown) {
    if (png.replaces(shown)) {
        complain("the picture would replace the file it shows: \"" + png.path().string() + "\"");
        return false;
    }
    if (!png.open()) {
        complain(cannotWrite(png.path().string(), png.error()));
        return false;
    }
    return true;
}

bool writePictureFile(AtomicOutputFile& png, const PngRowEncoder::File& picture,
                      const std::string& pixels) {
    if (picture.empty()) {
        complain("not enough memory for a picture of " + pixels);
        return false;
    }
    if (!png.commit({picture.head, picture.body})) {
        complain(cannotWrite(png.path().string(), png.error()));
        return false;
    }
    return true;
}

int exportScreenPicture(const CatOptions& options, const ArtScreen& art, const GlyphMasks& masks) {
    AtomicOutputFile png(options.pngFile);
    if (!openPictureFile(png, options.files.front())) {
        return 1;
    }
    const MaskCellPainter painter(art, masks, scaleOf(options));
    const double stretch = stretchOf(options, art);
    const auto [rows, columns] = screenPictureCells(options, art, masks);
    const ScreenPictureSize size = screenPictureSize(painter, rows, columns, stretch);
    const std::string pixels =
        std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels";
    PngRowEncoder::File picture;
    if (static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) <=
        availableMemory()) {
        picture = drawScreenPicture(painter, rows, columns, stretch);
    }
    if (!writePictureFile(png, picture, pixels)) {
        return 1;
    }
    if (rows < art.cells.height() || art.cells.wasCut()) {
        complain("the picture shows the first " + std::to_string(rows) + " rows of the art");
    }
    if (columns < art.cells.width()) {
        complain("the picture shows the first " + std::to_string(columns) + " columns of the art");
    }
    return 0;
}

} // namespace vellumo
