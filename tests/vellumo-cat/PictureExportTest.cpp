// Runs the real vellumo-cat --png and vellumo-thumbnailer on files made here.
#include "bitmap/MaskCellPainter.h"
#include "core/ansi/AnsiInterpreter.h"
#include "render/AnsiScreenPainter.h"
#include "render/ArtFont.h"
#include "render/ArtPicture.h"
#include "render/ScreenFont.h"
#include "support/SauceBytes.h"
#include "support/TempFolder.h"
#include "support/UnicodeBytes.h"
#include "support/XBinBytes.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QtTest>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

using namespace vellumo;
using vellumo::test::readFile;
using vellumo::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// The viewer's first-run look.
const QColor kAquaText(0, 255, 255);
const QColor kNavyBackground(0, 0, 128);

struct Run {
    int status = -1;
    QString error;
};

Run run(const char* program, const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromUtf8(program), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

QString qpath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The art as the text view draws it: ArtPainter::paint over the whole text, from its top left.
QImage viewDrawing(const std::string& bytes, CharsetCode charset, int points, qreal ratio) {
    const Document document = Document::fromBytes(bytes);
    const auto decoder = makeLineDecoder(charset);
    std::vector<DecodedLine> lines(std::max<std::size_t>(1, document.lineCount()));
    std::uint64_t columns = 1;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        decoder->decode(document.line(i), lines[i]);
        columns = std::max(columns, lines[i].column.back());
    }
    const ArtPainter art({artFont(points), kAquaText, kNavyBackground}, ratio);
    const CellGrid& grid = art.grid();
    QImage image(static_cast<int>(columns) * grid.cellWidth,
                 static_cast<int>(lines.size()) * grid.cellHeight, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    const QRect exposed(0, 0, static_cast<int>(std::ceil(image.width() / ratio)),
                        static_cast<int>(std::ceil(image.height() / ratio)));
    art.paint(
        painter, exposed, [&](std::size_t i) -> const DecodedLine& { return lines[i]; },
        document.lineCount(), 0, 0);
    painter.end();
    image.setDevicePixelRatio(1.0);
    return image;
}

QImage readPng(const fs::path& file) {
    QImageReader reader(qpath(file), "png");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// Rows of ANSI art as a VGA text screen of a code page shows them, in the VGA font's own 8 x 16
// pixels (IBM's glyphs as vellumo-cat finds them beside itself).
QImage vgaDrawing(const AnsiScreen& screen, std::size_t firstRow, std::size_t rows,
                  int codePage = 437) {
    ArtScreen art{.cells = screen, .font = {}, .embeddedFont = {}, .sauce = {}};
    std::string problem;
    const std::optional<GlyphMasks> masks =
        screenFontMasks(FontFace::IbmVga, screenCharactersOf(codePage), problem, findInstalledFont,
                        VELLUMO_IBM_GLYPH_DIR);
    if (!masks) {
        return {};
    }
    const MaskCellPainter painter(art, *masks, 1);
    QImage image(static_cast<int>(screen.width()) * 8, static_cast<int>(rows) * 16,
                 QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        painter.paintRow(reinterpret_cast<QRgb*>(image.scanLine(y)), screen.width(),
                         firstRow * 16 + static_cast<std::uint64_t>(y));
    }
    return image;
}

// Art made for the tests: frames, shades, blocks, text, a DOS control glyph, a tab.
const std::string kDosArt = "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
                            "\xBA Vellumo\x01\xBA\t\xB0\xB1\xB2\xDB\r\n"
                            "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC \xDC\xDF\xDD\xDE";

std::string manyLines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line + "\r\n";
    }
    return text;
}

} // namespace

class PictureExportTest : public QObject {
    Q_OBJECT
private slots:
    void pictureLooksAsTheView_data();
    void pictureLooksAsTheView();
    void pictureErrorsLeaveNoFile_data();
    void pictureErrorsLeaveNoFile();
    void absurdSizesAreCappedWithAMessage_data();
    void absurdSizesAreCappedWithAMessage();
    void largeCellsShowTheArtThatFits();
    void tallArtIsDrawnWhole_data();
    void tallArtIsDrawnWhole();
    void ansiArtIsDrawnInItsColors();
    void xbinIsDrawnInItsOwnFontAndPalette_data();
    void xbinIsDrawnInItsOwnFontAndPalette();
    void xbinThumbnailIsInItsOwnFontAndPalette();
    void fontOptionReplacesAnXBinsOwnFont();
    void sauceFontGivesTheCell_data();
    void sauceFontGivesTheCell();
    void ninthColumnRepeatsOnlyLineDrawing();
    void shadesAndHalfBlocksAreTheFontsPixels_data();
    void shadesAndHalfBlocksAreTheFontsPixels();
    void codePageOfTheFontNameDrawsTheBytes();
    void missingScreenFontFallsBackWithAMessage();
    void missingIbmGlyphsAreNamedAndTheFontStandsIn();
    void textInAScreenFont_data();
    void anUnknownFontNameSaysWhatStandsIn();
    void textInAScreenFont();
    void missingPictureExportIsReported();
    void pictureFromACopiedInstallation();
    void thumbnailHasTheRequestedSize_data();
    void thumbnailHasTheRequestedSize();
    void thumbnailErrorsLeaveNoFile_data();
    void thumbnailErrorsLeaveNoFile();
    void everyFormOfTheArtMakesTheSamePicture_data();
    void everyFormOfTheArtMakesTheSamePicture();
};

void PictureExportTest::pictureLooksAsTheView_data() {
    QTest::addColumn<QByteArray>("art");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("points");
    QTest::addColumn<qreal>("ratio");
    const QByteArray dos = QByteArray::fromStdString(kDosArt);
    QTest::newRow("DOS art") << dos << QStringList{} << 255 << 8 << 1.0;
    QTest::newRow("larger font") << dos << QStringList{u"--font-size"_s, u"12"_s} << 255 << 12
                                 << 1.0;
    QTest::newRow("twice the pixels")
        << dos << QStringList{u"--scale"_s, u"2"_s} << 255 << 8 << 2.0;
    QTest::newRow("Russian") << QByteArray("\xCC\xE8\xF0 \xC0\xC1\r\n\xDF")
                             << QStringList{u"-c"_s, u"204"_s} << 204 << 8 << 1.0;
    QTest::newRow("Japanese, two cells a character")
        << QByteArray("\x82\xA0\x82\xA2 abc\r\n\xA7")
        << QStringList{u"-c"_s, u"cp932"_s, u"--font-size"_s, u"10"_s} << 128 << 10 << 1.0;
    QTest::newRow("many bands of rows")
        << QByteArray::fromStdString(manyLines(300, "\xB3 line \xDB\xB2\xB1\xB0")) << QStringList{}
        << 255 << 8 << 1.0;
}

