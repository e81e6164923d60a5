/*
 * Tests the picture export. fitPicture works out how many rows and columns of a decoded document
 * fit pixel limits, and why it stopped. drawPicture draws that layout with an ArtPainter into an
 * indexed image, which must match pixel for pixel the painter's own rendering of every line in one
 * call. ColourTable maps an RGB image to at most 256 colours and refuses when there are more.
 */
#include "app/cat/ArtPicture.h"

#include "app/cat/ColourTable.h"
#include "render/ArtFont.h"

#include <QImage>
#include <QtTest>
#include <string>
#include <vector>

using namespace vellumo;

namespace {

const QColor kAquaText(0, 255, 255);
const QColor kNavyBackground(0, 0, 128);

Document documentOf(const std::string& bytes) {
    return Document::fromBytes(bytes);
}

// Frames, blocks, shades, letters, a DOS smiley and a tab, in code page 437 bytes.
std::string dosArt(int lines) {
    std::string art = "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n";
    for (int i = 0; i < lines; ++i) {
        art +=
            "\xBA Vellumo \x01\t\xB0\xB1\xB2\xDB\xDC\xDF \xBA line " + std::to_string(i) + "\r\n";
    }
    return art + "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC";
}

// Both sides of each image comparison go through this, so an indexed picture and an RGB rendering
// are compared by pixel colour, at the same ratio.
QImage asRgb(const QImage& image) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    rgb.setDevicePixelRatio(1.0);
    return rgb;
}

} // namespace

// Qt Test runs each slot once per row added by its _data slot; the two colour-table slots run once
// each.
class ArtPictureTest : public QObject {
    Q_OBJECT
private slots:
    void layoutFitsTheLimits_data();
    void layoutFitsTheLimits();
    void pictureIsThePaintersOwnDrawing_data();
    void pictureIsThePaintersOwnDrawing();
    void colourTableKeepsEveryPixel();
    void colourTableGivesUpBeyond256Colours();
};

void ArtPictureTest::layoutFitsTheLimits_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<int>("maxHeight");
    QTest::addColumn<qint64>("maxPixels");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("stop");
    QTest::addColumn<bool>("columnsLeftOut");

    const int none = static_cast<int>(PictureLayout::Stop::None);
    const int height = static_cast<int>(PictureLayout::Stop::Height);
    const int size = static_cast<int>(PictureLayout::Stop::Size);
    const qint64 plenty = qint64{1} << 27;
    // Cells of 10 x 20 pixels.
    QTest::newRow("empty text is one blank cell")
        << QByteArray() << 255 << 32767 << 32767 << plenty << 1 << 1 << none << false;
    QTest::newRow("blank lines are one column wide")
        << QByteArray("\r\n\r\n") << 255 << 32767 << 32767 << plenty << 2 << 1 << none << false;
    QTest::newRow("as wide as the longest line")
        << QByteArray("abc\r\n0123456789\r\nabcde") << 255 << 32767 << 32767 << plenty << 3 << 10
        << none << false;
    // 'a' fills column 0, the tab moves on to column 8 and 'b' fills it: 9 columns in all.
    QTest::newRow("a tab reaches the next eighth column")
        << QByteArray("a\tb") << 255 << 32767 << 32767 << plenty << 1 << 9 << none << false;
    QTest::newRow("wide characters take two cells")
        << QByteArray("\x82\xA0\x82\xA2") << 128 << 32767 << 32767 << plenty << 1 << 4 << none
        << false;
    // With 20-pixel rows, a height of 59 fits 2 rows (40 pixels) but not 3 (60), and the stop is
    // Height; at 60 all 3 fit. Below, a width of 45 fits 4 columns of 10. The longer line is cut
    // and columnsLeftOut is set, but the stop stays None.
    QTest::newRow("lines beyond the height are left out")
        << QByteArray("1\n2\n3\n4\n5") << 255 << 32767 << 59 << plenty << 2 << 1 << height << false;
    QTest::newRow("lines that just fit the height")
        << QByteArray("1\n2\n3") << 255 << 32767 << 60 << plenty << 3 << 1 << none << false;
    QTest::newRow("columns beyond the width are left out")
        << QByteArray("0123456789\nab") << 255 << 45 << 32767 << plenty << 2 << 4 << none << true;
    // A budget of 200 * 12 pixels is 12 cells of 10 x 20. Three 4-column rows use exactly 12, so
    // the fourth row stops the layout at Size. Below, the 8-column second line would make 2 rows
    // of 8, which is 16 cells, so only the first row, 2 columns wide, stays.
    QTest::newRow("lines beyond the pixel budget are left out")
        << QByteArray("abcd\nabcd\nabcd\nabcd") << 255 << 32767 << 32767 << qint64{200 * 12} << 3
        << 4 << size << false;
    QTest::newRow("a wider line that breaks the budget is left out")
        << QByteArray("ab\nabcdefgh\nab") << 255 << 32767 << 32767 << qint64{200 * 12} << 1 << 2
        << size << false;
}

