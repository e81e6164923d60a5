/*
 * Tests ArtPainter's rendering of decoded text lines onto a cell grid. It covers the grid's size
 * from font metrics, seamless blocks and box drawing, shades, placement by column, combining
 * marks, selection, scrolling and partial exposure. Most tests build lines with makeLines, draw
 * them with renderLines or the painter's renderImage and paint, and compare pixels with the two
 * fixed colours or with crops of other renders. Data-driven cases run at each point size from 6 to
 * 20 and at device pixel ratios 1 and 2.
 */
#include "render/ArtPainter.h"

#include "RenderTestSupport.h"
#include "render/ArtFont.h"
#include "render/BoxDrawing.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <limits>

using namespace Qt::StringLiterals;

using namespace vellumo;
using namespace vellumo::test;

namespace {

// The painter's two colours in every test; since both are pure, a pixel that equals neither is a
// blend of the two.
const QColor kText(0, 255, 255);     // aqua
const QColor kBackground(0, 0, 128); // navy

ArtPainter makePainter(int points, qreal ratio) {
    return ArtPainter({artFont(points), kText, kBackground}, ratio);
}

// Both checks ignore alpha and compare only red, green and blue.
bool isText(QRgb pixel) {
    return (pixel & 0xFFFFFF) == (kText.rgb() & 0xFFFFFF);
}
bool isBackground(QRgb pixel) {
    return (pixel & 0xFFFFFF) == (kBackground.rgb() & 0xFFFFFF);
}

// Point sizes 6 to 20 at device pixel ratios 1 and 2, as data rows.
void addSizeColumns() {
    QTest::addColumn<int>("points");
    QTest::addColumn<qreal>("ratio");
}
// Adds one data row for each point size from 6 to 20 at ratios 1 and 2, which makes 30 rows per
// name. addRest appends any further columns to the row.
template <typename AddRest> void forEachSize(const char* name, AddRest addRest) {
    for (int points = 6; points <= 20; ++points) {
        for (qreal ratio : {1.0, 2.0}) {
            addRest(QTest::addRow("%s %dpt x%g", name, points, ratio) << points << ratio);
        }
    }
}

// The rows (y) a column of pixels has in the text color, or the columns (x) a row has.
std::vector<int> inkAcross(const QImage& image, int at, bool alongX, const QRect& area) {
    std::vector<int> ink;
    if (alongX) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (isText(image.pixel(at, y))) {
                ink.push_back(y);
            }
        }
    } else {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isText(image.pixel(x, at))) {
                ink.push_back(x);
            }
        }
    }
    return ink;
}

// Number of separate stretches in a sorted list of positions.
int stretches(const std::vector<int>& positions) {
    int n = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        n += (i == 0 || positions[i] != positions[i - 1] + 1);
    }
    return n;
}

// The copy keeps the source image's device pixel ratio; resetting it to 1 keeps crops of renders
// at any ratio as plain device-pixel grids.
QImage crop(const QImage& image, const QRect& area) {
    QImage part = image.copy(area);
    part.setDevicePixelRatio(1.0);
    return part;
}

} // namespace

// Each slot with a _data partner runs once per row that the partner adds.
class ArtPainterTest : public QObject {
    Q_OBJECT
private slots:
    void artFontIsAFixedPitchFaceWithTheDosGlyphs();
    void unknownFamilyDrawsInTheFallbackFace();

    void gridComesFromTheFontMetrics_data();
    void gridComesFromTheFontMetrics();
    void blocksFillTheirCellsWithoutSeams_data();
    void blocksFillTheirCellsWithoutSeams();
    void lineRunsAreUnbrokenAndOfOneThickness_data();
    void lineRunsAreUnbrokenAndOfOneThickness();
    void neighbouringLineCharactersJoin_data();
    void neighbouringLineCharactersJoin();
    void framesClose_data();
    void framesClose();
    void shadesMixTheTwoColors_data();
    void shadesMixTheTwoColors();
    void runsLookAsTheirCellsDoOneByOne_data();
    void runsLookAsTheirCellsDoOneByOne();

    void charactersArePlacedByColumn_data();
    void charactersArePlacedByColumn();
    void combiningMarkDrawsOverThePreviousCell();
    void marksPastTheEighthOnACellAreNotDrawn();
    void columnsPastFourBillionDrawAsAnyOther();
    void controlsAndTabsDrawNothing();
    void selectionDrawsInvertedCells();
    void scrollingAndOffsetShowTheSameCells_data();
    void scrollingAndOffsetShowTheSameCells();
    void paintsOnlyTheExposedCells();
    void impossiblePictureSizesGiveANullImage();
};