void PictureExportTest::pictureLooksAsTheView() {
    QFETCH(QByteArray, art);
    QFETCH(QStringList, options);
    QFETCH(int, charset);
    QFETCH(int, points);
    QFETCH(qreal, ratio);
    const TempFolder folder;
    const auto input = folder.write("art.nfo", art.toStdString());
    const Run result = run(VELLUMO_CAT_BINARY, QStringList{u"--png"_s, qpath(folder / "art.png")} +
                                                   options + QStringList{qpath(input)});
    QCOMPARE(result.error, QString());
    QCOMPARE(result.status, 0);
    const QImage picture = readPng(folder / "art.png");
    const QImage expected =
        viewDrawing(art.toStdString(), static_cast<CharsetCode>(charset), points, ratio);
    QCOMPARE(picture.size(), expected.size());
    QVERIFY(picture == expected);
    QCOMPARE(readFile(input), art.toStdString());
    QCOMPARE(folder.listing(), std::string("art.nfo art.png "));
}

void PictureExportTest::pictureErrorsLeaveNoFile_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("listing");
    // The folder holds art.nfo, a link to it, and a folder "sub".
    QTest::newRow("missing input") << "missing.nfo"
                                   << "out.png"
                                   << "missing.nfo\". No such file or directory\n"
                                   << "art.nfo link.png sub ";
    QTest::newRow("input is a folder") << "sub"
                                       << "out.png"
                                       << "sub\". Is a directory\n"
                                       << "art.nfo link.png sub ";
    QTest::newRow("output folder missing")
        << "art.nfo"
        << "none/out.png"
        << "cannot write \"none/out.png\": No such file or directory\n"
        << "art.nfo link.png sub ";
    QTest::newRow("output is a folder") << "art.nfo"
                                        << "sub"
                                        << "cannot write \"sub\": Is a directory\n"
                                        << "art.nfo link.png sub ";
    QTest::newRow("output is the input") << "art.nfo"
                                         << "art.nfo"
                                         << "would replace the file it shows"
                                         << "art.nfo link.png sub ";
    QTest::newRow("output links to the input") << "art.nfo"
                                               << "link.png"
                                               << "would replace the file it shows"
                                               << "art.nfo link.png sub ";
}

void PictureExportTest::pictureErrorsLeaveNoFile() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFETCH(QString, listing);
    const TempFolder folder;
    folder.write("art.nfo", kDosArt);
    fs::create_symlink("art.nfo", folder / "link.png");
    fs::create_directory(folder / "sub");
    QProcess process;
    process.setWorkingDirectory(qpath(folder.path()));
    process.start(QString::fromUtf8(VELLUMO_CAT_BINARY), {u"--png"_s, output, input});
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString stderrText = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(stderrText.startsWith(u"vellumo-cat: "_s) && stderrText.contains(error),
             qPrintable(stderrText));
    QCOMPARE(QString::fromStdString(folder.listing()), listing);
    QCOMPARE(readFile(folder / "art.nfo"), kDosArt);
}

// vellumo-cat draws pictures with a module installed beside it; without that module it says
// so, and prints text as ever.
void PictureExportTest::missingPictureExportIsReported() {
    const TempFolder folder;
    fs::copy_file(VELLUMO_CAT_BINARY, folder / "vellumo-cat");
    const auto input = folder.write("art.nfo", "A\r\n");
    const std::string cat = (folder / "vellumo-cat").string();
    const Run picture = run(cat.c_str(), {u"--png"_s, qpath(folder / "art.png"), qpath(input)});
    QCOMPARE(picture.status, 1);
    QVERIFY2(
        picture.error.startsWith(u"vellumo-cat: cannot load the picture export \""_s) &&
            picture.error.endsWith(u"vellumo-cat-png-masks.so\": No such file or directory\n"_s),
        qPrintable(picture.error));
    QVERIFY(!fs::exists(folder / "art.png"));
    const Run text = run(cat.c_str(), {qpath(input)});
    QCOMPARE(text.status, 0);
}

// vellumo-cat finds its module relative to itself, wherever the two are installed together.
void PictureExportTest::pictureFromACopiedInstallation() {
    const TempFolder folder;
    fs::create_directories(folder / "bin");
    const fs::path moduleFolder =
        (folder / "bin" / VELLUMO_PICTURE_FOLDER_FROM_BIN).lexically_normal();
    fs::create_directories(moduleFolder);
    fs::copy_file(VELLUMO_CAT_BINARY, folder / "bin" / "vellumo-cat");
    fs::copy_file(VELLUMO_CAT_MODULE, moduleFolder / "vellumo-cat-png.so");
    fs::copy_file(VELLUMO_CAT_MASK_MODULE, moduleFolder / "vellumo-cat-png-masks.so");
    const auto input = folder.write("art.nfo", kDosArt);
    const std::string cat = (folder / "bin" / "vellumo-cat").string();
    const Run result = run(cat.c_str(), {u"--png"_s, qpath(folder / "art.png"), u"--font-size"_s,
                                         u"10"_s, qpath(input)});
    QCOMPARE(result.status, 0);
    QCOMPARE(readPng(folder / "art.png"), viewDrawing(kDosArt, kOemCharset, 10, 1.0));
}

void PictureExportTest::absurdSizesAreCappedWithAMessage_data() {
    QTest::addColumn<QByteArray>("art");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("cutRows");
    // Taller than the 32767 pixels of a side, which bound the width only: drawn whole.
    QTest::newRow("many lines") << QByteArray::fromStdString(manyLines(80, "x")) << QString()
                                << false;
    QTest::newRow("too long a line") << QByteArray::fromStdString(std::string(150, 'x'))
                                     << "columns of the longer lines: a picture is at most "
                                        "32767 pixels wide"
                                     << false;
}

