// Runs the real vellumo-thumbnailer on ANSI art made here and looks at the colors it draws.
#include "core/ansi/VgaPalette.h"
#include "support/SauceBytes.h"
#include "support/TempFolder.h"

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QtTest>
#include <array>
#include <filesystem>
#include <string>

using namespace Qt::StringLiterals;

using namespace vellumo;
using vellumo::test::ansiSauceFields;
using vellumo::test::readFile;
using vellumo::test::sauceTrailer;
using vellumo::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// The viewer's first-run background, which text thumbnails are drawn on.
constexpr QRgb kNavyBackground = 0xFF000080;

constexpr int kBands = 8;
constexpr int kBandColumns = 10;
constexpr int kRowsOfEachHalf = 15;

// 80 columns in eight bands, one for each of the eight colors: the top half blank cells on the
// band's background (SGR 40-47, with `blink` SGR 5 too), the bottom half full blocks in the
// band's bright foreground (SGR 1 and 30-37) on black. Rows are exactly 80 columns, so the
// cursor wraps to the next row by itself.
std::string bandedArt(bool blink) {
    std::string art;
    for (int row = 0; row < kRowsOfEachHalf; ++row) {
        for (int band = 0; band < kBands; ++band) {
            art += "\x1B[0;" + std::string(blink ? "5;" : "") + std::to_string(40 + band) + "m" +
                   std::string(kBandColumns, ' ');
        }
    }
    for (int row = 0; row < kRowsOfEachHalf; ++row) {
        for (int band = 0; band < kBands; ++band) {
            art +=
                "\x1B[0;1;" + std::to_string(30 + band) + "m" + std::string(kBandColumns, '\xDB');
        }
    }
    return art + "\x1B[0m";
}

std::string ansiRecord(std::uint8_t flags) {
    return sauceTrailer(ansiSauceFields(80, flags), {}, true);
}

QString qpath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The thumbnail of a file of these bytes under this name; a null image when none was made.
QImage thumbnailOf(const std::string& name, const std::string& bytes, int size) {
    const TempFolder folder;
    const fs::path input = folder.write(name, bytes);
    QProcess process;
    process.start(QString::fromUtf8(VELLUMO_THUMBNAILER_BINARY),
                  {u"-s"_s, QString::number(size), qpath(input), qpath(folder / "t.png")});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0 || !process.readAllStandardError().isEmpty() ||
        readFile(input) != bytes) {
        return {};
    }
    QImageReader reader(qpath(folder / "t.png"), "png");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

QRgb vga(int index) {
    return 0xFF000000U | kVgaColors[static_cast<std::size_t>(index)];
}

// The color in the middle of each band, a quarter of the way down (the top half of the art)
// and three quarters (the bottom half); far from any edge, where smoothing leaves a color as
// it is.
std::array<QRgb, 2 * kBands> bandColors(const QImage& thumbnail) {
    std::array<QRgb, 2 * kBands> colors{};
    for (int half = 0; half < 2; ++half) {
        const int y = thumbnail.height() * (1 + 2 * half) / 4;
        for (int band = 0; band < kBands; ++band) {
            const int x = thumbnail.width() * (2 * band + 1) / (2 * kBands);
            colors[static_cast<std::size_t>(half * kBands + band)] = thumbnail.pixel(x, y);
        }
    }
    return colors;
}

QString hex(QRgb color) {
    return QString::number(color & 0xFFFFFF, 16).rightJustified(6, u'0');
}

} // namespace

class AnsiThumbnailTest : public QObject {
    Q_OBJECT
private slots:
    void ansiArtIsDrawnInItsOwnColors_data();
    void ansiArtIsDrawnInItsOwnColors();
    void theSameBytesAsTextStayText();
    void artPastTheReadingLimitIsLeftOut();
    void ansiArtIsDrawnInTheVgaFont();
};

void AnsiThumbnailTest::ansiArtIsDrawnInItsOwnColors_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("art");
    QTest::addColumn<int>("size");
    // The VGA color of the top half's first band; the others follow it.
    QTest::addColumn<int>("firstBackground");
    const auto bytes = [](const std::string& text) {
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    };
    const std::string plain = bandedArt(false);
    const std::string blinking = bandedArt(true);
    QTest::newRow(".ans") << "art.ans" << bytes(plain) << 256 << 0;
    QTest::newRow(".ICE, small") << "ART.ICE" << bytes(plain) << 128 << 0;
    QTest::newRow(".ansi, large") << "art.ansi" << bytes(plain) << 512 << 0;
    QTest::newRow("ANSi by its record") << "art.txt" << bytes(plain + ansiRecord(0)) << 256 << 0;
    // Blinking is drawn steady on the plain background unless the record asks for iCE colors,
    // where it means the bright background.
    QTest::newRow("blink") << "art.ans" << bytes(blinking + ansiRecord(0)) << 256 << 0;
    QTest::newRow("blink, iCE colors") << "art.ans" << bytes(blinking + ansiRecord(1)) << 256 << 8;
}