void ArtPainterTest::artFontIsAFixedPitchFaceWithTheDosGlyphs() {
    const QFont font = artFont(10);
    // Either family is accepted, depending on which monospaced face the platform provides.
    QVERIFY(font.family() == QStringLiteral("Lucida Console") ||
            font.family() == QStringLiteral("DejaVu Sans Mono"));
    QVERIFY(font.fixedPitch());
    QCOMPARE(font.pointSize(), 10);
    const QFontMetricsF metrics(font);
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')),
             metrics.horizontalAdvance(QLatin1Char('W')));
    // Each of these characters must have a glyph in the face itself rather than in a fallback
    // font.
    for (char32_t ch : {U'☺', U'♥', U'Ç', U'ƒ', U'α', U'≡', U'⌂'}) {
        QVERIFY(metrics.inFontUcs4(ch));
    }
}

void ArtPainterTest::unknownFamilyDrawsInTheFallbackFace() {
    QFont missing(QStringLiteral("No Such Face Anywhere"));
    missing.setPointSize(12);
    QFont fallback(artFallbackFamily());
    fallback.setPointSize(12);
    // A family that does not exist must yield the same cells and pixels as the fallback family
    // named outright.
    const ArtPainter a({missing, kText, kBackground}, 1.0);
    const ArtPainter b({fallback, kText, kBackground}, 1.0);
    QCOMPARE(a.grid().cellWidth, b.grid().cellWidth);
    QCOMPARE(a.grid().cellHeight, b.grid().cellHeight);
    const auto lines = makeLines({U"Abc ☺"});
    QCOMPARE(renderLines(a, lines, 5), renderLines(b, lines, 5));
}

void ArtPainterTest::gridComesFromTheFontMetrics_data() {
    addSizeColumns();
    // Adds only the size columns; the lambda has nothing further to append.
    forEachSize("grid", [](QTestData&) {});
}

// The cell is the rounded advance of "M" by rounded ascent plus descent, in device pixels; a
// line of 80 letters and a line of 80 blocks end in the same cell.
void ArtPainterTest::gridComesFromTheFontMetrics() {
    QFETCH(int, points);
    QFETCH(qreal, ratio);
    const ArtPainter painter = makePainter(points, ratio);
    const CellGrid& grid = painter.grid();
    const QFontMetricsF metrics(artDeviceFont(artFont(points), ratio));
    // For example, an advance of 7.6 pixels rounds to a cell 8 wide. The ascent and the descent
    // are rounded apart, so 11.4 plus 3.4 gives a height of 11 + 3 = 14, not 15.
    QCOMPARE(grid.cellWidth, qRound(metrics.horizontalAdvance(QLatin1Char('M'))));
    QCOMPARE(grid.ascent, qRound(metrics.ascent()));
    QCOMPARE(grid.cellHeight, qRound(metrics.ascent()) + qRound(metrics.descent()));
    QCOMPARE(grid.devicePixelRatio, ratio);
    QCOMPARE(grid.logicalCellWidth(), grid.cellWidth / ratio);

    const std::u32string letters(80, U'M');
    const std::u32string blocks(80, U'█');
    const QImage image = renderLines(painter, makeLines({letters, blocks}), 80);
    QCOMPARE(image.width(), 80 * grid.cellWidth);
    QCOMPARE(image.height(), 2 * grid.cellHeight);
    QCOMPARE(image.devicePixelRatio(), ratio);

    const QRect letterRow = cellRect(painter, 0, 0, 80);
    const QRect blockRow = cellRect(painter, 1, 0, 80);
    // Every pixel of the block row must be in the text colour, leaving no seam between cells or
    // rows.
    QCOMPARE(countPixels(image, blockRow, kText.rgb()), blockRow.width() * blockRow.height());
    int lastInk = -1;
    for (int y = letterRow.top(); y <= letterRow.bottom(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isBackground(image.pixel(x, y))) {
                lastInk = std::max(lastInk, x);
            }
        }
    }
    // The last non-background pixel of the letter row must fall inside the eightieth cell, so the
    // letters neither run short of the grid nor spill past it.
    QVERIFY2(lastInk >= 79 * grid.cellWidth && lastInk < 80 * grid.cellWidth,
             qPrintable(QString::number(lastInk)));

    // Every "M" is the same picture: placed by its column, not by summed advances.
    const QImage first = crop(image, cellRect(painter, 0, 0));
    for (int column = 1; column < 80; ++column) {
        QCOMPARE(crop(image, cellRect(painter, 0, column)), first);
    }
}

void ArtPainterTest::blocksFillTheirCellsWithoutSeams_data() {
    addSizeColumns();
    forEachSize("blocks", [](QTestData&) {});
    // The fractional ratios add cases where device cell sizes come from non-integer scaling.
    QTest::addRow("blocks 9pt x1.5") << 9 << 1.5;
    QTest::addRow("blocks 11pt x1.25") << 11 << 1.25;
}