// At the largest font a line of a hundred and more characters would make a picture wider than
// the widest: the picture holds what fits, and says so. A few dozen lines make one taller than
// 32767 pixels, which is drawn whole.
void PictureExportTest::absurdSizesAreCappedWithAMessage() {
    QFETCH(QByteArray, art);
    QFETCH(QString, message);
    QFETCH(bool, cutRows);
    const TempFolder folder;
    const auto input = folder.write("art.nfo", art.toStdString());
    const Run result = run(VELLUMO_CAT_BINARY, {u"--png"_s, qpath(folder / "art.png"),
                                                u"--font-size"_s, u"400"_s, qpath(input)});
    QCOMPARE(result.status, 0);
    if (message.isEmpty()) {
        QCOMPARE(result.error, QString());
    } else {
        QVERIFY2(result.error.startsWith(u"vellumo-cat: the picture shows the first "_s) &&
                     result.error.contains(message) && result.error.count(u'\n') == 1,
                 qPrintable(result.error));
    }

    const ArtPainter art400({artFont(400), kAquaText, kNavyBackground}, 1.0);
    const CellGrid& grid = art400.grid();
    const QImage picture = readPng(folder / "art.png");
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() <= 32767);
    if (cutRows) {
        QCOMPARE(picture.height(), 32767 / grid.cellHeight * grid.cellHeight);
        QVERIFY(result.error.contains(QString(u"first %1 lines"_s).arg(32767 / grid.cellHeight)));
    } else if (message.isEmpty()) {
        QCOMPARE(picture.size(), QSize(grid.cellWidth, 80 * grid.cellHeight));
        QVERIFY(picture.height() > 32767);
    } else {
        QCOMPARE(picture.width(), 32767 / grid.cellWidth * grid.cellWidth);
    }
}

void PictureExportTest::tallArtIsDrawnWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("art");
    QTest::addColumn<int>("rows");
    // Thousands of rows at the default size: far taller than 32767 pixels.
    std::string text;
    std::string ansi;
    for (int row = 0; row < 3000; ++row) {
        text +=
            "line " + std::to_string(row) + " \xDB\xB1\xC4" + std::string(row % 9, '\xB0') + "\r\n";
        ansi += "\x1B[" + std::to_string(40 + row % 8) + ";" + std::to_string(31 + row % 7) +
                "mrow " + std::to_string(row) + " \xDB\xB1\xC4\x1B[0m\r\n";
    }
    QTest::newRow("text") << u"tall.nfo"_s << QByteArray::fromStdString(text) << 3000;
    QTest::newRow("ANSI art") << u"tall.ans"_s << QByteArray::fromStdString(ansi) << 3000;
}

// The picture is as tall as the art, and its last rows are the art's last rows, drawn as the
// view draws them.
void PictureExportTest::tallArtIsDrawnWhole() {
    QFETCH(QString, name);
    QFETCH(QByteArray, art);
    QFETCH(int, rows);
    const TempFolder folder;
    const std::string bytes = art.toStdString();
    const auto input = folder.write(name.toStdString(), bytes);
    const Run result =
        run(VELLUMO_CAT_BINARY, {u"--png"_s, qpath(folder / "art.png"), qpath(input)});
    QCOMPARE(result.error, QString());
    QCOMPARE(result.status, 0);
    const QImage picture = readPng(folder / "art.png");
    QVERIFY(!picture.isNull());

    const ArtPainter painter({artFont(8), kAquaText, kNavyBackground}, 1.0);
    const CellGrid& grid = painter.grid();
    const auto decoder = makeLineDecoder(kOemCharset);
    constexpr int kShownRows = 5;
    // The top and the bottom rows, each drawn on their own.
    QImage top;
    QImage bottom;
    if (name.endsWith(u".ans"_s)) {
        const AnsiScreen screen = interpretAnsi(bytes);
        QCOMPARE(static_cast<int>(screen.height()), rows);
        // In the VGA font, 8 x 16 pixels a cell.
        QCOMPARE(picture.size(), QSize(80 * 8, rows * 16));
        top = vgaDrawing(screen, 0, kShownRows);
        bottom = vgaDrawing(screen, static_cast<std::size_t>(rows - kShownRows), kShownRows);
        const int shownHeight = kShownRows * 16;
        QCOMPARE(picture.copy(0, 0, picture.width(), shownHeight), top);
        QCOMPARE(picture.copy(0, picture.height() - shownHeight, picture.width(), shownHeight),
                 bottom);
        return;
    } else {
        const Document document = Document::fromBytes(bytes);
        QCOMPARE(static_cast<int>(document.lineCount()), rows);
        std::vector<DecodedLine> lines(document.lineCount());
        std::uint64_t columns = 1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            decoder->decode(document.line(i), lines[i]);
            columns = std::max(columns, lines[i].column.back());
        }
        QCOMPARE(picture.size(),
                 QSize(static_cast<int>(columns) * grid.cellWidth, rows * grid.cellHeight));
        const LineSource source = [&](std::size_t i) -> const DecodedLine& { return lines[i]; };
        top = painter.renderImage(source, lines.size(), 0, kShownRows, static_cast<int>(columns));
        bottom = painter.renderImage(source, lines.size(), lines.size() - kShownRows, kShownRows,
                                     static_cast<int>(columns));
    }
    const int shownHeight = kShownRows * grid.cellHeight;
    QCOMPARE(picture.copy(0, 0, picture.width(), shownHeight),
             top.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(picture.copy(0, picture.height() - shownHeight, picture.width(), shownHeight),
             bottom.convertToFormat(QImage::Format_RGB32));
}

// At the largest font and four device pixels a point, a blank line and a line of full blocks
// wider than the largest picture: the picture is the blank row and the blocks that fit, whole
// cells up to the largest width, and the one message says that columns were left out.
// ANSI art is drawn cell by cell in its own colors, never the view's, over several bands of
// rows, exactly as the VGA font's masks draw it whole.
void PictureExportTest::xbinIsDrawnInItsOwnFontAndPalette_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("fontHeight");
    using namespace vellumo::test;
    QTest::newRow("font and palette") << int{kXBinFont | kXBinPalette} << 8;
    QTest::newRow("compressed, iCE colours, 32 rows")
        << int{kXBinFont | kXBinPalette | kXBinCompressed | kXBinNoBlink} << 32;
    QTest::newRow("512 glyphs") << int{kXBinFont | kXBinPalette | kXBin512 | kXBinCompressed} << 14;
}

