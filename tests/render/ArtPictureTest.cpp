/*
 * Tests the path from text to a PNG picture. fitPicture chooses how many rows and columns of
 * character cells fit under width, height and pixel limits, and drawPicture, drawCellRows and
 * encodeBands then draw and encode those cells in horizontal bands. Each file is read back with
 * Qt's PNG reader and compared with pixels drawn in one go, either by the painter's renderImage or
 * by a synthetic image. ColorTable is checked on its own: it maps up to 256 colors to byte indexes
 * and refuses a 257th.
 */
#include "render/ArtPicture.h"

#include "bitmap/ColorTable.h"
#include "render/ArtFont.h"

#include <QImage>
#include <QtTest>
#include <algorithm>
#include <cstdint>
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
    // The bottom frame line ends without a line break.
    return art + "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC";
}

// Both sides of a comparison go through here, so they share one format and one pixel ratio and
// differ only in their pixels.
QImage asRgb(const QImage& image) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    rgb.setDevicePixelRatio(1.0);
    return rgb;
}

// The picture as Qt's own PNG reader sees it.
QImage read(const PngRowEncoder::File& file) {
    // The whole file is the head followed by the body.
    const std::string bytes = file.head + file.body;
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()), "png");
}

// Test pixels with the given number of colors (at most 2^24), every one of them used.
QImage colorfulImage(int width, int height, int colors) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each pixel takes index (y * width + x) % colors. The low byte becomes red, the next
            // byte green and the rest scaled blue, so at 97 x 40 = 3880 pixels and 3000 colors
            // every color appears.
            const int color = (y * width + x) % colors;
            image.setPixel(x, y, qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) * 40));
        }
    }
    return image;
}

} // namespace

class ArtPictureTest : public QObject {
    Q_OBJECT
private slots:
    void layoutFitsTheLimits_data();
    void layoutFitsTheLimits();
    void largeCellsFillThePictureToItsSides();
    void noCellsNoPicture();
    void pictureIsThePaintersOwnDrawing_data();
    void pictureIsThePaintersOwnDrawing();
    void bandsMakeOnePicture_data();
    void bandsMakeOnePicture();
    void aBandThatFailsMakesNoPicture();
    void cellRowsAreDrawnInBandsOfTheirOwnHeight_data();
    void cellRowsAreDrawnInBandsOfTheirOwnHeight();
    void colorTableKeepsEveryPixel();
    void colorTableGivesUpBeyond256Colors();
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