void ArtPainterTest::blocksFillTheirCellsWithoutSeams() {
    QFETCH(int, points);
    QFETCH(qreal, ratio);
    const ArtPainter painter = makePainter(points, ratio);
    const std::u32string row(6, U'█');
    const QImage image = renderLines(painter, makeLines({row, row, row, row}), 6);
    QCOMPARE(countPixels(image, image.rect(), kText.rgb()), image.width() * image.height());

    // Halves meeting across a cell edge make one solid block a cell wide or high.
    for (const auto& texts :
         {std::vector<std::u32string>{U"▐▌", U"▐▌"}, std::vector<std::u32string>{U"▄▄", U"▀▀"}}) {
        const QImage halves = renderLines(painter, makeLines(texts), 2);
        const int area = halves.width() * halves.height();
        QRect bounds;
        for (int y = 0; y < halves.height(); ++y) {
            for (int x = 0; x < halves.width(); ++x) {
                if (isText(halves.pixel(x, y))) {
                    bounds |= QRect(x, y, 1, 1);
                }
            }
        }
        QCOMPARE(countPixels(halves, halves.rect(), kText.rgb()), area / 2);
        // The bounding box having the same area as the ink count proves the ink forms one solid
        // rectangle.
        QCOMPARE(bounds.width() * bounds.height(), area / 2);
    }
}

void ArtPainterTest::lineRunsAreUnbrokenAndOfOneThickness_data() {
    addSizeColumns();
    QTest::addColumn<uint>("ch");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("strokes");
    const struct {
        const char* name;
        char32_t ch;
        bool horizontal;
        int strokes;
    } lines[] = {
        {"light horizontal", U'─', true, 1},  {"heavy horizontal", U'━', true, 1},
        {"double horizontal", U'═', true, 2}, {"light vertical", U'│', false, 1},
        {"heavy vertical", U'┃', false, 1},   {"double vertical", U'║', false, 2},
    };
    for (const auto& line : lines) {
        forEachSize(line.name, [&](QTestData& row) {
            row << uint(line.ch) << line.horizontal << line.strokes;
        });
    }
}

// A run of one line character forms one straight line: at every pixel along it the same
// pixels across it are inked, in the expected number of strokes, centred in the cells.
void ArtPainterTest::lineRunsAreUnbrokenAndOfOneThickness() {
    QFETCH(int, points);
    QFETCH(qreal, ratio);
    QFETCH(uint, ch);
    QFETCH(bool, horizontal);
    QFETCH(int, strokes);
    const ArtPainter painter = makePainter(points, ratio);
    const int count = 7;
    std::vector<std::u32string> texts;
    if (horizontal) {
        texts.push_back(std::u32string(count, ch));
    } else {
        // Vertical characters go one per line, so the picture is a single column seven cells tall.
        texts.assign(count, std::u32string(1, ch));
    }
    const QImage image = renderLines(painter, makeLines(texts), horizontal ? count : 1);

    const int along = horizontal ? image.width() : image.height();
    // Along the x axis, each pixel column is read across y; along the y axis, each pixel row is
    // read across x.
    const std::vector<int> first = inkAcross(image, 0, horizontal, image.rect());
    QCOMPARE(stretches(first), strokes);
    for (int at = 1; at < along; ++at) {
        QCOMPARE(inkAcross(image, at, horizontal, image.rect()), first);
    }

    const int across = horizontal ? painter.grid().cellHeight : painter.grid().cellWidth;
    const int before = first.front();
    // before and after are the blank pixels on each side of the stroke across one cell; differing
    // by at most one means the stroke is centred.
    const int after = across - 1 - first.back();
    QVERIFY2(std::abs(before - after) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));
    const int light = lightStrokeWidth(painter.grid().cellWidth);
    if (ch == U'─' || ch == U'│') {
        QCOMPARE(int(first.size()), light);
    }
    if (ch == U'━' || ch == U'┃') {
        QCOMPARE(int(first.size()), heavyStrokeWidth(painter.grid().cellWidth));
    }
    if (strokes == 2) {
        // A double line's two strokes together hold twice the light stroke's pixels.
        QCOMPARE(int(first.size()), 2 * light);
    }
}