// Every pixel is the file's own: its font's rows, in its palette's colours (six-bit values
// widened as the VGA's DAC widens them), the second 256 glyphs for a bright foreground in
// 512-glyph mode.
void PictureExportTest::xbinIsDrawnInItsOwnFontAndPalette() {
    QFETCH(int, flags);
    QFETCH(int, fontHeight);
    const bool twoFonts = (flags & test::kXBin512) != 0;
    const bool ice = (flags & test::kXBinNoBlink) != 0;
    test::XBinFields fields;
    fields.width = 5;
    fields.height = 3;
    fields.fontHeight = static_cast<std::uint8_t>(fontHeight);
    fields.flags = static_cast<std::uint8_t>(flags);
    std::vector<std::uint32_t> palette;
    for (int entry = 0; entry < 16; ++entry) {
        const int red = entry * 4;
        const int green = 63 - entry * 3;
        const int blue = (entry * 23) % 64;
        fields.palette +=
            {static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue)};
        const auto dac = [](int six) { return static_cast<std::uint32_t>(six << 2 | six >> 4); };
        palette.push_back(dac(red) << 16 | dac(green) << 8 | dac(blue));
    }
    const int glyphs = twoFonts ? 512 : 256;
    const auto fontRow = [](int glyph, int y) {
        return static_cast<std::uint8_t>(glyph * 37 + y * 11 + (glyph >> 8) * 0x5A);
    };
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        for (int y = 0; y < fontHeight; ++y) {
            fields.font.push_back(static_cast<char>(fontRow(glyph, y)));
        }
    }
    std::vector<std::pair<int, int>> cells;
    for (int cell = 0; cell < 15; ++cell) {
        cells.emplace_back((cell * 53 + 7) % 256, (cell * 29 + 3) % 256);
    }
    std::string pairs;
    for (const auto& [character, attribute] : cells) {
        pairs += {static_cast<char>(character), static_cast<char>(attribute)};
    }
    // Compressed: the whole picture as one run of plain cells.
    fields.data = (flags & test::kXBinCompressed) != 0 ? std::string(1, '\x0E') + pairs : pairs;

    const TempFolder folder;
    const auto input = folder.write("art.xb", test::xbinBytes(fields));
    const Run result =
        run(VELLUMO_CAT_BINARY, {u"--png"_s, qpath(folder / "art.png"), qpath(input)});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.error, QString());
    const QImage picture = readPng(folder / "art.png");
    QCOMPARE(picture.size(), QSize(5 * 8, 3 * fontHeight));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const auto [character, attribute] =
                cells[static_cast<std::size_t>(y / fontHeight * 5 + x / 8)];
            int foreground = attribute & 0x0F;
            const int background = ice ? attribute >> 4 : (attribute >> 4) & 7;
            int glyph = character;
            if (twoFonts) {
                glyph += (foreground & 8) != 0 ? 256 : 0;
                foreground &= 7;
            }
            const bool lit = (fontRow(glyph, y % fontHeight) >> (7 - x % 8) & 1) != 0;
            const std::uint32_t want =
                palette[static_cast<std::size_t>(lit ? foreground : background)];
            if ((picture.pixel(x, y) & 0xFFFFFF) != want) {
                QFAIL(qPrintable(u"pixel %1, %2"_s.arg(x).arg(y)));
            }
        }
    }
}

// A picture whose font's every glyph is a full block in the palette's orange: its thumbnail is
// orange all over, in neither the text font nor the viewer's colours.
void PictureExportTest::xbinThumbnailIsInItsOwnFontAndPalette() {
    test::XBinFields fields;
    fields.width = 4;
    fields.height = 2;
    fields.fontHeight = 8;
    fields.flags = test::kXBinFont | test::kXBinPalette;
    fields.palette = std::string(48, '\0');
    fields.palette.replace(3, 3, std::string("\x3F\x20\x00", 3));
    fields.font = test::xbinFont(256, 8, [](int) { return 0xFF; });
    for (int cell = 0; cell < 8; ++cell) {
        fields.data += std::string("x\x01", 2);
    }
    const TempFolder folder;
    const auto input = folder.write("art.xb", test::xbinBytes(fields));
    const Run result =
        run(VELLUMO_THUMBNAILER_BINARY, {u"-s"_s, u"64"_s, qpath(input), qpath(folder / "t.png")});
    QCOMPARE(result.error, QString());
    QCOMPARE(result.status, 0);
    const QImage thumbnail = readPng(folder / "t.png");
    QCOMPARE(thumbnail.size(), QSize(64, 32));
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x) {
            QCOMPARE(thumbnail.pixel(x, y) & 0xFFFFFF, 0xFF8200U);
        }
    }
}

// --font names the face to draw with: it stands in for the picture's own font too, while the
// picture's palette stays.
void PictureExportTest::fontOptionReplacesAnXBinsOwnFont() {
    test::XBinFields fields;
    fields.width = 1;
    fields.height = 1;
    fields.fontHeight = 4;
    fields.flags = test::kXBinFont | test::kXBinPalette;
    fields.palette = std::string(48, '\0');
    fields.palette.replace(3, 3, std::string("\x3F\x20\x00", 3));
    fields.font = test::xbinFont(256, 4, [](int) { return 0xFF; });
    fields.data = std::string("\xDB\x01", 2); // the full block, in the palette's orange
    const TempFolder folder;
    const auto input = folder.write("art.xb", test::xbinBytes(fields));
    const Run result = run(VELLUMO_CAT_BINARY, {u"--png"_s, qpath(folder / "art.png"), u"--font"_s,
                                                u"IBM VGA"_s, qpath(input)});
    QCOMPARE(result.error, QString());
    QCOMPARE(result.status, 0);
    const QImage picture = readPng(folder / "art.png");
    QCOMPARE(picture.size(), QSize(8, 16));
    QCOMPARE(picture.pixel(0, 0) & 0xFFFFFF, 0xFF8200U);
    QCOMPARE(picture.pixel(7, 15) & 0xFFFFFF, 0xFF8200U);
}

void PictureExportTest::ansiArtIsDrawnInItsColors() {
    std::string art;
    for (int row = 0; row < 100; ++row) {
        art += "\x1B[" + std::to_string(40 + row % 8) + ";" + std::to_string(31 + row % 7) +
               "mrow " + std::to_string(row) + " \xDB\xB1\xC4\xC5\x1B[0m\r\n";
    }
    const TempFolder folder;
    const auto input = folder.write("art.ans", art);
    const Run result =
        run(VELLUMO_CAT_BINARY, {u"--png"_s, qpath(folder / "art.png"), qpath(input)});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.error, QString());
    const QImage picture = readPng(folder / "art.png");

    QCOMPARE(picture.size(), QSize(80 * 8, 100 * 16));
    QCOMPARE(picture, vgaDrawing(interpretAnsi(art), 0, 100));
    // Row 2: green background; its block (after "row 2 ") in the foreground, brown (33).
    QCOMPARE(picture.pixel(0, 2 * 16) & 0xFFFFFF, 0x00AA00U);
    QCOMPARE(picture.pixel(6 * 8 + 4, 2 * 16 + 8) & 0xFFFFFF, 0xAA5500U);
}