    // The stops are stored as ints because the data columns hold plain ints.
    const int none = static_cast<int>(PictureLayout::Stop::None);
    const int height = static_cast<int>(PictureLayout::Stop::Height);
    const int size = static_cast<int>(PictureLayout::Stop::Size);
    // A budget of 2^27 pixels is far above what any of these cases needs, so only cases that set
    // their own budget are limited by it.
    const qint64 plenty = qint64{1} << 27;
    // Cells of 10 x 20 pixels.
    QTest::newRow("empty text is one blank cell")
        << QByteArray() << 255 << 32767 << 32767 << plenty << 1 << 1 << none << false;
    // A final line break opens no further row, so two breaks give two rows. An empty line still
    // counts as one column wide.
    QTest::newRow("blank lines are one column wide")
        << QByteArray("\r\n\r\n") << 255 << 32767 << 32767 << plenty << 2 << 1 << none << false;
    QTest::newRow("as wide as the longest line")
        << QByteArray("abc\r\n0123456789\r\nabcde") << 255 << 32767 << 32767 << plenty << 3 << 10
        << none << false;
    // The tab moves from column 1 to column 8, where b lands, so the line is 9 columns wide.
    QTest::newRow("a tab reaches the next eighth column")
        << QByteArray("a\tb") << 255 << 32767 << 32767 << plenty << 1 << 9 << none << false;
    QTest::newRow("wide characters take two cells")
        << QByteArray("\x82\xA0\x82\xA2") << 128 << 32767 << 32767 << plenty << 1 << 4 << none
        << false;
    // A height of 59 holds 59 / 20 = 2 whole rows, and the stop is Height.
    QTest::newRow("lines beyond the height are left out")
        << QByteArray("1\n2\n3\n4\n5") << 255 << 32767 << 59 << plenty << 2 << 1 << height << false;
    // Three rows need exactly 3 * 20 = 60 pixels, so nothing stops.
    QTest::newRow("lines that just fit the height")
        << QByteArray("1\n2\n3") << 255 << 32767 << 60 << plenty << 3 << 1 << none << false;
    // 45 / 10 = 4 columns fit. Cutting columns sets columnsLeftOut but leaves the stop at None.
    QTest::newRow("columns beyond the width are left out")
        << QByteArray("0123456789\nab") << 255 << 45 << 32767 << plenty << 2 << 4 << none << true;
    // The budget is 2400 / 200 = 12 cells. Three rows of 4 columns use all 12, and a fourth row
    // would need 16.
    QTest::newRow("lines beyond the pixel budget are left out")
        << QByteArray("abcd\nabcd\nabcd\nabcd") << 255 << 32767 << 32767 << qint64{200 * 12} << 3
        << 4 << size << false;
    // The second line would widen every row to 8 columns, and 2 * 8 = 16 cells is more than 12. So
    // the picture keeps only the first line and its 2 columns.
    QTest::newRow("a wider line that breaks the budget is left out")
        << QByteArray("ab\nabcdefgh\nab") << 255 << 32767 << 32767 << qint64{200 * 12} << 1 << 2
        << size << false;
    // Its columns beyond the width are not in the picture, so none were cut from it.
    QTest::newRow("a line left out cuts no columns")
        << QByteArray("ab\nabcdefghijklmno") << 255 << 100 << 32767 << qint64{200 * 12} << 1 << 2
        << size << false;
    // The width caps lines at 100 / 10 = 10 columns, and 2 rows * 10 = 20 cells just fit the
    // budget. The second line loses 5 of its 15 columns.
    QTest::newRow("a line in the picture has its columns cut")
        << QByteArray("ab\nabcdefghijklmno") << 255 << 100 << 32767 << qint64{200 * 20} << 2 << 10
        << none << true;
    // The single cell, not the text, decides these three cases: 10 > 9 wide, 20 > 19 tall, 200 >
    // 199 pixels.
    QTest::newRow("no picture when a cell is wider than the largest")
        << QByteArray("ab") << 255 << 9 << 32767 << plenty << 0 << 0 << none << false;
    QTest::newRow("no picture when a cell is taller than the largest")
        << QByteArray("ab") << 255 << 32767 << 19 << plenty << 0 << 0 << none << false;
    QTest::newRow("no picture when a cell has more pixels than the largest")
        << QByteArray("ab") << 255 << 32767 << 32767 << qint64{199} << 0 << 0 << none << false;
    // The first line is cut to 1000 / 200 = 5 columns rather than dropped.
    QTest::newRow("a first line wider than the budget is cut to it")
        << QByteArray("abcdefgh\nab") << 255 << 32767 << 32767 << qint64{200 * 5} << 1 << 5 << size
        << true;
    // The single 10 x 20 cell uses the whole budget. The second row would break both height and
    // budget, and Height is the stop reported.
    QTest::newRow("one cell just fits")
        << QByteArray("ab\ncd") << 255 << 10 << 20 << qint64{200} << 1 << 1 << height << true;
}

// At the largest font and four device pixels a point a cell is 1284 x 2482 pixels: the picture
// holds whole cells up to the largest width and height, however few lines that is and whatever
// the first line holds. By default it is as tall as the art, far taller than 32767 pixels.
void ArtPictureTest::largeCellsFillThePictureToItsSides() {
    CellGrid grid;
    grid.cellWidth = 1284;
    grid.cellHeight = 2482;
    std::string art = "\r\n";
    for (int i = 0; i < 20; ++i) {
        art += std::string(30, '\xDB') + "\r\n";
    }
    const auto decoder = makeLineDecoder(kOemCharset);
    const PictureLimits squareLimits{32767, 32767, std::int64_t{32767} * 32767};
    const PictureLayout layout = fitPicture(documentOf(art), *decoder, grid, squareLimits);
    // 13 rows of 2482 pixels are 32266, and 25 columns of 1284 pixels are 32100. The pixel budget
    // of 32767 squared never binds here.
    QCOMPARE(layout.rows, std::size_t{32767 / 2482});
    QCOMPARE(layout.columns, std::size_t{32767 / 1284});
    QCOMPARE(layout.stop, PictureLayout::Stop::Height);
    QVERIFY(layout.columnsLeftOut);

    // With default limits all 21 rows stay (1 empty line and 20 block lines), 52122 pixels tall,
    // while the columns are still capped at 25.
    const PictureLayout tall = fitPicture(documentOf(art), *decoder, grid, PictureLimits{});
    QCOMPARE(tall.rows, std::size_t{21});
    QCOMPARE(tall.columns, std::size_t{32767 / 1284});
    QCOMPARE(tall.stop, PictureLayout::Stop::None);
    QVERIFY(tall.columnsLeftOut);

    const PictureLayout twoLines =
        fitPicture(documentOf("\r\n" + std::string(30, '\xDB')), *decoder, grid, PictureLimits{});
    QCOMPARE(twoLines.rows, std::size_t{2});
    QCOMPARE(twoLines.columns, std::size_t{32767 / 1284});
    QCOMPARE(twoLines.stop, PictureLayout::Stop::None);
    QVERIFY(twoLines.columnsLeftOut);
}