void AnsiThumbnailTest::ansiArtIsDrawnInItsOwnColors() {
    QFETCH(QString, name);
    QFETCH(QByteArray, art);
    QFETCH(int, size);
    QFETCH(int, firstBackground);
    const QImage thumbnail = thumbnailOf(name.toStdString(), art.toStdString(), size);
    QVERIFY(!thumbnail.isNull());
    // 80 columns by 30 rows: wider than tall.
    QCOMPARE(thumbnail.width(), size);
    QVERIFY(thumbnail.height() < size);
    const auto colors = bandColors(thumbnail);
    for (int band = 0; band < kBands; ++band) {
        QCOMPARE(hex(colors[static_cast<std::size_t>(band)]), hex(vga(firstBackground + band)));
        QCOMPARE(hex(colors[static_cast<std::size_t>(kBands + band)]), hex(vga(8 + band)));
    }
}

// A file that is not ANSI art by its name or its record is text, whatever its bytes: its
// thumbnail is the text's, in the viewer's colors, the escapes shown as characters, and none
// of the art's colors. As text the art is one line (it has no line breaks), so its thumbnail is
// a strip, where the art's is 80 columns by 30 rows.
void AnsiThumbnailTest::theSameBytesAsTextStayText() {
    const std::string art = bandedArt(false);
    const QImage ansi = thumbnailOf("art.ans", art, 256);
    const QImage thumbnail = thumbnailOf("art.nfo", art, 256);
    QVERIFY(!thumbnail.isNull());
    QCOMPARE(thumbnail.width(), 256);
    QVERIFY(thumbnail.height() < ansi.height() / 10);
    bool seenBackground = false;
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x) {
            const QRgb pixel = thumbnail.pixel(x, y);
            seenBackground = seenBackground || pixel == kNavyBackground;
            for (int color = 0; color < 16; ++color) {
                if (pixel == vga(color)) {
                    QFAIL(qPrintable(
                        u"pixel %1, %2 has the art's color %3"_s.arg(x).arg(y).arg(hex(pixel))));
                }
            }
        }
    }
    QVERIFY(seenBackground);
}

// A thumbnail reads only the start of a file, however large: art that comes back to the top
// after that and paints it over is not seen.
void AnsiThumbnailTest::artPastTheReadingLimitIsLeftOut() {
    std::string art = bandedArt(false);
    while (art.size() < (std::size_t{96} << 10)) {
        art += "\x1B[m";
    }
    art += "\x1B[H\x1B[47m" + std::string(80 * 2 * kRowsOfEachHalf, ' ');
    const QImage thumbnail = thumbnailOf("art.ans", art, 256);
    QVERIFY(!thumbnail.isNull());
    const auto colors = bandColors(thumbnail);
    for (int band = 0; band < kBands; ++band) {
        QCOMPARE(hex(colors[static_cast<std::size_t>(band)]), hex(vga(band)));
    }
}

// At its natural size (80 columns of 8 pixels, as many 16-pixel rows as make it square), the
// thumbnail is the VGA font's own pixels: a medium shade is its checkerboard in the cell's two
// colours, never a mix of them.
void AnsiThumbnailTest::ansiArtIsDrawnInTheVgaFont() {
    std::string art = "\x1B[1;33;44m";
    for (int row = 0; row < 40; ++row) {
        art += std::string(80, '\xB1');
    }
    const QImage thumbnail = thumbnailOf("art.ans", art + "\x1B[0m", 640);
    QCOMPARE(thumbnail.size(), QSize(640, 640));
    int yellow = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const QRgb pixel = thumbnail.pixel(x, y);
            QVERIFY2(pixel == vga(11) || pixel == vga(4), qPrintable(hex(pixel)));
            yellow += pixel == vga(11) ? 1 : 0;
        }
    }
    QCOMPARE(yellow, 64);
    // Every cell alike.
    QCOMPARE(thumbnail.copy(8 * 41, 16 * 23, 8, 16), thumbnail.copy(0, 0, 8, 16));
}

QTEST_MAIN(AnsiThumbnailTest)
#include "AnsiThumbnailTest.moc"
