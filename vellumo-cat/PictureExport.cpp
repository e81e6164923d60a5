// vellumo-cat --png: draws one file as a PNG picture. A module of its own, loaded by vellumo-cat
// only when a picture is asked for, so that printing text never loads the GUI libraries.
#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/ArtScreen.h"
#include "core/charsets/UnicodeDecoder.h"
#include "core/document/ArtExcerpt.h"
#include "core/document/AvailableMemory.h"
#include "core/document/DocumentReader.h"
#include "core/files/AtomicOutputFile.h"
#include "core/options/CatOptions.h"
#include "core/settings/Settings.h"
#include "render/AnsiScreenPainter.h"
#include "render/ArtFont.h"
#include "render/ArtPicture.h"
#include "render/ColorConversion.h"
#include "render/OffscreenGui.h"
#include "render/ScreenFont.h"
#include "vellumo-cat/PictureExportEntry.h"
#include "vellumo-cat/ScreenPictureExport.h"
#include "vellumo-cat/TextReadingOption.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vellumo;

constexpr const char* kProgram = "vellumo-cat";

// ANSI art in its own colors, as many rows and columns as fit a picture.
int exportAnsiPicture(const CatOptions& options, const ArtPainter& painter, const CellLimits& cells,
                      const AnsiScreen& screen) {
    AtomicOutputFile png(options.pngFile);
    if (!openPictureFile(png, options.files.front())) {
        return 1;
    }
    const CellGrid& grid = painter.grid();
    const std::size_t rows = std::min(std::max<std::size_t>(screen.height(), 1), cells.rows);
    const std::size_t columns = std::min(screen.width(), cells.columns);
    const int width = static_cast<int>(columns) * grid.cellWidth;
    const std::uint64_t height = rows * static_cast<std::uint64_t>(grid.cellHeight);
    const auto decoder = makeLineDecoder(options.charset);
    // As for text, the compressed picture is kept whole until it is written.
    PngRowEncoder::File picture;
    if (static_cast<std::uint64_t>(width) * height <= availableMemory()) {
        picture = drawCellRows(width, grid.cellHeight, rows, [&](QImage& band, std::size_t first) {
            renderAnsiInto(band, painter, screen, *decoder, first);
        });
    }
    if (!writePictureFile(png, picture,
                          std::to_string(width) + " x " + std::to_string(height) + " pixels")) {
        return 1;
    }
    if (rows < screen.height() || screen.wasCut()) {
        complain("the picture shows the first " + std::to_string(rows) + " rows of the art");
    }
    if (columns < screen.width()) {
        complain("the picture shows the first " + std::to_string(columns) + " columns of the art");
    }
    return 0;
}

// A text's lines as the cells of a DOS screen: a byte a cell, light grey on black, a tab
// blanks to the next multiple of eight as the text view lays it out.
ArtScreen textScreen(const Document& document, const SauceFontChoice& font) {
    constexpr std::size_t kTabStop = 8;
    std::size_t width = 1;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        std::size_t column = 0;
        for (const char byte : document.line(i)) {
            column = byte == '\t' ? (column / kTabStop + 1) * kTabStop : column + 1;
        }
        width = std::max(width, column);
    }
    ArtScreen screen{.cells = AnsiScreen(width, std::max<std::size_t>(document.lineCount(), 1)),
                     .font = font,
                     .embeddedFont = {},
                     .sauce = {}};
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        std::string cells;
        for (const char byte : document.line(i)) {
            if (byte == '\t') {
                cells.resize((cells.size() / kTabStop + 1) * kTabStop, ' ');
            } else {
                cells.push_back(byte);
            }
        }
        screen.cells.put(i, 0, cells, AnsiScreen::kPlainLook);
    }
    screen.cells.settle();
    return screen;
}