// A layout without cells makes no picture.
void ArtPictureTest::noCellsNoPicture() {
    // The painter takes a font, text and background colors, and a device pixel ratio.
    const ArtPainter painter({artFont(8), kAquaText, kNavyBackground}, 1.0);
    const auto decoder = makeLineDecoder(kOemCharset);
    // The zero row and column counts are set explicitly, not left to the layout's defaults.
    PictureLayout none;
    none.rows = 0;
    none.columns = 0;
    QVERIFY(drawPicture(painter, documentOf("ab"), *decoder, none).empty());
}

void ArtPictureTest::layoutFitsTheLimits() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, charset);
    QFETCH(int, maxWidth);
    QFETCH(int, maxHeight);
    QFETCH(qint64, maxPixels);
    // Each QTEST below compares against the data column of that name.
    const Document document = documentOf(bytes.toStdString());
    const auto decoder = makeLineDecoder(static_cast<CharsetCode>(charset));
    CellGrid grid;
    grid.cellWidth = 10;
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
    // Default limits, so every line of the art fits and the row count equals the line count.
    const PictureLayout layout = fitPicture(document, *decoder, painter.grid(), PictureLimits{});
    QCOMPARE(layout.rows, document.lineCount());

    const QImage picture = read(drawPicture(painter, document, *decoder, layout));
    // A drawing within 256 colors is written as a palette picture, which Qt reads back as
    // Format_Indexed8.
    QCOMPARE(picture.format(), QImage::Format_Indexed8);

    // Every line is decoded up front so the callback below can hand out references that stay valid
    // for the whole render.
    std::vector<DecodedLine> decoded(document.lineCount());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        decoder->decode(document.line(i), decoded[i]);
    }
    // Rows 0 to layout.rows are drawn as one image at the layout's column count, the reference the
    // banded picture must match.
    const QImage whole = painter.renderImage(
        [&](std::size_t i) -> const DecodedLine& { return decoded[i]; }, decoded.size(), 0,
        static_cast<int>(layout.rows), static_cast<int>(layout.columns));
    QCOMPARE(picture.size(), whole.size());
    QCOMPARE(asRgb(picture), asRgb(whole));
}

void ArtPictureTest::bandsMakeOnePicture_data() {
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("bandHeight");
    QTest::addColumn<int>("format");
    const int indexed = QImage::Format_Indexed8;
    const int rgb = QImage::Format_RGB32;
    QTest::newRow("two colors in one band") << 2 << 40 << indexed;
    QTest::newRow("256 colors in bands") << 256 << 7 << indexed;
    // A color glyph from a fallback face brings more colors than a palette holds.
    QTest::newRow("257 colors in bands") << 257 << 7 << rgb;
    QTest::newRow("many colors in one band") << 3000 << 40 << rgb;
}

// However the bands fall and however many colors there are, the picture's pixels are those drawn.
void ArtPictureTest::bandsMakeOnePicture() {
    QFETCH(int, colors);
    QFETCH(int, bandHeight);
    const QImage whole = colorfulImage(97, 40, colors);
    // This is a ceiling division: a band height of 7 gives (40 + 6) / 7 = 6 bands, the last
    // starting at row 35.
    const int bands = (whole.height() + bandHeight - 1) / bandHeight;
    const PngRowEncoder::File file =
        encodeBands(whole.width(), whole.height(), bands, [&](int band, QImage& pixels) {
            // The last band is drawn whole; only its rows inside the picture count.
            pixels = whole.copy(0, band * bandHeight, whole.width(), bandHeight);
            // For the last band this is min(7, 40 - 35) = 5. The two rows the copy takes from
            // below the image are not used.
            return std::min(bandHeight, whole.height() - band * bandHeight);
        });
    const QImage picture = read(file);
    QTEST(static_cast<int>(picture.format()), "format");
    QCOMPARE(asRgb(picture), whole);

    // encodePicture must give the same pixels from a single image.
    QCOMPARE(asRgb(read(encodePicture(whole))), whole);
}

// A band that cannot be drawn makes no picture.
void ArtPictureTest::aBandThatFailsMakesNoPicture() {
    const PngRowEncoder::File file = encodeBands(10, 10, 2, [](int band, QImage& pixels) {
        pixels = QImage(10, 5, QImage::Format_RGB32);
        pixels.fill(Qt::black);
        // The second band reports zero rows, which counts as failure.
        return band == 0 ? 5 : 0;
    });
    // The failure leaves no file at all, not just the first band.
    QVERIFY(file.empty());
}