void ArtPictureTest::layoutFitsTheLimits() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, charset);
    QFETCH(int, maxWidth);
    QFETCH(int, maxHeight);
    QFETCH(qint64, maxPixels);
    const Document document = documentOf(bytes.toStdString());
    const auto decoder = makeLineDecoder(static_cast<CharsetCode>(charset));
    CellGrid grid;
    grid.cellWidth = 10;
    // The cell size is set by hand so that the numbers in the table do not depend on any font.
    grid.cellHeight = 20;
    const PictureLayout layout =
        fitPicture(document, *decoder, grid, PictureLimits{maxWidth, maxHeight, maxPixels});
    QTEST(static_cast<int>(layout.rows), "rows");
    QTEST(static_cast<int>(layout.columns), "columns");
    QTEST(static_cast<int>(layout.stop), "stop");
    QTEST(layout.columnsLeftOut, "columnsLeftOut");
}

void ArtPictureTest::pictureIsThePaintersOwnDrawing_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("lines");
    QTest::newRow("8 points") << 8 << 1.0 << 3;
    QTest::newRow("12 points at twice the pixels") << 12 << 2.0 << 3;
    QTest::newRow("odd ratio") << 10 << 1.5 << 3;
    // Many bands of rows, drawn one after another.
    QTest::newRow("tall art") << 8 << 1.0 << 400;
}

// The picture is the painter's drawing of the same lines in one go, pixel for pixel, however it
// is put together.
void ArtPictureTest::pictureIsThePaintersOwnDrawing() {
    QFETCH(int, points);
    QFETCH(qreal, ratio);
    QFETCH(int, lines);
    const Document document = documentOf(dosArt(lines));
    const auto decoder = makeLineDecoder(kOemCharset);
    const ArtPainter painter({artFont(points), kAquaText, kNavyBackground}, ratio);
    const PictureLayout layout = fitPicture(document, *decoder, painter.grid(), PictureLimits{});
    QCOMPARE(layout.rows, document.lineCount());

    const QImage picture = drawPicture(painter, document, *decoder, layout);
    QCOMPARE(picture.format(), QImage::Format_Indexed8);
    QCOMPARE(picture.devicePixelRatio(), ratio);

    // Each line is decoded on its own, so renderImage can be given an accessor by index over the
    // whole document.
    std::vector<DecodedLine> decoded(document.lineCount());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        decoder->decode(document.line(i), decoded[i]);
    }
    const QImage whole = painter.renderImage(
        [&](std::size_t i) -> const DecodedLine& { return decoded[i]; }, decoded.size(), 0,
        static_cast<int>(layout.rows), static_cast<int>(layout.columns));
    QCOMPARE(picture.size(), whole.size());
    QCOMPARE(asRgb(picture), asRgb(whole));
}

void ArtPictureTest::colourTableKeepsEveryPixel() {
    // The reds x % 256 repeat after 256, so the image holds exactly 256 colours; the second row
    // has the same colours in reverse order.
    QImage rgb(300, 2, QImage::Format_RGB32);
    for (int x = 0; x < rgb.width(); ++x) {
        rgb.setPixel(x, 0, qRgb(x % 256, 0, 0));
        rgb.setPixel(x, 1, qRgb(255 - x % 256, 0, 0));
    }
    QImage indexed(rgb.width(), 4, QImage::Format_Indexed8);
    ColourTable table;
    // The last argument is the row of indexed to start writing at; rows 2 and 3 are read back
    // below.
    QVERIFY(table.index(rgb, indexed, 2));
    QCOMPARE(table.colours().size(), 256);
    indexed.setColorTable(table.colours());
    QCOMPARE(asRgb(indexed.copy(0, 2, rgb.width(), 2)), rgb);
}

void ArtPictureTest::colourTableGivesUpBeyond256Colours() {
    // x / 256 sets green to 1 at x = 256, so that pixel differs from the one at x = 0 and the
    // image holds 257 colours, one too many.
    QImage rgb(257, 1, QImage::Format_RGB32);
    for (int x = 0; x < rgb.width(); ++x) {
        rgb.setPixel(x, 0, qRgb(x % 256, x / 256, 0));
    }
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    ColourTable table;
    QVERIFY(!table.index(rgb, indexed, 0));
}

QTEST_MAIN(ArtPictureTest)
#include "ArtPictureTest.moc"
