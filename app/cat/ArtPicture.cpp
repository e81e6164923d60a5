#include "app/cat/ArtPicture.h"

#include "app/cat/ColourTable.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace vellumo {

namespace {

struct Mapping {
    void* address;
    std::size_t size;
};

void unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->address, mapping->size);
    delete mapping;
}

// A picture at a byte a pixel in memory mapped for it alone, in 2 MiB pages where the system
// gives them: fresh memory is paid for page by page when first written, and with 4 KiB pages
// that is most of the time it takes to make a large picture. A null image when the memory
// cannot be had.
QImage indexedImage(int width, int height) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const auto bytesPerLine = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(height);
    if (width <= 0 || height <= 0) {
        return QImage();
    }
    const std::size_t wanted = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    // One huge page more than needed, to start on a huge page's boundary.
    const std::size_t mapped = wanted + kHugePage;
    void* address =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) {
        return QImage();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
    if (aligned > start) {
        ::munmap(address, aligned - start);
    }
    if (start + mapped > aligned + wanted) {
        ::munmap(reinterpret_cast<void*>(aligned + wanted), start + mapped - aligned - wanted);
    }
    auto* data = reinterpret_cast<uchar*>(aligned);
    ::madvise(data, wanted, MADV_HUGEPAGE);
    QImage image(data, width, height, static_cast<qsizetype>(bytesPerLine), QImage::Format_Indexed8,
                 unmap, new Mapping{data, wanted});
    return image;
}

} // namespace

CellLimits cellLimits(const CellGrid& grid, const PictureLimits& limits) {
    const auto cellWidth = static_cast<std::size_t>(std::max(1, grid.cellWidth));
    const auto cellHeight = static_cast<std::size_t>(std::max(1, grid.cellHeight));
    const auto cellPixels = static_cast<std::int64_t>(cellWidth * cellHeight);
    CellLimits cells;
    cells.columns = std::max<std::size_t>(1, static_cast<std::size_t>(limits.maxWidth) / cellWidth);
    cells.rows = std::max<std::size_t>(1, static_cast<std::size_t>(limits.maxHeight) / cellHeight);
    // Even one column leaves no room for more rows than the pixel budget allows.
    cells.rows =
        std::min(cells.rows, static_cast<std::size_t>(std::max<std::int64_t>(
                                 1, limits.maxPixels / std::max<std::int64_t>(1, cellPixels))));
    return cells;
}

PictureLayout fitPicture(const Document& document, const LineDecoder& decoder, const CellGrid& grid,
                         const PictureLimits& limits) {
    const CellLimits cells = cellLimits(grid, limits);
    const auto cellPixels = static_cast<std::int64_t>(grid.cellWidth) * grid.cellHeight;
    PictureLayout layout;
    std::size_t rows = 0;
    std::size_t columns = 1;
    DecodedLine line;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        if (rows == cells.rows) {
            layout.stop = PictureLayout::Stop::Height;
            break;
        }
        decoder.decode(document.line(i), line);
        std::size_t width = line.column.empty() ? 0 : line.column.back();
        if (width > cells.columns) {
            width = cells.columns;
            layout.columnsLeftOut = true;
        }
        const std::size_t wider = std::max(columns, width);
        // Within the pixel budget with this line and the width it brings; the first line always.
        if (rows > 0 &&
            static_cast<std::int64_t>((rows + 1) * wider) * cellPixels > limits.maxPixels) {
            layout.stop = PictureLayout::Stop::Size;
            break;
        }
        columns = wider;
        ++rows;
    }
    layout.rows = std::max<std::size_t>(1, rows);
    layout.columns = columns;
    return layout;
}

QImage drawPicture(const ArtPainter& painter, const Document& document, const LineDecoder& decoder,
                   const PictureLayout& layout) {
    // One line is decoded at a time: the painter is done with a line before it asks for the
    // next, so memory stays at one line whatever the picture's size.
    DecodedLine scratch;
    const LineSource lines = [&](std::size_t index) -> const DecodedLine& {
        decoder.decode(document.line(index), scratch);
        return scratch;
    };
    const std::size_t lineCount = std::min(layout.rows, document.lineCount());
    const int rows = static_cast<int>(layout.rows);
    const int columns = static_cast<int>(layout.columns);
    const CellGrid& grid = painter.grid();

    // Drawn a band of rows at a time and kept at a byte a pixel: a quarter of the memory, and
    // the same small buffer drawn into again and again instead of fresh pages for every row.
    // Every cell is drawn within its own row, so the bands join into the same picture.
    const long long bandBytes =
        static_cast<long long>(columns) * grid.cellWidth * grid.cellHeight * 4;
    const int bandRows =
        static_cast<int>(std::clamp<long long>((256LL << 10) / bandBytes, 1, rows));
    QImage indexed = indexedImage(columns * grid.cellWidth, rows * grid.cellHeight);
    if (!indexed.isNull()) {
        ColourTable table;
        bool fits = true;
        for (int top = 0; top < rows && fits; top += bandRows) {
            const QImage band = painter.renderImage(lines, lineCount, static_cast<std::size_t>(top),
                                                    std::min(bandRows, rows - top), columns);
            fits = !band.isNull() && band.format() == QImage::Format_RGB32 &&
                   table.index(band, indexed, top * grid.cellHeight);
        }
        if (fits) {
            indexed.setColorTable(table.colours());
            indexed.setDevicePixelRatio(grid.devicePixelRatio);
            return indexed;
        }
    }
    // More colours than a table holds (a colour glyph from a fallback face): the whole picture
    // as the painter gives it.
    indexed = QImage();
    return painter.renderImage(lines, lineCount, 0, rows, columns);
}

QColor colorOfRef(std::uint32_t ref) {
    return QColor(static_cast<int>(ref & 0xFFU), static_cast<int>((ref >> 8) & 0xFFU),
                  static_cast<int>((ref >> 16) & 0xFFU));
}

} // namespace vellumo