void ArtPictureTest::cellRowsAreDrawnInBandsOfTheirOwnHeight_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("cellHeight");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("bandRows");
    // A band holds about 256 KiB of pixels.
    QTest::newRow("one row of large cells") << 25600 << 620 << 1 << 1;
    QTest::newRow("a few rows, fewer than a band holds") << 640 << 16 << 3 << 3;
    // A row of 640 * 16 = 10240 pixels fits 6 times in 65536.
    QTest::newRow("many rows") << 640 << 16 << 100 << 6;
    // Narrow: a band of 256 KiB would be taller than QPainter draws on.
    QTest::newRow("taller than QPainter draws on") << 1 << 3 << 20000 << 10922;
    // A single 40000-pixel row is still drawn, as one band of its own height.
    QTest::newRow("cells taller than QPainter draws on") << 1 << 40000 << 2 << 1;
}

// A band image is never taller than the picture's rows, nor than QPainter draws on unless one
// row of cells is, and the rows of every band join into the picture, however tall.
void ArtPictureTest::cellRowsAreDrawnInBandsOfTheirOwnHeight() {
    QFETCH(int, width);
    QFETCH(int, cellHeight);
    QFETCH(int, rows);
    QFETCH(int, bandRows);
    // The color changes from one row to the next, so a row drawn in the wrong place shows up.
    const auto rowColor = [](std::size_t row) {
        return qRgb(static_cast<int>(row % 7) * 30, static_cast<int>(row % 5) * 50, 99);
    };
    int tallestBand = 0;
    const PngRowEncoder::File file = drawCellRows(
        width, cellHeight, static_cast<std::size_t>(rows), [&](QImage& band, std::size_t first) {
            tallestBand = std::max(tallestBand, band.height());
            for (int y = 0; y < band.height(); ++y) {
                const QRgb color = rowColor(first + static_cast<std::size_t>(y / cellHeight));
                auto* line = reinterpret_cast<QRgb*>(band.scanLine(y));
                std::fill(line, line + band.width(), color);
            }
        });
    // The tallest band equals bandRows whole cell rows.
    QCOMPARE(tallestBand, bandRows * cellHeight);
    QVERIFY(!file.empty());
    const QImage picture = read(file);
    QCOMPARE(picture.size(), QSize(width, rows * cellHeight));
    // Sampling every half cell checks both edges of every row. The step is at least 1 for cells
    // shorter than 2 pixels.
    for (int y = 0; y < picture.height(); y += std::max(1, cellHeight / 2)) {
        const QRgb expected = rowColor(static_cast<std::size_t>(y / cellHeight));
        QCOMPARE(picture.pixel(0, y), expected);
        QCOMPARE(picture.pixel(width - 1, y), expected);
    }
    // The bottom pixel row must belong to the last cell row, so no band is cut short.
    QCOMPARE(picture.pixel(0, picture.height() - 1), rowColor(static_cast<std::size_t>(rows - 1)));
}

void ArtPictureTest::colorTableKeepsEveryPixel() {
    // 600 pixels cycle through 256 colors, so the second row repeats colors the table already
    // holds.
    const QImage rgb = colorfulImage(300, 2, 256);
    std::vector<std::uint8_t> indexes(rgb.width());
    ColorTable table;
    for (int y = 0; y < rgb.height(); ++y) {
        QVERIFY(table.index(reinterpret_cast<const QRgb*>(rgb.constScanLine(y)),
                            static_cast<std::size_t>(rgb.width()), indexes.data()));
        for (int x = 0; x < rgb.width(); ++x) {
            QCOMPARE(table.colors()[indexes[x]], rgb.pixel(x, y));
        }
    }
    // Repeated colors reuse their entries, so the table ends with exactly 256.
    QCOMPARE(table.colors().size(), std::size_t{256});
}

void ArtPictureTest::colorTableGivesUpBeyond256Colors() {
    // The row holds 257 distinct colors, one more than a byte index can reach.
    const QImage rgb = colorfulImage(257, 1, 257);
    std::vector<std::uint8_t> indexes(rgb.width());
    ColorTable table;
    QVERIFY(!table.index(reinterpret_cast<const QRgb*>(rgb.constScanLine(0)),
                         static_cast<std::size_t>(rgb.width()), indexes.data()));
}

QTEST_MAIN(ArtPictureTest)
#include "ArtPictureTest.moc"
