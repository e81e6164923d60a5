#pragma once

#include "core/charsets/LineDecoder.h"
#include "render/ArtPainter.h"

#include <QImage>
#include <QRect>
#include <string>
#include <vector>

namespace vellumo::test {

// A decoded line as the decoder would make it: CJK ideographs and kana take two cells,
// combining marks none, a TAB reaches the next multiple of eight; each character comes from one
// byte, so selections count characters.
inline DecodedLine makeLine(const std::u32string& text) {
    DecodedLine line;
    line.text = text;
    std::uint32_t column = 0;
    for (char32_t c : text) {
        line.byte.push_back(line.column.size());
        line.column.push_back(column);
        if (c == U'\t') {
            column += 8 - column % 8;
        } else if (c >= 0x0300 && c < 0x0370) {
            column += 0;
        } else if ((c >= 0x3040 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7A4)) {
            column += 2;
        } else {
            column += 1;
        }
    }
    line.byte.push_back(line.column.size());
    line.column.push_back(column);
    // No spare capacity, so the sanitizer sees any read past the line's end.
    line.text.shrink_to_fit();
    line.column.shrink_to_fit();
    line.byte.shrink_to_fit();
    return line;
}

inline std::vector<DecodedLine> makeLines(const std::vector<std::u32string>& texts) {
    std::vector<DecodedLine> lines;
    for (const auto& text : texts) {
        lines.push_back(makeLine(text));
    }
    return lines;
}

inline QImage renderLines(const ArtPainter& painter, const std::vector<DecodedLine>& lines,
                          int columns, const TextSelection& selection = {}) {
    return painter.renderImage([&](std::size_t i) -> const DecodedLine& { return lines[i]; },
                               lines.size(), 0, static_cast<int>(lines.size()), columns, 0,
                               selection);
}

// Device-pixel rectangle of cells [column, column + columns) in `row`.
inline QRect cellRect(const ArtPainter& painter, int row, int column, int columns = 1,
                      int rows = 1) {
    const CellGrid& grid = painter.grid();
    return QRect(column * grid.cellWidth, row * grid.cellHeight, columns * grid.cellWidth,
                 rows * grid.cellHeight);
}

inline int countPixels(const QImage& image, const QRect& area, QRgb color) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
        }
    }
    return n;
}

// Number of 4-connected regions of pixels for which `inSet` is true.
template <typename Pred> int countRegions(const QImage& image, Pred inSet) {
    const int w = image.width(), h = image.height();
    std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
    std::vector<int> stack;
    int regions = 0;
    for (int start = 0; start < w * h; ++start) {
        if (seen[start] || !inSet(image.pixel(start % w, start / w))) {
            continue;
        }
        ++regions;
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            const int x = p % w, y = p / w;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) {
                    continue;
                }
                const int q = n[1] * w + n[0];
                if (!seen[q] && inSet(image.pixel(n[0], n[1]))) {
                    seen[q] = 1;
                    stack.push_back(q);
                }
            }
        }
    }
    return regions;
}

} // namespace vellumo::test