// A line of ANSI art with a SAUCE record naming a font and flags.
std::string ansiWithSauce(const std::string& art, const std::string& fontName, std::uint8_t flags) {
    test::SauceFields fields;
    fields.fontName = fontName;
    fields.flags = flags;
    fields.fileSize = static_cast<std::uint32_t>(art.size());
    return art + "\x1A" + test::sauceRecord(fields);
}

// Draws ANSI art through vellumo-cat with extra arguments; a null image when it failed.
QImage ansiPicture(const std::string& art, const QStringList& arguments = {},
                   QString* error = nullptr) {
    const TempFolder folder;
    const auto input = folder.write("art.ans", art);
    const Run result = run(VELLUMO_CAT_BINARY, QStringList{u"--png"_s, qpath(folder / "art.png")} +
                                                   arguments + QStringList{qpath(input)});
    if (error) {
        *error = result.error;
    }
    return result.status == 0 ? readPng(folder / "art.png") : QImage();
}

void PictureExportTest::sauceFontGivesTheCell_data() {
    QTest::addColumn<QByteArray>("fontName");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("size");
    // One row of 80 columns, in the font's own pixels.
    QTest::newRow("no record: VGA") << QByteArray() << 0 << QStringList() << QSize(640, 16);
    QTest::newRow("IBM VGA") << QByteArray("IBM VGA") << 0 << QStringList() << QSize(640, 16);
    QTest::newRow("IBM VGA, eight pixels asked")
        << QByteArray("IBM VGA") << 0x02 << QStringList() << QSize(640, 16);
    QTest::newRow("IBM VGA, nine pixels asked")
        << QByteArray("IBM VGA") << 0x04 << QStringList() << QSize(720, 16);
    QTest::newRow("IBM VGA 866") << QByteArray("IBM VGA 866") << 0 << QStringList()
                                 << QSize(640, 16);
    QTest::newRow("IBM EGA: 14 rows")
        << QByteArray("IBM EGA") << 0 << QStringList() << QSize(640, 14);
    QTest::newRow("IBM EGA, nine asked: EGA is eight")
        << QByteArray("IBM EGA") << 0x04 << QStringList() << QSize(640, 14);
    QTest::newRow("IBM VGA50: 8 rows")
        << QByteArray("IBM VGA50") << 0 << QStringList() << QSize(640, 8);
    QTest::newRow("IBM VGA50, nine pixels")
        << QByteArray("IBM VGA50 437") << 0x04 << QStringList() << QSize(720, 8);
    QTest::newRow("unknown name: VGA")
        << QByteArray("Fancy Font") << 0 << QStringList() << QSize(640, 16);
    QTest::newRow("--font over the record")
        << QByteArray("IBM VGA") << 0 << QStringList{u"--font"_s, u"IBM EGA"_s} << QSize(640, 14);
    QTest::newRow("--font keeps the record's spacing")
        << QByteArray("IBM EGA") << 0x04 << QStringList{u"--font=IBM VGA"_s} << QSize(720, 16);
    QTest::newRow("--scale 2: each pixel 2 x 2")
        << QByteArray("IBM VGA") << 0 << QStringList{u"--scale"_s, u"2"_s} << QSize(1280, 32);
    QTest::newRow("--scale 1.4: the nearest whole number")
        << QByteArray("IBM VGA") << 0 << QStringList{u"--scale"_s, u"1.4"_s} << QSize(640, 16);
    QTest::newRow("legacy aspect without --aspect: square pixels")
        << QByteArray("IBM VGA") << 0x0C << QStringList() << QSize(720, 16);
    QTest::newRow("--aspect, 720 x 400 on 4:3: 1.35 times as tall")
        << QByteArray("IBM VGA") << 0x0C << QStringList{u"--aspect"_s} << QSize(720, 22);
    QTest::newRow("--aspect, 640 x 400 on 4:3: 1.2 times as tall")
        << QByteArray("IBM VGA") << 0x08 << QStringList{u"--aspect"_s, u"--scale=5"_s}
        << QSize(3200, 96);
    QTest::newRow("--aspect, square pixels asked")
        << QByteArray("IBM VGA") << 0x10 << QStringList{u"--aspect"_s} << QSize(640, 16);
}

// The SAUCE font name gives the cell, its letter spacing the ninth column, --scale whole pixels
// and --aspect the stretch the record asks for.
void PictureExportTest::sauceFontGivesTheCell() {
    QFETCH(QByteArray, fontName);
    QFETCH(int, flags);
    QFETCH(QStringList, arguments);
    QFETCH(QSize, size);
    const std::string art = "\x1B[31mx";
    QString error;
    const QImage picture =
        ansiPicture(fontName.isNull() ? art
                                      : ansiWithSauce(art, fontName.toStdString(),
                                                      static_cast<std::uint8_t>(flags)),
                    arguments, &error);
    QCOMPARE(error, QString());
    QCOMPARE(picture.size(), size);
}

// Nine pixels wide, the line-drawing characters 0xC0-0xDF carry their eighth column on into the
// ninth, so that lines join; every other character leaves it blank.
void PictureExportTest::ninthColumnRepeatsOnlyLineDrawing() {
    // Red on blue: a horizontal line, a full block, a letter, a shade and a box corner of the
    // range before line drawing (0xBF).
    const std::string art = "\x1B[31;44m\xC4\xDB\x48\xB2\xBF";
    const QImage picture = ansiPicture(ansiWithSauce(art, "IBM VGA", 0x04));
    QCOMPARE(picture.size(), QSize(720, 16));
    const auto column = [&](int cell, int x) {
        std::vector<QRgb> pixels;
        for (int y = 0; y < 16; ++y) {
            pixels.push_back(picture.pixel(cell * 9 + x, y) & 0xFFFFFF);
        }
        return pixels;
    };
    for (int cell = 0; cell < 5; ++cell) {
        const bool lineDrawing = cell < 2;
        if (lineDrawing) {
            QCOMPARE(column(cell, 8), column(cell, 7));
        } else {
            QCOMPARE(column(cell, 8), std::vector<QRgb>(16, 0x0000AAU));
        }
    }
    // The line and the shade do reach the eighth column: the shade's ninth is blank all the same.
    QVERIFY(column(0, 7) != std::vector<QRgb>(16, 0x0000AAU));
    QVERIFY(column(3, 7) != std::vector<QRgb>(16, 0x0000AAU));
}

