#include "WindowTestSupport.h"
#include "core/ansi/AnsiArtReading.h"
#include "core/ansi/AnsiInterpreter.h"
#include "core/ansi/ArtScreen.h"
#include "core/ansi/VgaBlink.h"
#include "core/charsets/LineDecoder.h"
#include "gui/TextView.h"
#include "render/ScreenFont.h"
#include "support/SauceBytes.h"
#include "support/XBinBytes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <string>

using vellumo::AnsiArt;
using vellumo::AnsiOptions;
using vellumo::ArtScreen;
using vellumo::artScreenOf;
using vellumo::CharsetCode;
using vellumo::Document;
using vellumo::FontFinder;
using vellumo::interpretAnsi;
using vellumo::TextView;
using vellumo::test::cellPixels;
using vellumo::test::grabbed;
using vellumo::test::QtTempFolder;
using vellumo::test::SauceFields;
using vellumo::test::sauceTrailer;

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFAA0000;
constexpr QRgb kBlue = 0xFF0000AA;
constexpr QRgb kLightGrey = 0xFFAAAAAA;

constexpr int kOem = 255;
constexpr int kRussian = 204;

// SAUCE's letter spacing flags.
constexpr std::uint8_t kEightPixelFlags = 1 << 1;
constexpr std::uint8_t kNinePixelFlags = 2 << 1;
constexpr std::uint8_t kIceColorsFlag = 1;

// IBM's glyphs as the build lays them out.
const std::filesystem::path kIbmGlyphs = VELLUMO_IBM_GLYPH_DIR;

// A view shown at a font size, wide enough for 80 columns of art drawn twice its own size, that
// finds IBM's glyphs where the build lays them out.
struct ShownView {
    TextView view;
    explicit ShownView(int points = 8) {
        view.setIbmGlyphFolder(kIbmGlyphs);
        view.resize(1400, 200);
        view.setFontPointSize(points);
        view.show();
    }
};

// ANSI art as a file with a SAUCE record holds it, read as the window reads it.
ArtScreen artWithSauce(const std::string& text, const std::string& fontName, std::uint8_t flags) {
    SauceFields fields;
    fields.fontName = fontName;
    fields.flags = flags;
    QtTempFolder folder;
    const QString file =
        folder.write(QStringLiteral("art.ans"), text + sauceTrailer(fields, {}, true));
    std::optional<ArtScreen> art = vellumo::readArtScreen(vellumo::test::toPath(file));
    if (!art) {
        qFatal("the art was not read as art");
    }
    return std::move(*art);
}

int pixelsOf(const QImage& image, const QRect& area, QRgb color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += image.pixel(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

QSet<QRgb> colorsIn(const QImage& image, const QRect& area) {
    QSet<QRgb> colors;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            colors.insert(image.pixel(x, y));
        }
    }
    return colors;
}

// A cell's pixels as one-bit rows, lit where they are `ink`.
std::vector<std::uint16_t> inkRows(const QImage& image, const QRect& cell, QRgb ink) {
    std::vector<std::uint16_t> rows;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        std::uint16_t bits = 0;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            bits = static_cast<std::uint16_t>((bits << 1) | (image.pixel(x, y) == ink ? 1 : 0));
        }
        rows.push_back(bits);
    }
    return rows;
}

// The glyph of a byte in a code page as the VGA font draws it, a row of eight bits each.
std::vector<std::uint16_t> vgaGlyph(int codePage, std::uint8_t byte) {
    std::string problem;
    const auto masks =
        vellumo::screenFontMasks(vellumo::FontFace::IbmVga, vellumo::screenCharactersOf(codePage),
                                 problem, vellumo::findInstalledFont, kIbmGlyphs);
    std::vector<std::uint16_t> rows;
    for (int y = 0; masks && y < masks->height(); ++y) {
        rows.push_back(masks->row(byte, y));
    }
    return rows;
}

} // namespace

class ArtScreenFontViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void zoomIsTheWholeNumberNearestTheFontSize_data();
    void zoomIsTheWholeNumberNearestTheFontSize();
    void eightyColumnsAreTheScreensWidth_data();
    void eightyColumnsAreTheScreensWidth();
    void shadesAreTheFontsDotPatterns_data();
    void shadesAreTheFontsDotPatterns();
    void halfBlocksFillTheCellTogether_data();
    void halfBlocksFillTheCellTogether();
    void letterSpacingComesFromTheSauceFlags_data();
    void letterSpacingComesFromTheSauceFlags();
    void theArtsCodePageDrawsAndCopiesWhileOemIsChosen();
    void selectionAndScrollingWorkInArtCells();
    void blinkingCellsFollowTheBlinkPhase();
    void artBeingReadBlinksAndKeepsTheCaretInIt();
    void nothingBlinksWithoutATimer_data();
    void nothingBlinksWithoutATimer();
    void aMissingFontFallsBackToTheTextFont();
    void glyphMasksAreMadeOnceForEachFontAndCharset();
    void onlyWhatIbmsGlyphsLackAsksForAFont();
    void xbinShowsInItsOwnFontAndPalette_data();
    void xbinShowsInItsOwnFontAndPalette();
};

void ArtScreenFontViewTest::initTestCase() {
    if (!vellumo::findInstalledFont(QStringLiteral("Px IBM VGA8"))) {
        QSKIP("the VGA font (package fonts-pc) is not installed");
    }
}

void ArtScreenFontViewTest::zoomIsTheWholeNumberNearestTheFontSize_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("zoom");

    QTest::newRow("4 pt") << 4 << 1;
    QTest::newRow("8 pt") << 8 << 1;
    QTest::newRow("11 pt") << 11 << 1;
    QTest::newRow("12 pt, a half rounds up") << 12 << 2;
    QTest::newRow("16 pt") << 16 << 2;
    QTest::newRow("20 pt, a half rounds up") << 20 << 3;
    QTest::newRow("24 pt") << 24 << 3;
    QTest::newRow("none given: 8 pt") << 0 << 1;
}

void ArtScreenFontViewTest::zoomIsTheWholeNumberNearestTheFontSize() {
    QFETCH(int, points);
    QFETCH(int, zoom);
    ShownView shown(points);
    shown.view.setAnsiScreen(interpretAnsi("x"));
    QCOMPARE(shown.view.artZoom(), zoom);
    // The VGA font's 8 x 16 cell, every pixel a square of `zoom` pixels.
    QCOMPARE(shown.view.cellSize(), QSizeF(8 * zoom, 16 * zoom));
}

void ArtScreenFontViewTest::eightyColumnsAreTheScreensWidth_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("width");

    QTest::newRow("8 pt: the screen's own 640 pixels") << 8 << 640;
    QTest::newRow("16 pt: twice") << 16 << 1280;
}

void ArtScreenFontViewTest::eightyColumnsAreTheScreensWidth() {
    QFETCH(int, points);
    QFETCH(int, width);
    ShownView shown(points);
    TextView& view = shown.view;
    view.setAnsiScreen(interpretAnsi("\x1B[44m" + std::string(80, ' ')));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = grabbed(view);
    const QPoint origin = view.contentsRect().topLeft();
    const int y = origin.y() + 1;
    QCOMPARE(image.pixel(origin.x(), y), kBlue);
    QCOMPARE(image.pixel(origin.x() + width - 1, y), kBlue);
    QCOMPARE(image.pixel(origin.x() + width, y), kBlack);
}

void ArtScreenFontViewTest::shadesAreTheFontsDotPatterns_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("inkPixels");

    // Of the cell's 128 pixels, a quarter, a half and three quarters: dots, in the two colours
    // of the cell and no mix of them.
    QTest::newRow("light shade") << 0xB0 << 32;
    QTest::newRow("medium shade") << 0xB1 << 64;
    QTest::newRow("dark shade") << 0xB2 << 96;
    QTest::newRow("full block") << 0xDB << 128;
}

