// Times painting one full 80 x 50 screen: CP437 line and block art (drawn as shapes), plain
// text (glyphs only), and for comparison the same art put through QPainter::drawText line by
// line, as a view that takes every character from the font would.
//
//   vellumo-bench-render [paints]      (default 300 paints per case, at ratios 1 and 2)
#include "core/charsets/LineDecoder.h"
#include "render/ArtFont.h"
#include "render/ArtPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace vellumo;

// One full screen: every row built below is exactly kColumns bytes.
constexpr int kColumns = 80;
constexpr int kRows = 50;

// Frames, T-junctions, blocks and shades in CP437 bytes, with a little text.
std::string artRow(int row) {
    static const char kFill[] = "\xB0\xB1\xB2\xDB\xDC\xDF\xDD\xDE";
    if (row == 0) {
        // Top edge: 1 + 38 + 1 + 39 + 1 = 80 bytes; the bottom edge and the divider rows are built
        // to the same 80.
        return "\xC9" + std::string(38, '\xCD') + "\xCB" + std::string(39, '\xCD') + "\xBB";
    }
    if (row == kRows - 1) {
        return "\xC8" + std::string(38, '\xCD') + "\xCA" + std::string(39, '\xCD') + "\xBC";
    }
    if (row % 8 == 0) {
        return "\xCC" + std::string(18, '\xC4') + "\xC2" + std::string(19, '\xC4') + "\xCE" +
               std::string(39, '\xC4') + "\xB9";
    }
    // Body rows: the edge and 37 fills make 38 bytes and the literal adds 40, giving 78; since 78
    // is even, the loop adds one '\xB3', and the closing edge makes 80.
    std::string line = "\xBA";
    for (int i = 1; i < 38; ++i) {
        line.push_back(kFill[(row + i) % 8]);
    }
    line += "\xBA \xDA\xC4\xC4\xBF Release: Vellumo \xB3 art \xC0\xC4\xC4\xD9 \xDB\xDB\xB2\xB1\xB0";
    while (line.size() < kColumns - 1) {
        line.push_back(line.size() % 2 ? '\xC4' : '\xB3');
    }
    line.push_back('\xBA');
    return line;
}

std::string textRow(int row) {
    std::string line;
    const std::string words = "The quick brown fox jumps over the lazy dog 0123456789. ";
    // Each row starts at a different offset (row * 7) in the sentence and wraps around it, so the
    // rows differ but are always 80 characters.
    for (int i = 0; static_cast<int>(line.size()) < kColumns; ++i) {
        line.push_back(words[(row * 7 + i) % words.size()]);
    }
    return line;
}

std::vector<DecodedLine> decode(std::string (*row)(int)) {
    const auto decoder = makeLineDecoder(kOemCharset);
    std::vector<DecodedLine> lines(kRows);
    for (int r = 0; r < kRows; ++r) {
        decoder->decode(row(r), lines[static_cast<std::size_t>(r)]);
    }
    return lines;
}

template <typename Paint> double microsecondsPerPaint(int paints, Paint paint) {
    // The mean over all paints is returned, not the best; the single warm-up paint is left out of
    // it.
    paint(); // warm the glyph caches
    const auto start = Clock::now();
    for (int i = 0; i < paints; ++i) {
        paint();
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / paints;
}

} // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless one is set already, so the bench runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // At least one paint, so the division in microsecondsPerPaint is never by zero.
    const int paints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;

    const std::vector<DecodedLine> art = decode(artRow);
    const std::vector<DecodedLine> text = decode(textRow);
    std::printf("%d x %d cells, %d paints per case\n", kColumns, kRows, paints);
    for (qreal ratio : {1.0, 2.0}) {
        const ArtPainter painter({artFont(8), QColor(0, 255, 255), QColor(0, 0, 128)}, ratio);
        const CellGrid& grid = painter.grid();
        QImage image(kColumns * grid.cellWidth, kRows * grid.cellHeight, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        // The image is sized in device pixels; the exposed rectangle is in logical pixels, rounded
        // up so the last partial pixel is still painted.
        const QRect exposed(0, 0, qCeil(image.width() / ratio), qCeil(image.height() / ratio));

        const auto viaArtPainter = [&](const std::vector<DecodedLine>& lines) {
            return microsecondsPerPaint(paints, [&] {
                // A new QPainter per paint, so the cost of setting up the painter is timed as
                // well.
                QPainter p(&image);
                painter.paint(
                    p, exposed, [&](std::size_t i) -> const DecodedLine& { return lines[i]; },
                    lines.size(), 0, 0);
            });
        };
        // Converted to QString once, outside the timed loop, so the comparison times only the
        // drawing.
        std::vector<QString> artStrings;
        for (const DecodedLine& line : art) {
            artStrings.push_back(QString::fromUcs4(line.text.data(), qsizetype(line.text.size())));
        }
        const double fromFont = microsecondsPerPaint(paints, [&] {
            QPainter p(&image);
            p.fillRect(exposed, QColor(0, 0, 128));
            p.setFont(painter.style().font);
            p.setPen(QColor(0, 255, 255));
            for (std::size_t r = 0; r < artStrings.size(); ++r) {
                // Baselines are worked out in device pixels and divided by the ratio to give
                // logical ones: with row 2, a 16-pixel cell, ascent 12 and ratio 2, y = (32 + 12)
                // / 2 = 22.
                p.drawText(QPointF(0, (r * grid.cellHeight + grid.ascent) / ratio), artStrings[r]);
            }
        });

        std::printf("ratio %g, cell %d x %d device px:\n", ratio, grid.cellWidth, grid.cellHeight);
        std::printf("  box art, shapes drawn     %8.1f us/paint\n", viaArtPainter(art));
        std::printf("  plain text, glyphs only   %8.1f us/paint\n", viaArtPainter(text));
        std::printf("  box art via drawText      %8.1f us/paint (font glyphs, for comparison)\n",
                    fromFont);
    }
    return 0;
}