void PictureExportTest::shadesAndHalfBlocksAreTheFontsPixels_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("lit");
    QTest::addColumn<int>("litInTopHalf");
    // Of a cell's 8 x 16 pixels, how many the foreground colours, and how many of those in the
    // top eight rows.
    QTest::newRow("light shade") << 0xB0 << 32 << 16;
    QTest::newRow("medium shade") << 0xB1 << 64 << 32;
    QTest::newRow("dark shade") << 0xB2 << 96 << 48;
    QTest::newRow("full block") << 0xDB << 128 << 64;
    // The VGA's ROM font splits its cell between the half blocks at row 7, not 8: the upper
    // is rows 0-6, the lower rows 7-15, so that together they fill the cell, no row twice.
    QTest::newRow("lower half block") << 0xDC << 9 * 8 << 8;
    QTest::newRow("upper half block") << 0xDF << 7 * 8 << 7 * 8;
    QTest::newRow("blank") << 0x20 << 0 << 0;
    QTest::newRow("NUL") << 0x00 << 0 << 0;
}

// The shades are the font's dot patterns in the cell's two colours, never a mix of them, and
// the half blocks split the cell where the font splits it.
void PictureExportTest::shadesAndHalfBlocksAreTheFontsPixels() {
    QFETCH(int, byte);
    QFETCH(int, lit);
    QFETCH(int, litInTopHalf);
    const std::string art = "\x1B[1;33;44m" + std::string(1, static_cast<char>(byte));
    const QImage picture = ansiPicture(art);
    QCOMPARE(picture.size(), QSize(640, 16));
    int foreground = 0;
    int foregroundInTop = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const QRgb pixel = picture.pixel(x, y) & 0xFFFFFF;
            QVERIFY2(pixel == 0xFFFF55U || pixel == 0x0000AAU,
                     qPrintable(u"pixel %1,%2 is #%3"_s.arg(x).arg(y).arg(pixel, 6, 16)));
            if (pixel == 0xFFFF55U) {
                ++foreground;
                foregroundInTop += y < 8 ? 1 : 0;
            }
        }
    }
    QCOMPARE(foreground, lit);
    QCOMPARE(foregroundInTop, litInTopHalf);
}

// "IBM VGA 866" draws the bytes as Russian DOS showed them: 0x80 is the Cyrillic A, in code
// page 866's own glyph, where code page 437 has a C with cedilla.
void PictureExportTest::codePageOfTheFontNameDrawsTheBytes() {
    const std::string art = "\x80\x41";
    const QImage russian = ansiPicture(ansiWithSauce(art, "IBM VGA 866", 0));
    const QImage american = ansiPicture(ansiWithSauce(art, "IBM VGA", 0));
    QCOMPARE(russian.copy(0, 0, 16, 16),
             vgaDrawing(interpretAnsi(art), 0, 1, 866).copy(0, 0, 16, 16));
    QCOMPARE(american.copy(0, 0, 16, 16), vgaDrawing(interpretAnsi(art), 0, 1).copy(0, 0, 16, 16));
    QVERIFY(russian.copy(0, 0, 8, 16) != american.copy(0, 0, 8, 16));
    QVERIFY(american.copy(0, 0, 8, 16) != american.copy(8, 0, 8, 16));
    // --font names the code page over the record's.
    QCOMPARE(ansiPicture(ansiWithSauce(art, "IBM VGA", 0), {u"--font"_s, u"IBM VGA 866"_s}),
             russian);
    // Another charset than OEM decodes the bytes as it does today: 0x80 in Windows-1252 is
    // the euro sign, neither of the two.
    const QImage western = ansiPicture(ansiWithSauce(art, "IBM VGA 866", 0), {u"-c"_s, u"1252"_s});
    QVERIFY(western.copy(0, 0, 8, 16) != russian.copy(0, 0, 8, 16));
    QVERIFY(western.copy(0, 0, 8, 16) != american.copy(0, 0, 8, 16));
}

// vellumo-cat and its modules installed in a folder of the test's own, without IBM's glyphs.
fs::path copiedInstallation(const TempFolder& folder) {
    fs::create_directories(folder / "bin");
    const fs::path moduleFolder =
        (folder / "bin" / VELLUMO_PICTURE_FOLDER_FROM_BIN).lexically_normal();
    fs::create_directories(moduleFolder);
    fs::copy_file(VELLUMO_CAT_BINARY, folder / "bin" / "vellumo-cat");
    fs::copy_file(VELLUMO_CAT_MODULE, moduleFolder / "vellumo-cat-png.so");
    fs::copy_file(VELLUMO_CAT_MASK_MODULE, moduleFolder / "vellumo-cat-png-masks.so");
    return folder / "bin" / "vellumo-cat";
}

// Where that installation looks for the VGA's glyphs.
fs::path copiedVgaGlyphs(const TempFolder& folder) {
    return (folder / "bin" / VELLUMO_DATA_FOLDER_FROM_BIN / "ibm-8x16.glyphs").lexically_normal();
}

// Without the screen fonts installed, nor IBM's glyphs, ANSI art is drawn as before, in the text
// font, and one line says which glyph file and font are missing and from which package. With
// IBM's glyphs, it needs no installed font.
void PictureExportTest::missingScreenFontFallsBackWithAMessage() {
    const TempFolder folder;
    // A font configuration that knows only the text font.
    const auto config = folder.write(
        "fonts.conf", "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                      "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                      "<cachedir>" +
                          (folder / "cache").string() + "</cachedir></fontconfig>\n");
    const std::string art = "\x1B[31;44mfallback \xB1\xDC";
    const auto input = folder.write("art.ans", art);
    const fs::path cat = copiedInstallation(folder);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FONTCONFIG_FILE"_s, qpath(config));
    // Masks kept by earlier pictures would stand in for the font while its file is there.
    environment.insert(u"XDG_CACHE_HOME"_s, qpath(folder / "cache"));
    process.setProcessEnvironment(environment);
    process.start(qpath(cat), {u"--png"_s, qpath(folder / "art.png"), qpath(input)});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             u"vellumo-cat: IBM's screen glyphs \""_s + qpath(copiedVgaGlyphs(folder)) +
                 u"\" cannot be read (they are built from the fonts of console-data); the font "
                 u"\"Px IBM VGA8\" is not installed (package fonts-pc): ANSI art is drawn in the "
                 u"text font instead\n"_s);
    const QImage picture = readPng(folder / "art.png");
    const ArtPainter painter({artFont(8), kAquaText, kNavyBackground}, 1.0);
    QCOMPARE(picture.size(), QSize(80 * painter.grid().cellWidth, painter.grid().cellHeight));

    if (!fs::exists(fs::path(VELLUMO_IBM_GLYPH_DIR) / "ibm-8x16.glyphs")) {
        QSKIP("IBM's glyphs were not built (console-data is not installed)");
    }
    process.start(QString::fromUtf8(VELLUMO_CAT_BINARY),
                  {u"--png"_s, qpath(folder / "art.png"), qpath(input)});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(readPng(folder / "art.png"), vgaDrawing(interpretAnsi(art), 0, 1));
}