void ArtScreenFontViewTest::shadesAreTheFontsDotPatterns() {
    QFETCH(int, byte);
    QFETCH(int, inkPixels);
    ShownView shown;
    TextView& view = shown.view;
    view.setAnsiScreen(interpretAnsi("\x1B[31;44m" + std::string(1, char(byte))));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = grabbed(view);
    const QRect cell = cellPixels(view, 0, 0);
    QCOMPARE(cell.size(), QSize(8, 16));
    QCOMPARE(pixelsOf(image, cell, kRed), inkPixels);
    QCOMPARE(pixelsOf(image, cell, kRed) + pixelsOf(image, cell, kBlue), 128);
    // The font's own dots, where it has them.
    QCOMPARE(inkRows(image, cell, kRed), vgaGlyph(437, std::uint8_t(byte)));
    if (byte == 0xB1) {
        // The medium shade is a checkerboard: no two neighbours alike.
        for (int y = cell.top(); y < cell.bottom(); ++y) {
            for (int x = cell.left(); x < cell.right(); ++x) {
                QVERIFY(image.pixel(x, y) != image.pixel(x + 1, y));
                QVERIFY(image.pixel(x, y) != image.pixel(x, y + 1));
            }
        }
    }
}

void ArtScreenFontViewTest::halfBlocksFillTheCellTogether_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("upperRows");

    // The VGA font splits its cell between the half blocks at row 7, not 8: the upper half is
    // rows 0-6, the lower rows 7-15. Whole rows of the zoomed cell, never a row's part.
    QTest::newRow("8 pt") << 8 << 7;
    QTest::newRow("16 pt") << 16 << 14;
}

void ArtScreenFontViewTest::halfBlocksFillTheCellTogether() {
    QFETCH(int, points);
    QFETCH(int, upperRows);
    ShownView shown(points);
    TextView& view = shown.view;
    view.setAnsiScreen(interpretAnsi("\x1B[31;44m\xDF\xDC"));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = grabbed(view);
    const QRect upper = cellPixels(view, 0, 0);
    const QRect lower = cellPixels(view, 0, 1);
    const int full = (1 << upper.width()) - 1;
    const std::vector<std::uint16_t> upperRowsLit = inkRows(image, upper, kRed);
    const std::vector<std::uint16_t> lowerRowsLit = inkRows(image, lower, kRed);
    for (int y = 0; y < upper.height(); ++y) {
        QCOMPARE(int(upperRowsLit[std::size_t(y)]), y < upperRows ? full : 0);
        // Side by side they fill the cell, no row twice.
        QCOMPARE(int(upperRowsLit[std::size_t(y)] ^ lowerRowsLit[std::size_t(y)]), full);
    }
    QCOMPARE(pixelsOf(image, upper, kRed) + pixelsOf(image, upper, kBlue),
             upper.width() * upper.height());
}

void ArtScreenFontViewTest::letterSpacingComesFromTheSauceFlags_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<bool>("ninthColumnLit");

    QTest::newRow("unstated: eight") << 0 << 0xC4 << 8 << false;
    QTest::newRow("eight") << int(kEightPixelFlags) << 0xC4 << 8 << false;
    QTest::newRow("nine: a line joins the next cell") << int(kNinePixelFlags) << 0xC4 << 9 << true;
    QTest::newRow("nine: a block joins the next cell") << int(kNinePixelFlags) << 0xDB << 9 << true;
    QTest::newRow("nine: a letter keeps its gap") << int(kNinePixelFlags) << int('H') << 9 << false;
    QTest::newRow("nine: a shade keeps its gap") << int(kNinePixelFlags) << 0xB2 << 9 << false;
}