void ArtPainterTest::neighbouringLineCharactersJoin_data() {
    addSizeColumns();
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("horizontal");
    const struct {
        const char* name;
        const char32_t* text;
        bool horizontal;
    } runs[] = {
        {"light tees", U"─┬─┴─┼┬┴┼─", true},
        {"heavy tees", U"━┳━┻━╋┳┻╋━", true},
        {"double tees", U"═╦═╩═╬╦╩╬═", true},
        {"single over double", U"─╥─╨─╫╥╨╫─", true},
        {"double over single", U"═╤═╧═╪╤╧╪═", true},
        {"mixed weights", U"─┮━┵─╼━╾─┾━", true},
        {"light verticals", U"│├│┤│┼├┤┼│", false},
        {"heavy verticals", U"┃┣┃┫┃╋┣┫╋┃", false},
        {"double verticals", U"║╠║╣║╬╠╣╬║", false},
        {"single across double", U"│╞│╡│╪╞╡╪│", false},
        {"double across single", U"║╟║╢║╫╟╢╫║", false},
        {"mixed verticals", U"│┟┃┞│╽┃╿│┧┃┦│", false},
    };
    for (const auto& run : runs) {
        forEachSize(run.name,
                    [&](QTestData& row) { row << QString::fromUcs4(run.text) << run.horizontal; });
    }
}

// Where two line characters meet, the last pixels of one cell and the first of the next are
// inked across the line alike: the strokes continue without a step or gap.
void ArtPainterTest::neighbouringLineCharactersJoin() {
    QFETCH(int, points);
    QFETCH(qreal, ratio);
    QFETCH(QString, text);
    QFETCH(bool, horizontal);
    const ArtPainter painter = makePainter(points, ratio);
    const std::u32string chars = text.toStdU32String();
    std::vector<std::u32string> texts;
    if (horizontal) {
        texts.push_back(chars);
    } else {
        // Vertical runs are stacked one character per line, as in
        // lineRunsAreUnbrokenAndOfOneThickness.
        for (char32_t c : chars) {
            texts.push_back(std::u32string(1, c));
        }
    }
    const int count = static_cast<int>(chars.size());
    const QImage image = renderLines(painter, makeLines(texts), horizontal ? count : 1);
    const int cell = horizontal ? painter.grid().cellWidth : painter.grid().cellHeight;
    for (int k = 1; k < count; ++k) {
        // k * cell - 1 is the last pixel of cell k - 1 and k * cell the first pixel of cell k. A
        // failure names the pair of characters that did not join.
        const std::vector<int> end = inkAcross(image, k * cell - 1, horizontal, image.rect());
        const std::vector<int> start = inkAcross(image, k * cell, horizontal, image.rect());
        QVERIFY2(!end.empty() && end == start,
                 qPrintable(QStringLiteral("between %1 and %2")
                                .arg(QString::fromUcs4(&chars[k - 1], 1),
                                     QString::fromUcs4(&chars[k], 1))));
    }
}

void ArtPainterTest::framesClose_data() {
    addSizeColumns();
    QTest::addColumn<QStringList>("art");
    QTest::addColumn<int>("strokeRegions");
    QTest::addColumn<int>("spaceRegions");
    const struct {
        const char* name;
        QStringList art;
        int strokeRegions;
        int spaceRegions;
    } frames[] = {
        {"light box", {u"      "_s, u" ┌──┐ "_s, u" │  │ "_s, u" └──┘ "_s, u"      "_s}, 1, 2},
        {"heavy box", {u"      "_s, u" ┏━━┓ "_s, u" ┃  ┃ "_s, u" ┗━━┛ "_s, u"      "_s}, 1, 2},
        {"rounded box", {u"      "_s, u" ╭──╮ "_s, u" │  │ "_s, u" ╰──╯ "_s, u"      "_s}, 1, 2},
        // Two rings: the outer and the inner stroke, with the gap between them.
        {"double box", {u"      "_s, u" ╔══╗ "_s, u" ║  ║ "_s, u" ╚══╝ "_s, u"      "_s}, 2, 3},
        {"light grid",
         {u"       "_s, u" ┌─┬─┐ "_s, u" │ │ │ "_s, u" ├─┼─┤ "_s, u" │ │ │ "_s, u" └─┴─┘ "_s,
          u"       "_s},
         1,
         5},
        {"heavy grid",
         {u"       "_s, u" ┏━┳━┓ "_s, u" ┃ ┃ ┃ "_s, u" ┣━╋━┫ "_s, u" ┃ ┃ ┃ "_s, u" ┗━┻━┛ "_s,
          u"       "_s},
         1,
         5},
        // The outer ring, an inner ring round each of the four fields, and one gap network.
        {"double grid",
         {u"       "_s, u" ╔═╦═╗ "_s, u" ║ ║ ║ "_s, u" ╠═╬═╣ "_s, u" ║ ║ ║ "_s, u" ╚═╩═╝ "_s,
          u"       "_s},
         5,
         6},
        // Single lines close the gaps of the double ones at each end.
        {"double verticals",
         {u"       "_s, u" ╓─╥─╖ "_s, u" ║ ║ ║ "_s, u" ╙─╨─╜ "_s, u"       "_s},
         1,
         6},
        {"double horizontals",
         {u"       "_s, u" ╒═╤═╕ "_s, u" │ │ │ "_s, u" ╘═╧═╛ "_s, u"       "_s},
         1,
         5},
        // Single lines inside a double frame meet its inner stroke only.
        {"double frame, single grid",
         {u"       "_s, u" ╔═╤═╗ "_s, u" ║ │ ║ "_s, u" ╟─┼─╢ "_s, u" ║ │ ║ "_s, u" ╚═╧═╝ "_s,
          u"       "_s},
         2,
         6},
    };
    for (const auto& frame : frames) {
        forEachSize(frame.name, [&](QTestData& row) {
            row << frame.art << frame.strokeRegions << frame.spaceRegions;
        });
    }
}