int exportPicture(const CatOptions& options) {
    const std::string& input = options.files.front();
    const std::string& output = options.pngFile;
    const Settings look;
    const ArtPainter painter({artFont(options.fontSize), colorFromRef(look.fontColor),
                              colorFromRef(look.backgroundColor)},
                             options.scale);
    const CellGrid& grid = painter.grid();
    const PictureLimits limits;
    const CellLimits cells = cellLimits(grid, limits);
    const std::string fewer = " (a smaller --font-size fits more)";
    if (cells.rows == 0) {
        const bool bySide = grid.cellWidth > limits.maxWidth || grid.cellHeight > limits.maxHeight;
        complain("no picture: one character cell of " + std::to_string(grid.cellWidth) + " x " +
                 std::to_string(grid.cellHeight) + " pixels does not fit, as " +
                 (bySide
                      ? "a picture is at most " + std::to_string(limits.maxWidth) + " x " +
                            std::to_string(limits.maxHeight) + " pixels"
                      : "a picture has at most " + std::to_string(limits.maxPixels) + " pixels") +
                 " (a smaller --font-size or --scale fits)");
        return 1;
    }

    if (auto art = readArtScreen(input, {}, options.overrides)) {
        applyFontOption(options, *art);
        sayStandIn(options, *art);
        const std::array<char32_t, 256> characters =
            artCharactersIn(options.charset, art->font.codePage);
        std::string problem;
        const std::optional<GlyphMasks> masks = artScreenMasks(*art, characters, problem);
        if (masks) {
            // The next picture in this face draws without a font engine.
            keepArtScreenMasks(*art, characters, *masks,
                               GlyphMaskCache(GlyphMaskCache::userFolder()));
            // What stands in for IBM's glyphs.
            if (!problem.empty()) {
                complain(problem);
            }
            return exportScreenPicture(options, *art, *masks);
        }
        complain(problem);
        return exportAnsiPicture(options, painter, cells, art->cells);
    }

    // Only what can show is kept: the rows that fit, of each line the bytes that can fill the
    // columns that fit, and in all the bytes that can fill the cells the picture may have (a
    // character takes at least one byte and, but for marks that sit on another, one cell).
    ExcerptLimits reading;
    reading.maxLines = cells.rows;
    reading.maxLineBytes = cells.columns * 4 + 8;
    const auto cellPixels = static_cast<std::uint64_t>(grid.cellWidth) * grid.cellHeight;
    // However small the cells, no more of the file is held than this: at the smallest font
    // the cells a picture may have would call for gigabytes, which no one looks at as a picture.
    constexpr std::uint64_t kMostBytesKept = std::uint64_t{256} << 20;
    reading.maxKeptBytes = static_cast<std::size_t>(
        std::min(static_cast<std::uint64_t>(limits.maxPixels) / cellPixels * 4 + cells.rows,
                 kMostBytesKept));
    const ArtExcerpt excerpt = readArtExcerpt(input, reading, textReadingOf(options.reading));
    // Asked for a screen font, the text is drawn as a DOS screen showed it: its bytes, one a
    // cell. Text in Unicode has no bytes of a code page to draw.
    if (!options.font.empty() && !excerpt.unicode) {
        const ArtScreen screen = textScreen(excerpt.document, chooseSauceFont(options.font, {}));
        if (!screen.font.standIn.empty()) {
            complain(screen.font.standIn);
        }
        std::string problem;
        if (const std::optional<GlyphMasks> masks =
                screenFontMasks(screen.font.face,
                                artCharactersIn(options.charset, screen.font.codePage), problem)) {
            if (!problem.empty()) {
                complain(problem);
            }
            return exportScreenPicture(options, screen, *masks);
        }
        complain(problem);
    } else if (!options.font.empty()) {
        complain(
            "text in Unicode is drawn in the text font: --font draws the bytes of a code page");
    }
    AtomicOutputFile png(output);
    if (!openPictureFile(png, input)) {
        return 1;
    }

    // Unicode comes as UTF-8, UTF-16 converted.
    const std::unique_ptr<LineDecoder> decoder =
        excerpt.unicode ? std::make_unique<UnicodeDecoder>(TextEncoding::Utf8)
                        : makeLineDecoder(options.charset);
    const PictureLayout layout = fitPicture(excerpt.document, *decoder, grid, limits);
    const auto width = static_cast<std::uint64_t>(layout.columns) * grid.cellWidth;
    const auto height = static_cast<std::uint64_t>(layout.rows) * grid.cellHeight;
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    // The compressed picture is kept whole until it is written: seldom more than a tenth of a
    // byte a pixel. A picture that needs more memory than there is all the same ends with the
    // same message.
    PngRowEncoder::File picture;
    if (width * height <= availableMemory()) {
        picture = drawPicture(painter, excerpt.document, *decoder, layout);
    }
    if (!writePictureFile(png, picture, size)) {
        return 1;
    }

    const bool moreLines = layout.stop != PictureLayout::Stop::None || excerpt.moreText;
    if (moreLines) {
        const bool byHeight = layout.stop == PictureLayout::Stop::Height ||
                              (layout.stop == PictureLayout::Stop::None &&
                               (layout.rows + 1) * static_cast<std::uint64_t>(grid.cellHeight) >
                                   static_cast<std::uint64_t>(limits.maxHeight));
        complain("the picture shows the first " + std::to_string(layout.rows) + " lines: " +
                 (byHeight
                      ? "a picture is at most " + std::to_string(limits.maxHeight) + " pixels tall"
                      : "a picture has at most " + std::to_string(limits.maxPixels) + " pixels") +
                 fewer);
    }
    if (layout.columnsLeftOut || excerpt.cutLines) {
        complain("the picture shows the first " + std::to_string(layout.columns) +
                 " columns of the longer lines: a picture is at most " +
                 std::to_string(limits.maxWidth) + " pixels wide" + fewer);
    }
    return 0;
}

} // namespace

__attribute__((visibility("default"))) int vellumo_cat_png(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const CatOptions options = parseCatOptions(arguments);
        if (options.action != CatOptions::Action::Print || options.pngFile.empty()) {
            complain("the picture export was asked for no picture");
            return 1;
        }
        const OffscreenGui gui(kProgram);
        OffscreenGui::exitNow(exportPicture(options));
    } catch (const std::exception& error) {
        complain(error.what());
        return 1;
    }
}