void ArtScreenFontViewTest::letterSpacingComesFromTheSauceFlags() {
    QFETCH(int, flags);
    QFETCH(int, byte);
    QFETCH(int, cellWidth);
    QFETCH(bool, ninthColumnLit);
    ShownView shown;
    TextView& view = shown.view;
    view.setArtScreen(
        artWithSauce("\x1B[31;44m" + std::string(1, char(byte)), "IBM VGA", std::uint8_t(flags)));
    QCOMPARE(view.cellSize(), QSizeF(cellWidth, 16));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = grabbed(view);
    const QRect cell = cellPixels(view, 0, 0);
    // The font's eight columns as they are, then the ninth.
    const std::vector<std::uint16_t> glyph = vgaGlyph(437, std::uint8_t(byte));
    const std::vector<std::uint16_t> rows = inkRows(image, cell, kRed);
    QCOMPARE(rows.size(), glyph.size());
    bool anyNinth = false;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        QCOMPARE(rows[y] >> (cellWidth - 8), glyph[y]);
        if (cellWidth == 9) {
            const bool ninth = (rows[y] & 1U) != 0;
            QCOMPARE(ninth, ninthColumnLit && (glyph[y] & 1U) != 0);
            anyNinth = anyNinth || ninth;
        }
    }
    QCOMPARE(anyNinth, ninthColumnLit);
}

void ArtScreenFontViewTest::theArtsCodePageDrawsAndCopiesWhileOemIsChosen() {
    ShownView shown;
    TextView& view = shown.view;
    view.setCharset(kOem);
    // "Привет" in code page 866, which code page 437 would show as accented Latin letters.
    const std::string privet = "\x8F\xE0\xA8\xA2\xA5\xE2";
    view.setArtScreen(artWithSauce(privet, "IBM VGA 866", 0));
    // A row is as wide as the screen.
    QCOMPARE(view.lineText(0).trimmed(), QStringLiteral("Привет"));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.selectAll();
    view.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Привет"));
    view.select({0, 0}, {0, 0});
    const QImage image = grabbed(view);
    // П is drawn, not Å.
    QCOMPARE(inkRows(image, cellPixels(view, 0, 0), kLightGrey), vgaGlyph(866, 0x8F));
    QVERIFY(vgaGlyph(866, 0x8F) != vgaGlyph(437, 0x8F));

    // Another charset decodes the bytes as it decodes text, and the screen font draws what it
    // gives.
    view.setCharset(kRussian);
    const auto russian = vellumo::makeLineDecoder(kRussian);
    vellumo::DecodedLine decoded;
    russian->decode(privet, decoded);
    QCOMPARE(view.lineText(0).trimmed(), QString::fromStdU32String(decoded.text));
    QCOMPARE(view.lineText(0).trimmed(), QStringLiteral("\u040F\u0430\u0401\u045E\u0490\u0432"));
    QCOMPARE(view.cellSize(), QSizeF(8, 16));
    QCOMPARE(view.screenFontProblem(), QString());

    // Back to OEM: the art's code page again.
    view.setCharset(kOem);
    QCOMPARE(view.lineText(0).trimmed(), QStringLiteral("Привет"));
}