// Corners and junctions join: the strokes of a frame are one closed figure, and the space
// inside is apart from the space outside.
void ArtPainterTest::framesClose() {
    QFETCH(int, points);
    QFETCH(qreal, ratio);
    QFETCH(QStringList, art);
    QFETCH(int, strokeRegions);
    QFETCH(int, spaceRegions);
    const ArtPainter painter = makePainter(points, ratio);
    std::vector<std::u32string> texts;
    for (const QString& line : art) {
        texts.push_back(line.toStdU32String());
    }
    // Every line of a frame has the same length, so the first line's length gives the column
    // count.
    const QImage image = renderLines(painter, makeLines(texts), int(texts.front().size()));
    // Rounded corners are antialiased: count any tint of the text color as stroke.
    const auto isStroke = [](QRgb p) { return !isBackground(p); };
    // The light box gives one stroke region and two space regions, the inside and the outside. A
    // grid of four fields has five space regions.
    QCOMPARE(countRegions(image, isStroke), strokeRegions);
    QCOMPARE(countRegions(image, isBackground), spaceRegions);
}

void ArtPainterTest::shadesMixTheTwoColors_data() {
    addSizeColumns();
    QTest::addColumn<uint>("ch");
    QTest::addColumn<int>("quarters");
    const struct {
        const char* name;
        char32_t ch;
        int quarters;
    } shades[] = {{"light shade", U'░', 1}, {"medium shade", U'▒', 2}, {"dark shade", U'▓', 3}};
    for (const auto& shade : shades) {
        forEachSize(shade.name, [&](QTestData& row) { row << uint(shade.ch) << shade.quarters; });
    }
}

void ArtPainterTest::shadesMixTheTwoColors() {
    QFETCH(int, points);
    QFETCH(qreal, ratio);
    QFETCH(uint, ch);
    QFETCH(int, quarters);
    const ArtPainter painter = makePainter(points, ratio);
    const std::u32string row(4, char32_t(ch));
    // Four by three cells give enough pixels for the dither to average out.
    const QImage image = renderLines(painter, makeLines({row, row, row}), 4);
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
    }
    const double n = double(image.width()) * image.height();
    const double share = quarters / 4.0;
    // For the light shade (a share of 0.25), the expected mean is 0 red, 63.75 green and 128 +
    // 0.25 * 127 = 159.75 blue. Each channel must land within 1.
    const double expected[3] = {kBackground.red() + share * (kText.red() - kBackground.red()),
                                kBackground.green() + share * (kText.green() - kBackground.green()),
                                kBackground.blue() + share * (kText.blue() - kBackground.blue())};
    for (int c = 0; c < 3; ++c) {
        QVERIFY2(std::abs(sum[c] / n - expected[c]) <= 1.0,
                 qPrintable(QStringLiteral("channel %1: %2, expected %3")
                                .arg(c)
                                .arg(sum[c] / n)
                                .arg(expected[c])));
    }
}

void ArtPainterTest::charactersArePlacedByColumn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("column");
    QTest::addColumn<qreal>("ratio");
    // In each row, reference is blanks up to the column where text's last character lands: a wide
    // character takes two cells and the tab from column 2 moves to column 8.
    for (qreal ratio : {1.0, 2.0}) {
        QTest::addRow("after a wide character x%g", ratio)
            << QStringLiteral("漢M") << QStringLiteral("  M") << 2 << ratio;
        QTest::addRow("after two wide characters x%g", ratio)
            << QStringLiteral("日本x") << QStringLiteral("    x") << 4 << ratio;
        QTest::addRow("after a tab x%g", ratio)
            << QStringLiteral("ab\tZ") << QStringLiteral("        Z") << 8 << ratio;
        QTest::addRow("after fallback glyphs x%g", ratio)
            << QStringLiteral("ሀሁሂW") << QStringLiteral("   W") << 3 << ratio;
        QTest::addRow("after line art x%g", ratio)
            << QStringLiteral("╬█░é") << QStringLiteral("   é") << 3 << ratio;
    }
}