// Without IBM's glyphs the installed font draws the art, as before them, and one line names the
// glyph file that is missing and what it is built from.
void PictureExportTest::missingIbmGlyphsAreNamedAndTheFontStandsIn() {
    const TempFolder folder;
    const std::string art = "\x1B[31;44mstand-in \xB1\xDC";
    const auto input = folder.write("art.ans", art);
    const fs::path cat = copiedInstallation(folder);
    const Run result = run(cat.c_str(), {u"--png"_s, qpath(folder / "art.png"), qpath(input)});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.error, u"vellumo-cat: IBM's screen glyphs \""_s +
                               qpath(copiedVgaGlyphs(folder)) +
                               u"\" cannot be read (they are built from the fonts of "
                               u"console-data): the font \"Px IBM VGA8\" (package fonts-pc) "
                               u"stands in\n"_s);
    std::string problem;
    const std::optional<GlyphMasks> fontsPc = screenFontMasks(
        FontFace::IbmVga, screenCharactersOf(437), problem, findInstalledFont, folder.path());
    QVERIFY(fontsPc);
    const ArtScreen screen{
        .cells = interpretAnsi(art), .font = {}, .embeddedFont = {}, .sauce = {}};
    const MaskCellPainter painter(screen, *fontsPc, 1);
    const QImage picture = readPng(folder / "art.png");
    for (int y = 0; y < 16; ++y) {
        QImage row(picture.width(), 1, QImage::Format_RGB32);
        painter.paintRow(reinterpret_cast<QRgb*>(row.scanLine(0)), screen.cells.width(),
                         static_cast<std::uint64_t>(y));
        QCOMPARE(picture.copy(0, y, picture.width(), 1), row);
    }
}

void PictureExportTest::textInAScreenFont_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<QSize>("size");
    // "Hi\tX" is 9 cells (the tab to column 8); three lines, the last empty.
    QTest::newRow("IBM VGA") << u"IBM VGA"_s << QSize(9 * 8, 3 * 16);
    QTest::newRow("IBM EGA") << u"IBM EGA"_s << QSize(9 * 8, 3 * 14);
    QTest::newRow("IBM VGA50") << u"IBM VGA50"_s << QSize(9 * 8, 3 * 8);
}

// --font draws a text's bytes as a DOS screen showed them: light grey on black, a byte a cell of
// the font, a shade in the font's dots.
void PictureExportTest::textInAScreenFont() {
    QFETCH(QString, font);
    QFETCH(QSize, size);
    const TempFolder folder;
    const auto input = folder.write("art.nfo", "Hi\tX\r\n\xB1\r\n\r\n");
    const Run result = run(VELLUMO_CAT_BINARY, {u"--png"_s, qpath(folder / "art.png"), u"--font"_s,
                                                font, qpath(input)});
    QCOMPARE(result.error, QString());
    QCOMPARE(result.status, 0);
    const QImage picture = readPng(folder / "art.png");
    QCOMPARE(picture.size(), size);
    const int cellHeight = size.height() / 3;
    int grey = 0;
    for (int y = cellHeight; y < 2 * cellHeight; ++y) {
        for (int x = 0; x < 8; ++x) {
            const QRgb pixel = picture.pixel(x, y) & 0xFFFFFF;
            QVERIFY(pixel == 0xAAAAAAU || pixel == 0);
            grey += pixel == 0xAAAAAAU ? 1 : 0;
        }
    }
    QCOMPARE(grey, 4 * cellHeight);
}

// A --font name that is no SAUCE font, or names a code page there is no decoder for, draws all
// the same, and one line says what stands in; control characters of the name are not printed.
void PictureExportTest::anUnknownFontNameSaysWhatStandsIn() {
    QString error;
    const QImage picture = ansiPicture("x", {u"--font"_s, u"Fancy\x1B"_s}, &error);
    QCOMPARE(picture.size(), QSize(640, 16));
    QCOMPARE(error, u"vellumo-cat: font \"Fancy\\x1B\" is unknown; IBM VGA with code page 437 "
                    u"stands in\n"_s);
    const QImage ega = ansiPicture("x", {u"--font"_s, u"IBM EGA 999"_s}, &error);
    QCOMPARE(ega.size(), QSize(640, 14));
    QCOMPARE(error, u"vellumo-cat: code page 999 is unknown; 437 stands in\n"_s);
}

void PictureExportTest::largeCellsShowTheArtThatFits() {
    const TempFolder folder;
    const auto input = folder.write("art.nfo", "\r\n" + std::string(30, '\xDB') + "\r\n");
    const Run result =
        run(VELLUMO_CAT_BINARY, {u"--png"_s, qpath(folder / "art.png"), u"--font-size"_s, u"400"_s,
                                 u"--scale"_s, u"4"_s, qpath(input)});
    QCOMPARE(result.status, 0);
    const ArtPainter art({artFont(400), kAquaText, kNavyBackground}, 4.0);
    const CellGrid& grid = art.grid();
    const int columns = 32767 / grid.cellWidth;
    QCOMPARE(result.error, QString("vellumo-cat: the picture shows the first %1 columns of the "
                                   "longer lines: a picture is at most 32767 pixels wide (a "
                                   u"smaller --font-size fits more)\n"_s)
                               .arg(columns));

    // A byte a pixel, past the reader's usual limit: the picture is large.
    const int usualLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0);
    QImageReader reader(qpath(folder / "art.png"), "png");
    const QImage picture = reader.read();
    QImageReader::setAllocationLimit(usualLimit);
    QCOMPARE(picture.format(), QImage::Format_Indexed8);
    QCOMPARE(picture.size(), QSize(columns * grid.cellWidth, 2 * grid.cellHeight));
    // Full blocks fill their cells to the edges: the blank row is all background, the row of
    // blocks all text color.
    const QList<QRgb> colors = picture.colorTable();
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb expected = y < grid.cellHeight ? kNavyBackground.rgb() : kAquaText.rgb();
        const uchar* row = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            if (colors[row[x]] != expected) {
                QFAIL(qPrintable(
                    QString(u"pixel %1, %2 is %3"_s).arg(x).arg(y).arg(colors[row[x]], 8, 16)));
            }
        }
    }
}