void ArtScreenFontViewTest::selectionAndScrollingWorkInArtCells() {
    // Forty rows of blue, each marked by its number.
    std::string art;
    for (int row = 0; row < 40; ++row) {
        art += "\x1B[44m\x1B[K" + std::to_string(row) + "\r\n";
    }
    ShownView shown(16);
    TextView& view = shown.view;
    view.setAnsiScreen(interpretAnsi(art));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Rows of 32 pixels at 16 pt.
    const auto rows = std::size_t(view.contentsRect().height() / 32);
    QCOMPARE(view.visibleRows(), rows);
    view.scrollStep(TextView::ScrollStep::PageDown);
    QCOMPARE(view.topLine(), rows);
    // A click lands on the cell under it, in cells of the art's size.
    QTest::mouseClick(&view, Qt::LeftButton, {}, cellPixels(view, 2, 0).center());
    QCOMPARE(view.caret(), (vellumo::TextPosition{rows + 2, 0}));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, cellPixels(view, 2, 2).center());
    QCOMPARE(view.caret(), (vellumo::TextPosition{rows + 2, 2}));
    // The row's number (one digit) and a blank, the blanks that end a row left out.
    QVERIFY(rows + 2 < 10);
    QCOMPARE(view.selectedText(), QString::number(rows + 2));
    // The selected cells show the complements of their colours (the digit's light grey dark
    // grey), the others their blue.
    const QImage image = grabbed(view);
    const int cellArea = 16 * 32;
    QCOMPARE(pixelsOf(image, cellPixels(view, 2, 0), 0xFFFFFF55) +
                 pixelsOf(image, cellPixels(view, 2, 0), 0xFF555555),
             cellArea);
    QCOMPARE(pixelsOf(image, cellPixels(view, 2, 1), 0xFFFFFF55), cellArea);
    QCOMPARE(pixelsOf(image, cellPixels(view, 2, 2), kBlue), cellArea);
}

void ArtScreenFontViewTest::blinkingCellsFollowTheBlinkPhase() {
    std::int64_t now = 1000;
    ShownView shown;
    TextView& view = shown.view;
    view.setBlinkClock([&now] { return now; });
    // A blinking red block on blue, and a steady one beside it.
    view.setAnsiScreen(interpretAnsi("\x1B[5;31;44m\xDB\x1B[25m\xDB"));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Moments since the art was shown, and whether the blinking cell shows its block then:
    // about 228 ms each way (16 frames at 70 Hz).
    const std::pair<std::int64_t, bool> moments[] = {{0, true},     {100, true},   {300, false},
                                                     {400, false},  {500, true},   {1000, true},
                                                     {1200, false}, {5000, false}, {5100, true}};
    for (const auto& [since, visible] : moments) {
        now = 1000 + since;
        view.updateBlink();
        const vellumo::BlinkPhase phase = vellumo::vgaBlinkPhase(since);
        QCOMPARE(phase.visible, visible);
        QCOMPARE(view.blinkingCharactersShown(), visible);
        // One timer, for the next change.
        QCOMPARE(view.blinkTimerInterval(), std::optional<int>(int(phase.nextChangeMs - since)));
        const QImage image = grabbed(view);
        QCOMPARE(pixelsOf(image, cellPixels(view, 0, 0), phase.visible ? kRed : kBlue), 128);
        QCOMPARE(pixelsOf(image, cellPixels(view, 0, 1), kRed), 128);
    }
    // Shown afresh, the art starts its blink again.
    view.setAnsiScreen(interpretAnsi("\x1B[5;31;44m\xDB"));
    QVERIFY(view.blinkingCharactersShown());
    QCOMPARE(view.blinkTimerInterval(),
             std::optional<int>(int(vellumo::vgaBlinkPhase(0).nextChangeMs)));
    // Text after the art: nothing blinks, no timer is left.
    view.setDocument(Document::fromBytes("text"));
    QCOMPARE(view.blinkTimerInterval(), std::nullopt);
}