// Whatever comes before it, a character is drawn in its own column exactly as it would be
// there alone: wide characters take two cells and nothing shifts the grid.
void ArtPainterTest::charactersArePlacedByColumn() {
    QFETCH(QString, text);
    QFETCH(QString, reference);
    QFETCH(int, column);
    QFETCH(qreal, ratio);
    const ArtPainter painter = makePainter(10, ratio);
    // Rendering column + 2 cells leaves room for the checked character plus one cell, in case it
    // spills over.
    const QImage image = renderLines(painter, makeLines({text.toStdU32String()}), column + 2);
    const QImage expected =
        renderLines(painter, makeLines({reference.toStdU32String()}), column + 2);
    const QRect tail = cellRect(painter, 0, column, 2);
    QCOMPARE(crop(image, tail), crop(expected, tail));
    // The tail must hold some ink, so two blank crops cannot pass by matching.
    QVERIFY(countPixels(image, tail, kBackground.rgb()) < tail.width() * tail.height());
}

void ArtPainterTest::combiningMarkDrawsOverThePreviousCell() {
    const ArtPainter painter = makePainter(14, 1.0);
    // The mark belongs to "e", so only cell 0 may differ and the "x" after it must not move.
    const QImage marked = renderLines(painter, makeLines({U"e\u0301x"}), 3);
    const QImage plain = renderLines(painter, makeLines({U"ex"}), 3);
    const QRect first = cellRect(painter, 0, 0);
    const QRect rest = cellRect(painter, 0, 1, 2);
    QVERIFY(crop(marked, first) != crop(plain, first));
    QCOMPARE(crop(marked, rest), crop(plain, rest));
}

// However many marks pile on one cell, eight are drawn, as terminals draw a few: a ninth changes
// nothing, and the character after them is drawn in its place.
void ArtPainterTest::marksPastTheEighthOnACellAreNotDrawn() {
    const ArtPainter painter = makePainter(14, 1.0);
    // Eight acute accents fill the marks drawn on one cell; a diaeresis is used after them so any
    // further mark would visibly differ.
    const std::u32string eight = U"e" + std::u32string(8, U'\u0301');
    const QImage drawn = renderLines(painter, makeLines({eight + U"x"}), 3);
    const QImage ninth = renderLines(painter, makeLines({eight + U"\u0308x"}), 3);
    const QImage many =
        renderLines(painter, makeLines({eight + std::u32string(5000, U'\u0308') + U"x"}), 3);
    const QImage bare = renderLines(painter, makeLines({U"ex"}), 3);
    QCOMPARE(ninth, drawn);
    QCOMPARE(many, drawn);
    QVERIFY(crop(drawn, cellRect(painter, 0, 0)) != crop(bare, cellRect(painter, 0, 0)));
    QCOMPARE(crop(drawn, cellRect(painter, 0, 1, 2)), crop(bare, cellRect(painter, 0, 1, 2)));
}

// A stretch far along a line is drawn as the same characters are at its start: columns are
// counted in 64 bits.
void ArtPainterTest::columnsPastFourBillionDrawAsAnyOther() {
    const ArtPainter painter = makePainter(12, 1.0);
    const std::vector<DecodedLine> near = makeLines({U"A█═漢\u0301x"});
    // 2 to the 32nd plus 3 lies past every 32-bit column count. Every column of the line is moved
    // by it, and the far render at that column must match the near one rendered from 0, both plain
    // and with a selection.
    constexpr std::uint64_t kFar = (std::uint64_t{1} << 32) + 3;
    std::vector<DecodedLine> far = near;
    for (std::uint64_t& column : far[0].column) {
        column += kFar;
    }
    const LineSource source = [&](std::size_t i) -> const DecodedLine& { return far[i]; };
    const QImage expected = renderLines(painter, near, 8);
    QCOMPARE(painter.renderImage(source, 1, 0, 1, 8, kFar), expected);
    const TextSelection selection{{0, 1}, {0, 3}};
    const QImage expectedSelected = renderLines(painter, near, 8, selection);
    QCOMPARE(painter.renderImage(source, 1, 0, 1, 8, kFar, selection), expectedSelected);
}

void ArtPainterTest::controlsAndTabsDrawNothing() {
    const ArtPainter painter = makePainter(12, 1.0);
    const QImage image =
        renderLines(painter, makeLines({U"\u0001\t\u001b\u007f\u0085\u009f \u00a0"}), 16);
    QCOMPARE(countPixels(image, image.rect(), kBackground.rgb()), image.width() * image.height());
}

