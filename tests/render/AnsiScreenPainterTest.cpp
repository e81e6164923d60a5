/*
 * Draws small pieces of ANSI art through interpretAnsi, a kOemCharset line decoder and
 * renderAnsiImage, then reads single pixels back. The first test checks cell by cell that
 * backgrounds, block characters and unwritten cells come out in their expected colours. The second
 * checks that the painter's own text and background colours appear nowhere in the result.
 */
#include "render/AnsiScreenPainter.h"

#include "core/ansi/AnsiInterpreter.h"
#include "render/ArtFont.h"

#include <QtTest>

using namespace vellumo;

namespace {

// A cell's pixel by its row and column, at a spot in the cell's middle or at its top-left corner.
QRgb cellPixel(const QImage& image, const CellGrid& grid, int row, int column, bool middle) {
    // With 8 by 16 cells, row 1 and column 1 sample (12, 24) in the middle or (8, 16) at the
    // corner.
    const int x = column * grid.cellWidth + (middle ? grid.cellWidth / 2 : 0);
    const int y = row * grid.cellHeight + (middle ? grid.cellHeight / 2 : 0);
    // Alpha is masked off so the result compares with the plain 0xRRGGBB values in the test data.
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

class AnsiScreenPainterTest : public QObject {
    Q_OBJECT

private slots:
    // Each row names a cell, a sample spot and the colour expected there as 0xRRGGBB.
    void paintsEachCellInItsColors_data() {
        QTest::addColumn<QByteArray>("art");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("middle");
        QTest::addColumn<uint>("rgb");
        // A blank on blue, a full block in bright white on red, a light shade row below.
        const QByteArray art = "\x1B[44m \x1B[1;41m\xDB\x1B[0m\r\n\x1B[32;45m \xDB\x1B[0m\xB0";
        QTest::newRow("blank shows its background") << art << 0 << 0 << true << 0x0000AAU;
        QTest::newRow("block fills with the foreground") << art << 0 << 1 << true << 0xFFFFFFU;
        QTest::newRow("block corner too") << art << 0 << 1 << false << 0xFFFFFFU;
        // No character reaches column 5 of the first line, so the cell keeps the default black.
        QTest::newRow("unwritten cell is black") << art << 0 << 5 << true << 0x000000U;
        QTest::newRow("magenta background") << art << 1 << 0 << false << 0xAA00AAU;
        QTest::newRow("green block") << art << 1 << 1 << true << 0x00AA00U;
    }
    void paintsEachCellInItsColors() {
        QFETCH(QByteArray, art);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, middle);
        QFETCH(uint, rgb);
        const AnsiScreen screen =
            interpretAnsi(std::string_view(art.constData(), static_cast<std::size_t>(art.size())));
        // The painter's own cyan and dark blue must not replace the colours the art sets.
        const ArtPainter painter({artFont(12), Qt::cyan, Qt::darkBlue}, 1.0);
        const auto decoder = makeLineDecoder(kOemCharset);
        const QImage image = renderAnsiImage(painter, screen, *decoder);
        QVERIFY(!image.isNull());
        // The picture is 80 cells wide, whatever the art's line length, and two cells high for its
        // two lines.
        QCOMPARE(image.width(), 80 * painter.grid().cellWidth);
        QCOMPARE(image.height(), 2 * painter.grid().cellHeight);
        QCOMPARE(cellPixel(image, painter.grid(), row, column, middle), rgb);
    }

    // Neither the painter's text color nor its background shows anywhere in color art.
    void leavesThePaintersColorsOut() {
        const AnsiScreen screen = interpretAnsi("\x1B[31mAB\xC4\xC4\r\n\x1B[33;44mCD");
        // Any pixel in either of these two colours would mean the painter's own colours reached
        // the picture.
        const ArtPainter painter({artFont(12), QColor(1, 2, 3), QColor(4, 5, 6)}, 1.0);
        const auto decoder = makeLineDecoder(kOemCharset);
        const QImage image = renderAnsiImage(painter, screen, *decoder);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
                QVERIFY(pixel != 0x010203U && pixel != 0x040506U);
            }
        }
    }
};

QTEST_MAIN(AnsiScreenPainterTest)
#include "AnsiScreenPainterTest.moc"