void PictureExportTest::thumbnailHasTheRequestedSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("art");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("text");
    const QByteArray dos = QByteArray::fromStdString(kDosArt);
    const QByteArray tall = QByteArray::fromStdString(manyLines(500, std::string(80, '\xDB')));
    const QByteArray wide =
        QByteArray::fromStdString(std::string(60000, '\xDB') + "\r\n" + manyLines(40, ""));
    QTest::newRow(".nfo 128") << "art.nfo" << dos << 128 << true << true << true;
    QTest::newRow(".diz 256") << "file_id.diz" << dos << 256 << true << true << true;
    QTest::newRow(".asc 512") << "art.asc" << dos << 512 << true << true << true;
    // Only the top of tall art: about as tall as it is wide.
    QTest::newRow("tall art") << "tall.nfo" << tall << 256 << true << false << true;
    // Only the start of a huge line.
    QTest::newRow("wide art") << "wide.nfo" << wide << 128 << true << true << true;
    QTest::newRow("one character") << "x.nfo" << QByteArray("x") << 256 << false << true << true;
    QTest::newRow("empty file") << "empty.nfo" << QByteArray() << 64 << false << true << false;
}

// The longer side is the size asked for, the aspect is the art's, in the viewer's colors.
void PictureExportTest::thumbnailHasTheRequestedSize() {
    QFETCH(QString, name);
    QFETCH(QByteArray, art);
    QFETCH(int, size);
    QFETCH(bool, landscape);
    QFETCH(bool, background);
    QFETCH(bool, text);
    const TempFolder folder;
    const auto input = folder.write(name.toStdString(), art.toStdString());
    const Run result = run(VELLUMO_THUMBNAILER_BINARY,
                           {u"-s"_s, QString::number(size), qpath(input), qpath(folder / "t.png")});
    QCOMPARE(result.error, QString());
    QCOMPARE(result.status, 0);
    const QImage thumbnail = readPng(folder / "t.png");
    QVERIFY(!thumbnail.isNull());
    QCOMPARE(landscape ? thumbnail.width() : thumbnail.height(), size);
    QVERIFY(thumbnail.width() <= size && thumbnail.height() <= size);
    bool seenBackground = false;
    bool seenText = false;
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x) {
            const QRgb pixel = thumbnail.pixel(x, y);
            seenBackground = seenBackground || pixel == kNavyBackground.rgb();
            seenText = seenText || pixel == kAquaText.rgb();
        }
    }
    QCOMPARE(seenBackground, background);
    QCOMPARE(seenText, text);
    QCOMPARE(readFile(input), art.toStdString());
    QCOMPARE(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

void PictureExportTest::thumbnailErrorsLeaveNoFile_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing input") << "missing.nfo"
                                   << "t.png"
                                   << "missing.nfo\". No such file or directory\n";
    QTest::newRow("output folder missing")
        << "art.nfo"
        << "none/t.png"
        << "cannot write \"none/t.png\": No such file or directory\n";
    QTest::newRow("output is the input") << "art.nfo"
                                         << "art.nfo"
                                         << "would replace the file it shows";
    QTest::newRow("size not a number") << "art.nfo"
                                       << "t.png"
                                       << "not 'big'";
}

void PictureExportTest::thumbnailErrorsLeaveNoFile() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, error);
    const TempFolder folder;
    folder.write("art.nfo", kDosArt);
    QProcess process;
    process.setWorkingDirectory(qpath(folder.path()));
    const QString size =
        QString::fromUtf8(QTest::currentDataTag()) == u"size not a number"_s ? u"big"_s : u"128"_s;
    process.start(QString::fromUtf8(VELLUMO_THUMBNAILER_BINARY), {u"-s"_s, size, input, output});
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString stderrText = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(stderrText.startsWith(u"vellumo-thumbnailer: "_s) && stderrText.contains(error),
             qPrintable(stderrText));
    QCOMPARE(folder.listing(), std::string("art.nfo "));
    QCOMPARE(readFile(folder / "art.nfo"), kDosArt);
}

namespace {

// The DOS art as a tool of today writes it: each line's characters in UTF-8, CR LF between.
std::string dosArtInUtf8() {
    const Document document = Document::fromBytes(kDosArt);
    const auto dos = makeLineDecoder(kOemCharset);
    std::string utf8;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        dos->appendUtf8(document.line(i), utf8);
        utf8 += "\r\n";
    }
    return utf8;
}

QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void PictureExportTest::everyFormOfTheArtMakesTheSamePicture_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("art");

    const std::string utf8 = dosArtInUtf8();
    const std::vector<std::pair<const char*, std::string>> forms = {
        {"code page 437", kDosArt},
        {"UTF-8", utf8},
        {"UTF-8 with a mark", test::kUtf8Mark + utf8},
        {"UTF-16LE", test::kUtf16LeMark + test::utf16Le(utf8)},
        {"UTF-16BE", test::kUtf16BeMark + test::utf16Be(utf8)},
    };
    const std::vector<std::pair<const char*, std::string>> trailers = {
        {"", ""},
        {" and a SAUCE record", test::sauceRecord({})},
        {" and a SAUCE trailer", test::sauceTrailer({}, {"Any comments go here."}, true)},
    };
    for (const char* program : {"--png", "thumbnailer"}) {
        for (const auto& [form, bytes] : forms) {
            for (const auto& [trailer, tail] : trailers) {
                QTest::addRow("%s, %s%s", program, form, trailer)
                    << QString::fromLatin1(program) << bytesOf(bytes + tail);
            }
        }
    }
}

// Whatever form the art is written in, and whatever trailer follows it, the picture is the one
// the DOS art alone makes.
void PictureExportTest::everyFormOfTheArtMakesTheSamePicture() {
    QFETCH(QString, program);
    QFETCH(QByteArray, art);
    const TempFolder folder;
    const auto reference = folder.write("reference.nfo", kDosArt);
    const auto input = folder.write("art.nfo", art.toStdString());
    const auto draw = [&](const fs::path& file, const fs::path& picture) {
        return program == QLatin1String("--png")
                   ? run(VELLUMO_CAT_BINARY, {u"--png"_s, qpath(picture), qpath(file)})
                   : run(VELLUMO_THUMBNAILER_BINARY,
                         {u"-s"_s, u"256"_s, qpath(file), qpath(picture)});
    };
    const Run expected = draw(reference, folder / "reference.png");
    QCOMPARE(expected.status, 0);
    const Run result = draw(input, folder / "art.png");
    QCOMPARE(result.error, QString());
    QCOMPARE(result.status, 0);
    const QImage picture = readPng(folder / "art.png");
    QVERIFY(!picture.isNull());
    QVERIFY(picture == readPng(folder / "reference.png"));
    QCOMPARE(readFile(input), art.toStdString());
}

QTEST_MAIN(PictureExportTest)
#include "PictureExportTest.moc"