// Selected cells swap the two colors, for letters and line art alike.
void ArtPainterTest::runsLookAsTheirCellsDoOneByOne_data() {
    addSizeColumns();
    QTest::addColumn<uint>("ch");
    const struct {
        const char* name;
        char32_t ch;
    } blocks[] = {{"full block", U'█'},   {"upper half", U'▀'},          {"lower half", U'▄'},
                  {"lower eighth", U'▁'}, {"lower seven eighths", U'▇'}, {"light shade", U'░'},
                  {"dark shade", U'▓'},   {"left half", U'▌'},           {"quadrants", U'▚'}};
    for (const auto& block : blocks) {
        forEachSize(block.name, [&](QTestData& row) { row << uint(block.ch); });
    }
}

// A run of one block character is drawn as a whole, yet every cell of it looks as the character
// does on its own; a selection across part of the run and a mark on its last character too.
void ArtPainterTest::runsLookAsTheirCellsDoOneByOne() {
    QFETCH(int, points);
    QFETCH(qreal, ratio);
    QFETCH(uint, ch);
    const ArtPainter painter = makePainter(points, ratio);
    const char32_t c = char32_t(ch);
    // The indices are: x at 0, the block at 1 to 5, the accent at 6 and y at 7. The accent adds no
    // column, so y takes column 6.
    const std::u32string run = std::u32string(U"x") + c + c + c + c + c + U"\u0301y";
    const auto lines = makeLines({run});
    const TextSelection selection{{0, 2}, {0, 4}};
    const QImage whole = renderLines(painter, lines, 7, selection);

    for (int column = 0; column < 7; ++column) {
        // Column 5 carries the mark, so the tail of this test checks it on its own terms.
        if (column == 5) {
            continue;
        }
        // The same character alone on a line, selected or not as it is in the run.
        const std::u32string alone(1, run[column < 5 ? std::size_t(column) : 7]);
        // The selection from column 2 up to column 4 covers columns 2 and 3, since its end is
        // exclusive.
        const bool selected = column >= 2 && column < 4;
        const QImage single =
            renderLines(painter, makeLines({alone}), 1,
                        selected ? TextSelection{{0, 0}, {0, 1}} : TextSelection{});
        QVERIFY2(crop(whole, cellRect(painter, 0, column)) == crop(single, cellRect(painter, 0, 0)),
                 qPrintable(QStringLiteral("column %1").arg(column)));
    }
    // The run's last character, with its mark, as it is where no run comes before it (a mark's
    // place may differ by a pixel from column to column).
    const std::u32string noRun = std::u32string(U"xxxxx") + c + U"\u0301y";
    const QImage unbroken = renderLines(painter, makeLines({noRun}), 7);
    QCOMPARE(crop(whole, cellRect(painter, 0, 5)), crop(unbroken, cellRect(painter, 0, 5)));
}

void ArtPainterTest::selectionDrawsInvertedCells() {
    const ArtPainter painter = makePainter(12, 2.0);
    const auto lines = makeLines({U"AB█═", U"CD"});
    const TextSelection selection{{0, 1}, {1, 1}};
    const QImage plain = renderLines(painter, lines, 4);
    const QImage selected = renderLines(painter, lines, 4, selection);

    // "A" and "D" are not selected.
    QCOMPARE(crop(selected, cellRect(painter, 0, 0)), crop(plain, cellRect(painter, 0, 0)));
    QCOMPARE(crop(selected, cellRect(painter, 1, 1)), crop(plain, cellRect(painter, 1, 1)));
    // "B", "█", "═" and "C" are: every pixel in one color is now in the other.
    for (const QRect& cell : {cellRect(painter, 0, 1), cellRect(painter, 0, 2),
                              cellRect(painter, 0, 3), cellRect(painter, 1, 0)}) {
        int solid = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QRgb before = plain.pixel(x, y);
                const QRgb after = selected.pixel(x, y);
                if (isText(before) || isBackground(before)) {
                    ++solid;
                    QCOMPARE(isBackground(after), isText(before));
                    QCOMPARE(isText(after), isBackground(before));
                }
            }
        }
        // More than half of each cell must be in one of the two pure colours, so the swap is
        // checked on most of the cell, not only on a few pixels.
        QVERIFY(solid > cell.width() * cell.height() / 2);
    }
}

