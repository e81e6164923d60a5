#include "render/BoxDrawing.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace vellumo;

namespace {

const QColor kInk(255, 255, 255);
const QColor kPaper(0, 0, 0);
const QRgb kOutside = qRgb(255, 0, 255);

// Cell sizes in device pixels, from a small font at ratio 1 to a large one at ratio 2.
const QList<QSize> kCellSizes = {{4, 8}, {5, 10}, {7, 13}, {10, 19}, {13, 25}, {24, 47}};

// The cell drawn in the middle of a 3 x 3 cell picture whose other cells are a color the
// drawing never uses.
QImage drawInMiddle(const QList<char32_t>& chars, QSize cell) {
    QImage image(cell.width() * 3, cell.height() * 3, QImage::Format_RGB32);
    image.fill(kOutside);
    const QRect middle(QPoint(cell.width(), cell.height()), cell);
    QPainter painter(&image);
    painter.fillRect(middle, kPaper);
    for (char32_t ch : chars) {
        drawShape(painter, ch, middle, kInk, kPaper);
    }
    return image;
}

// Pixels not left in the background color.
int countInk(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += image.pixel(x, y) != kPaper.rgb();
        }
    }
    return n;
}

QString name(char32_t ch) {
    return QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0'));
}

} // namespace

class BoxDrawingTest : public QObject {
    Q_OBJECT
private slots:
    void coversTheLineAndBlockRange_data();
    void coversTheLineAndBlockRange();
    void everyShapeDrawsInsideItsCell_data();
    void everyShapeDrawsInsideItsCell();
    void complementaryBlocksTileTheCell_data();
    void complementaryBlocksTileTheCell();
    void strokesScaleWithTheCell_data();
    void strokesScaleWithTheCell();
};

void BoxDrawingTest::coversTheLineAndBlockRange_data() {
    QTest::addColumn<uint>("ch");
    QTest::addColumn<bool>("shape");
    const QList<QPair<uint, bool>> cases = {
        {0x24FF, false}, {0x2500, true}, {0x2550, true},  {0x257F, true}, {0x2580, true},
        {0x2588, true},  {0x259F, true}, {0x25A0, false}, {'A', false},   {0x2302, false}};
    for (const auto& [ch, shape] : cases) {
        QTest::newRow(qPrintable(name(ch))) << ch << shape;
    }
}

void BoxDrawingTest::coversTheLineAndBlockRange() {
    QFETCH(uint, ch);
    QFETCH(bool, shape);
    QCOMPARE(isDrawnAsShape(ch), shape);
}

void BoxDrawingTest::everyShapeDrawsInsideItsCell_data() {
    QTest::addColumn<uint>("ch");
    QTest::addColumn<QSize>("cell");
    for (uint ch = 0x2500; ch <= 0x259F; ++ch) {
        for (const QSize& cell : kCellSizes) {
            QTest::addRow("%s %dx%d", qPrintable(name(ch)), cell.width(), cell.height())
                << ch << cell;
        }
    }
}

void BoxDrawingTest::everyShapeDrawsInsideItsCell() {
    QFETCH(uint, ch);
    QFETCH(QSize, cell);
    const QImage image = drawInMiddle({ch}, cell);
    const QRect middle(QPoint(cell.width(), cell.height()), cell);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!middle.contains(x, y)) {
                QVERIFY2(image.pixel(x, y) == kOutside,
                         qPrintable(QStringLiteral("drawn outside at %1,%2").arg(x).arg(y)));
            }
        }
    }
    QVERIFY(countInk(image, middle) > 0);
}

void BoxDrawingTest::complementaryBlocksTileTheCell_data() {
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("second");
    QTest::addColumn<QSize>("cell");
    const QList<QPair<uint, uint>> pairs = {
        {0x2580, 0x2584}, // upper and lower half
        {0x258C, 0x2590}, // left and right half
        {0x2594, 0x2587}, // upper eighth and lower seven eighths
        {0x2589, 0x2595}, // left seven eighths and right eighth
        {0x2598, 0x259F}, // quadrant upper left and the other three
        {0x259A, 0x259E}, // the two diagonal quadrant pairs
        {0x2596, 0x259C}, // lower left and the other three
    };
    for (const auto& [first, second] : pairs) {
        for (const QSize& cell : kCellSizes) {
            QTest::addRow("%s+%s %dx%d", qPrintable(name(first)), qPrintable(name(second)),
                          cell.width(), cell.height())
                << first << second << cell;
        }
    }
}

// Two blocks that make up a whole cell neither overlap nor leave a gap, so block art built
// from them shows no seam at any size.
void BoxDrawingTest::complementaryBlocksTileTheCell() {
    QFETCH(uint, first);
    QFETCH(uint, second);
    QFETCH(QSize, cell);
    const QRect middle(QPoint(cell.width(), cell.height()), cell);
    const int area = cell.width() * cell.height();
    const int a = countInk(drawInMiddle({first}, cell), middle);
    const int b = countInk(drawInMiddle({second}, cell), middle);
    QCOMPARE(countInk(drawInMiddle({first, second}, cell), middle), area);
    QCOMPARE(a + b, area);
}

void BoxDrawingTest::strokesScaleWithTheCell_data() {
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("light");
    for (const auto& [width, light] : QList<QPair<int, int>>{
             {1, 1}, {4, 1}, {7, 1}, {10, 1}, {11, 2}, {14, 2}, {21, 3}, {35, 5}}) {
        QTest::addRow("%d px", width) << width << light;
    }
}

void BoxDrawingTest::strokesScaleWithTheCell() {
    QFETCH(int, cellWidth);
    QFETCH(int, light);
    QCOMPARE(lightStrokeWidth(cellWidth), light);
    QVERIFY(heavyStrokeWidth(cellWidth) >= 2 * light);
    QVERIFY(heavyStrokeWidth(cellWidth) <= 3 * light);
}

QTEST_MAIN(BoxDrawingTest)
#include "BoxDrawingTest.moc"