// Art read while it is shown: cells that blink only in its later part blink once read, and a
// clear late in it, under the caret and the selection, leaves them in the rows there are.
void ArtScreenFontViewTest::artBeingReadBlinksAndKeepsTheCaretInIt() {
    std::string rows;
    for (int row = 0; row < 8000; ++row) {
        rows += "steady row " + std::to_string(row) + "\r\n";
    }
    QtTempFolder folder;
    const auto reading = [&](const QString& name, const std::string& bytes) {
        return vellumo::AnsiArtReading::open(vellumo::test::toPath(folder.write(name, bytes)));
    };
    std::int64_t now = 1000;
    ShownView shown;
    TextView& view = shown.view;
    view.setBlinkClock([&now] { return now; });
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    view.setArtReading(reading(QStringLiteral("blink.ans"), rows + "\x1B[1;1H\x1B[5;31;44m\xDB"));
    QVERIFY(view.readingArt());
    QCOMPARE(view.blinkTimerInterval(), std::nullopt);
    QTRY_VERIFY(!view.readingArt());
    QVERIFY(view.blinkTimerInterval().has_value());
    now = 1300;
    view.updateBlink();
    QVERIFY(!view.blinkingCharactersShown());
    QCOMPARE(pixelsOf(grabbed(view), cellPixels(view, 0, 0), kBlue), 128);

    view.setArtReading(reading(QStringLiteral("clear.ans"), rows + "\x1B[2Jafter"));
    QVERIFY(view.readingArt());
    view.select({4000, 1}, {4001, 3});
    view.scrollStep(TextView::ScrollStep::PageDown);
    QTRY_VERIFY(!view.readingArt());
    QCOMPARE(view.textLines().lineCount(), std::size_t{1});
    QCOMPARE(view.caret(), (vellumo::TextPosition{0, 0}));
    QVERIFY(!view.hasSelection());
    QCOMPARE(view.topLine(), std::size_t{0});
    QCOMPARE(view.lineText(0).trimmed(), QStringLiteral("after"));
    QCOMPARE(view.selectedText(), QString());
}

void ArtScreenFontViewTest::nothingBlinksWithoutATimer_data() {
    QTest::addColumn<QByteArray>("art");
    QTest::addColumn<int>("flags");

    QTest::newRow("no blinking cell") << QByteArray("\x1B[31mx") << 0;
    // With iCE colours the blink bit brightens the background instead.
    QTest::newRow("iCE colours") << QByteArray("\x1B[5;31mx") << int(kIceColorsFlag);
}

void ArtScreenFontViewTest::nothingBlinksWithoutATimer() {
    QFETCH(QByteArray, art);
    QFETCH(int, flags);
    ShownView shown;
    QCOMPARE(shown.view.blinkTimerInterval(), std::nullopt);
    shown.view.setArtScreen(artWithSauce(art.toStdString(), "IBM VGA", std::uint8_t(flags)));
    QCOMPARE(shown.view.blinkTimerInterval(), std::nullopt);
    QVERIFY(shown.view.blinkingCharactersShown());
}

void ArtScreenFontViewTest::aMissingFontFallsBackToTheTextFont() {
    ShownView shown;
    TextView& view = shown.view;
    // Neither IBM's glyph files nor the face's font are there.
    const QTemporaryDir withoutIbmGlyphs;
    view.setIbmGlyphFolder(withoutIbmGlyphs.path().toStdString());
    QStringList asked;
    view.setFontFinder([&asked](const QString& family) {
        asked.append(family);
        return std::optional<QRawFont>();
    });
    view.setAnsiScreen(interpretAnsi("\x1B[44m \x1B[5;31m\xB1"));
    QVERIFY(view.screenFontProblem().contains(QStringLiteral("Px IBM VGA8")));
    QVERIFY(view.screenFontProblem().contains(QStringLiteral("fonts-pc")));
    // Asked once for the font, not at every paint.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    view.setFontPointSize(16);
    view.repaint();
    QCOMPARE(asked, QStringList{QStringLiteral("Px IBM VGA8")});
    // Drawn as text is: the text font's cell, the cell in its colours, nothing blinking.
    TextView text;
    text.setFontPointSize(16);
    QCOMPARE(view.cellSize(), text.cellSize());
    QCOMPARE(view.blinkTimerInterval(), std::nullopt);
    const QImage image = grabbed(view);
    QVERIFY(vellumo::test::cellHasPixel(image, cellPixels(view, 0, 0), kBlue));
    // The text font's shade: a colour between the two, not the font's dots.
    QVERIFY(!colorsIn(image, cellPixels(view, 0, 1)).subtract({kRed, kBlue}).isEmpty());
    // A document has no such problem.
    view.setDocument(Document::fromBytes("text"));
    QCOMPARE(view.screenFontProblem(), QString());
}