void ArtPainterTest::scrollingAndOffsetShowTheSameCells_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<QPoint>("origin");
    for (qreal ratio : {1.0, 2.0, 1.5}) {
        QTest::addRow("top left x%g", ratio) << ratio << 0 << 0 << QPoint(0, 0);
        QTest::addRow("scrolled x%g", ratio) << ratio << 2 << 3 << QPoint(0, 0);
        // At ratio 1.5, the offset (7, 3) lands on fractional device pixels and is rounded below,
        // as deviceOrigin shows.
        QTest::addRow("scrolled and offset x%g", ratio) << ratio << 1 << 5 << QPoint(7, 3);
    }
}

// A scrolled paint shows the cells of a full picture from that cell on, wherever on the
// device the view's origin lies.
void ArtPainterTest::scrollingAndOffsetShowTheSameCells() {
    QFETCH(qreal, ratio);
    QFETCH(int, firstLine);
    QFETCH(int, firstColumn);
    QFETCH(QPoint, origin);
    const ArtPainter painter = makePainter(9, ratio);
    // Short lines end left of the scrolled-to column; marks sit on a wide character's cells.
    const auto lines =
        makeLines({U"╔════╦═══════╗", U"║ Héllo ░▒▓█ ║", U"╟──┼─漢字 ───╢", U"ab",
                   U"║ ☺☻ \tx ▀▄▌▐║", U"  ┼ ü  e\u0301漢\u0301\u0308 x", U"╚════╩═══════╝"});
    const LineSource source = [&](std::size_t i) -> const DecodedLine& { return lines[i]; };
    const QImage full = painter.renderImage(source, lines.size(), 0, 7, 14);

    // For example, firstLine 1 and firstColumn 5 leave 6 rows and 9 columns to compare.
    const int rows = 7 - firstLine, columns = 14 - firstColumn;
    const CellGrid& grid = painter.grid();
    // The logical size covers the offset and the shown cells in device pixels, divided back by the
    // ratio and rounded up, plus 2 spare.
    const QSize logical(qCeil((origin.x() * ratio + columns * grid.cellWidth) / ratio) + 2,
                        qCeil((origin.y() * ratio + rows * grid.cellHeight) / ratio) + 2);
    QImage image((logical.toSizeF() * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Magenta is in neither colour set, so pixels the painter leaves alone stay apart from painted
    // ones.
    image.fill(Qt::magenta);
    {
        QPainter p(&image);
        p.translate(origin);
        painter.paint(p, QRect(QPoint(0, 0), logical), source, lines.size(), std::size_t(firstLine),
                      std::size_t(firstColumn));
    }
    const QPoint deviceOrigin(qRound(origin.x() * ratio), qRound(origin.y() * ratio));
    const QRect shown(deviceOrigin, QSize(columns * grid.cellWidth, rows * grid.cellHeight));
    const QRect source_(QPoint(firstColumn * grid.cellWidth, firstLine * grid.cellHeight),
                        shown.size());
    // The two crops must be identical pixel for pixel.
    QCOMPARE(crop(image, shown), crop(full, source_));
}

// Only the cells that touch the exposed area are drawn.
void ArtPainterTest::paintsOnlyTheExposedCells() {
    const ArtPainter painter = makePainter(10, 1.0);
    const auto lines = makeLines({U"█████", U"█████", U"█████", U"█████"});
    const CellGrid& grid = painter.grid();
    QImage image(5 * grid.cellWidth, 4 * grid.cellHeight, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const QRect exposed(grid.cellWidth * 2 + 1, grid.cellHeight + 1, 2, 2);
    {
        QPainter p(&image);
        painter.paint(
            p, exposed, [&](std::size_t i) -> const DecodedLine& { return lines[i]; }, lines.size(),
            0, 0);
    }
    const QRect drawn = cellRect(painter, 1, 2);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Every full block paints its whole cell in the text colour, so text pixels outside
            // that one cell would mean more was drawn than exposed.
            QCOMPARE(isText(image.pixel(x, y)), drawn.contains(x, y));
        }
    }
}

void ArtPainterTest::impossiblePictureSizesGiveANullImage() {
    const ArtPainter painter = makePainter(10, 1.0);
    const auto lines = makeLines({U"abc"});
    const LineSource source = [&](std::size_t i) -> const DecodedLine& { return lines[i]; };
    // A picture of 0 lines, one of -4 columns and one of int max lines all give a null image.
    QVERIFY(painter.renderImage(source, 1, 0, 0, 3).isNull());
    QVERIFY(painter.renderImage(source, 1, 0, 1, -4).isNull());
    QVERIFY(painter.renderImage(source, 1, 0, std::numeric_limits<int>::max(), 80).isNull());
    // A one-line, three-column picture gives a real image, so the null results above come from the
    // sizes alone.
    QVERIFY(!painter.renderImage(source, 1, 0, 1, 3).isNull());
}

QTEST_MAIN(ArtPainterTest)
#include "ArtPainterTest.moc"