void ArtScreenFontViewTest::glyphMasksAreMadeOnceForEachFontAndCharset() {
    ShownView shown;
    TextView& view = shown.view;
    // The installed fonts draw every face, IBM's glyph files being missing.
    const QTemporaryDir withoutIbmGlyphs;
    view.setIbmGlyphFolder(withoutIbmGlyphs.path().toStdString());
    QStringList asked;
    view.setFontFinder([&asked](const QString& family) {
        asked.append(family);
        return vellumo::findInstalledFont(family);
    });
    view.setCharset(kOem);
    view.setAnsiScreen(interpretAnsi("\x1B[31;44m\xB1"));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Paints, zooms and other art of the same font ask for nothing.
    for (const int points : {8, 16, 24, 8}) {
        view.setFontPointSize(points);
        view.repaint();
    }
    view.setAnsiScreen(interpretAnsi("\x1B[32mmore"));
    view.repaint();
    QCOMPARE(asked.size(), 1);
    // Another charset's characters are masks of their own, made once as well.
    for (const int charset : {kRussian, kOem, kRussian, kOem}) {
        view.setCharset(CharsetCode(charset));
        view.repaint();
    }
    QCOMPARE(asked.size(), 2);
    // As is another font.
    view.setArtScreen(artWithSauce("x", "IBM EGA", 0));
    QCOMPARE(view.cellSize(), QSizeF(8, 14));
    QCOMPARE(asked, (QStringList{QStringLiteral("Px IBM VGA8"), QStringLiteral("Px IBM VGA8"),
                                 QStringLiteral("Px IBM EGA8")}));
}

// IBM's glyphs draw what they hold without a font: one is asked for only for the characters
// they lack, once for each face and charset, and the view says what it stands in for.
void ArtScreenFontViewTest::onlyWhatIbmsGlyphsLackAsksForAFont() {
    if (!std::filesystem::exists(kIbmGlyphs / "ibm-8x16.glyphs")) {
        QSKIP("IBM's glyphs were not built (console-data is not installed)");
    }
    ShownView shown;
    TextView& view = shown.view;
    QStringList asked;
    view.setFontFinder([&asked](const QString& family) {
        asked.append(family);
        return vellumo::findInstalledFont(family);
    });
    view.setCharset(kOem);
    view.setAnsiScreen(interpretAnsi("\x1B[31;44m\xB1"));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    QCOMPARE(asked, QStringList());
    QCOMPARE(view.screenFontProblem(), QString());
    QCOMPARE(view.screenFontNote(), QString());
    // Windows Cyrillic has letters no IBM font here holds (Serbian and Macedonian ones).
    for (const int charset : {kRussian, kOem, kRussian}) {
        view.setCharset(CharsetCode(charset));
        view.repaint();
    }
    QCOMPARE(asked, QStringList{QStringLiteral("Px IBM VGA8")});
    QCOMPARE(view.screenFontProblem(), QString());
    QVERIFY(view.screenFontNote().contains(QStringLiteral("U+0402")));
    QVERIFY(view.screenFontNote().endsWith(
        QStringLiteral("the font \"Px IBM VGA8\" (package fonts-pc) draws them")));
    view.setArtScreen(artWithSauce("x", "IBM EGA", 0));
    QCOMPARE(view.cellSize(), QSizeF(8, 14));
    QCOMPARE(asked, (QStringList{QStringLiteral("Px IBM VGA8"), QStringLiteral("Px IBM EGA8")}));
    view.setCharset(kOem);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(view.screenFontNote(), QString());
    // A document has nothing standing in.
    view.setCharset(kRussian);
    view.setDocument(Document::fromBytes("text"));
    QCOMPARE(view.screenFontNote(), QString());
}

void ArtScreenFontViewTest::xbinShowsInItsOwnFontAndPalette_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("charset");
    QTest::newRow("8 pt") << 8 << kOem;
    QTest::newRow("16 pt: every pixel twice") << 16 << kOem;
    // The font is the art's pictures of its bytes: another charset does not change them.
    QTest::newRow("Russian charset") << 8 << kRussian;
}

// An XBin file with a font of 10-pixel glyphs and a palette of its own, read as the window
// reads it: each cell is its glyph's rows in the palette's colours, the second font's for a
// bright foreground in 512-glyph mode; blink works as for ANSI.
void ArtScreenFontViewTest::xbinShowsInItsOwnFontAndPalette() {
    QFETCH(int, points);
    QFETCH(int, charset);
    using namespace vellumo::test;
    constexpr int kFontHeight = 10;
    XBinFields fields;
    fields.width = 3;
    fields.height = 1;
    fields.fontHeight = kFontHeight;
    fields.flags = kXBinFont | kXBinPalette | kXBin512;
    fields.palette = std::string(48, '\0');
    fields.palette.replace(1 * 3, 3, std::string("\x3F\x20\x00", 3)); // orange: FF8200
    fields.palette.replace(2 * 3, 3, std::string("\x00\x10\x3F", 3)); // blue: 0041FF
    fields.font = xbinFont(512, kFontHeight, [](int glyph) {
        return glyph == 'A' ? 0xF0 : glyph == 256 + 'A' ? 0x3C : 0;
    });
    // 'A' orange on blue; 'A' from the second font (bright orange); 'A' blinking.
    fields.data = std::string("A\x21"
                              "A\x29"
                              "A\xA1",
                              6);
    QtTempFolder folder;
    const QString file = folder.write(QStringLiteral("art.xb"), xbinBytes(fields));
    std::optional<ArtScreen> art = vellumo::readArtScreen(vellumo::test::toPath(file));
    QVERIFY(art);

    std::int64_t now = 1000;
    ShownView shown(points);
    TextView& view = shown.view;
    view.setBlinkClock([&now] { return now; });
    view.setCharset(CharsetCode(charset));
    view.setArtScreen(std::move(*art));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int zoom = view.artZoom();
    QCOMPARE(view.cellSize(), QSizeF(8 * zoom, kFontHeight * zoom));

    constexpr QRgb kOrange = 0xFFFF8200;
    constexpr QRgb kPaletteBlue = 0xFF0041FF;
    const auto rowsOf = [&](unsigned bits) {
        std::uint16_t zoomed = 0;
        for (int x = 7; x >= 0; --x) {
            for (int i = 0; i < zoom; ++i) {
                zoomed = static_cast<std::uint16_t>(zoomed << 1 | ((bits >> x) & 1U));
            }
        }
        return std::vector<std::uint16_t>(static_cast<std::size_t>(kFontHeight * zoom), zoomed);
    };
    QImage image = grabbed(view);
    QCOMPARE(inkRows(image, cellPixels(view, 0, 0), kOrange), rowsOf(0xF0));
    QCOMPARE(colorsIn(image, cellPixels(view, 0, 0)), (QSet<QRgb>{kOrange, kPaletteBlue}));
    QCOMPARE(inkRows(image, cellPixels(view, 0, 1), kOrange), rowsOf(0x3C));
    QCOMPARE(inkRows(image, cellPixels(view, 0, 2), kOrange), rowsOf(0xF0));

    // In the blink's dark half the blinking cell shows only its background.
    now = 1300;
    view.updateBlink();
    QVERIFY(!view.blinkingCharactersShown());
    image = grabbed(view);
    QCOMPARE(colorsIn(image, cellPixels(view, 0, 2)), QSet<QRgb>{kPaletteBlue});
    QCOMPARE(inkRows(image, cellPixels(view, 0, 0), kOrange), rowsOf(0xF0));
}

QTEST_MAIN(ArtScreenFontViewTest)
#include "ArtScreenFontViewTest.moc"
