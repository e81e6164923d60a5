/*
 * Tests how TextView shows an ANSI screen built by interpretAnsi. Each cell has its own background
 * and ink, and the area beyond the art stays black whatever the text colours. Cells grow with the
 * font, and full blocks join without gaps. A selection shows the complement of each colour, a
 * charset change re-decodes the same stored bytes, and copying gives Unicode rows. Tall art
 * scrolls, and plain text colours return once a document replaces the art. Each test uses a fresh
 * shown view and checks a grab of its pixels.
 */
#include "WindowTestSupport.h"
#include "core/ansi/AnsiInterpreter.h"
#include "gui/TextView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <string>

using vellumo::AnsiOptions;
using vellumo::Document;
using vellumo::interpretAnsi;
using vellumo::TextView;
using vellumo::test::cellHasPixel;
using vellumo::test::cellPixels;
using vellumo::test::grabbed;
using Step = vellumo::TextView::ScrollStep;

namespace {

// Opaque ARGB values that the view is expected to paint for the colours the escapes below ask for.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFAA0000;
constexpr QRgb kGreen = 0xFF00AA00;
constexpr QRgb kBlue = 0xFF0000AA;
constexpr QRgb kLightGrey = 0xFFAAAAAA;
constexpr QRgb kBrightRed = 0xFFFF5555;
constexpr QRgb kBrightYellow = 0xFFFFFF55;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Charset codes passed to setCharset; the same stored bytes decode to different characters under
// each.
constexpr int kCodePage437 = 255;
constexpr int kRussian = 204;

// A view of a known size, shown so that it has a screen and a font, at a size whose glyphs
// have stems of whole pixels in the ink's own color.
struct ShownView {
    TextView view;
    ShownView() {
        view.resize(500, 300);
        view.setFontPointSize(20);
        view.show();
    }
};

// In the checks below, the top-left pixel stands for a cell's background.
QRgb cellCorner(const QImage& image, const QRect& cell) {
    return image.pixel(cell.topLeft());
}

// Every pixel of the area is `color`: how many are not.
int pixelsOtherThan(const QImage& image, const QRect& area, QRgb color) {
    // QRect's right() and bottom() are inclusive, hence the <= bounds.
    int others = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            others += image.pixel(x, y) != color ? 1 : 0;
        }
    }
    return others;
}

// Alpha is dropped and the rest printed as six hex digits, so a failing QCOMPARE shows two
// readable colours.
QString hex(QRgb color) {
    return QStringLiteral("#%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

class AnsiArtViewTest : public QObject {
    Q_OBJECT

private slots:
    void cellsAreDrawnInTheirColors_data();
    void cellsAreDrawnInTheirColors();
    void outsideTheArtIsBlackWhateverTheTextColors();
    void fontSizeApplies();
    void blocksJoinWithoutSeams_data();
    void blocksJoinWithoutSeams();
    void selectionShowsOnAnyColor();
    void charsetSwitchDecodesTheSameCellsAgain();
    void copyGivesTheCellsAsUnicode();
    void tallArtScrollsAndPaintsTheRowsInView();
    void aDocumentAfterArtIsTextAgain();
};

void AnsiArtViewTest::cellsAreDrawnInTheirColors_data() {
    QTest::addColumn<QByteArray>("art");
    QTest::addColumn<uint>("background");
    QTest::addColumn<uint>("ink");

    // The rows use SGR parameters: 44 is a blue background, 32;41 green on red, 1 bright ink and 7
    // swapped ink and background. 38;2 and 48;2 give exact RGB, where 200, 100, 50 is 0xC86432.
    QTest::newRow("plain") << QByteArray("H") << uint(kBlack) << uint(kLightGrey);
    QTest::newRow("blue background") << QByteArray("\x1B[44mH") << uint(kBlue) << uint(kLightGrey);
    QTest::newRow("green on red") << QByteArray("\x1B[32;41mH") << uint(kRed) << uint(kGreen);
    QTest::newRow("bold is bright")
        << QByteArray("\x1B[1;31mH") << uint(kBlack) << uint(kBrightRed);
    QTest::newRow("inverse") << QByteArray("\x1B[7mH") << uint(kLightGrey) << uint(kBlack);
    QTest::newRow("24-bit") << QByteArray("\x1B[38;2;1;2;3;48;2;200;100;50mH") << 0xFFC86432U
                            << 0xFF010203U;
    QTest::newRow("after a row") << QByteArray("\r\n\x1B[43;93mH") << 0xFFAA5500U
                                 << uint(kBrightYellow);
}

void AnsiArtViewTest::cellsAreDrawnInTheirColors() {
    QFETCH(QByteArray, art);
    QFETCH(uint, background);
    QFETCH(uint, ink);
    ShownView shown;
    shown.view.setAnsiScreen(interpretAnsi(art.toStdString()));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    // The written cell is on the last row: row 0 in most cases, row 1 after the line break.
    const int row = int(shown.view.textLines().lineCount()) - 1;
    const QImage image = grabbed(shown.view);
    const QRect cell = cellPixels(shown.view, row, 0);
    QCOMPARE(hex(cellCorner(image, cell)), hex(background));
    // Only some pixel must be the ink, since the glyph covers only part of the cell.
    QVERIFY2(cellHasPixel(image, cell, ink), qPrintable(hex(ink)));
    // The next cell was never written: a blank on black.
    QCOMPARE(pixelsOtherThan(image, cellPixels(shown.view, row, 1), kBlack), 0);
}

void AnsiArtViewTest::outsideTheArtIsBlackWhateverTheTextColors() {
    ShownView shown;
    TextView& view = shown.view;
    // Aqua text on white, to show that neither colour reaches the art or the space around it.
    view.setTextColor(0x00FFFF);
    view.setBackgroundColor(0xFFFFFF);
    // Three columns wide, two rows high, all of it blue.
    view.setAnsiScreen(interpretAnsi("\x1B[44m   \x1B[44m   ", AnsiOptions{.width = 3}));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = grabbed(view);
    // With a width of 3, the six blue blanks fill rows 0 and 1, columns 0 to 2; the united
    // rectangle covers all six cells.
    QCOMPARE(pixelsOtherThan(image, cellPixels(view, 0, 0).united(cellPixels(view, 1, 2)), kBlue),
             0);
    // One cell right of the art, one below it and one far off, none of them written.
    for (const QRect& outside :
         {cellPixels(view, 0, 3), cellPixels(view, 2, 0), cellPixels(view, 5, 10)}) {
        QCOMPARE(pixelsOtherThan(image, outside, kBlack), 0);
    }
}

void AnsiArtViewTest::fontSizeApplies() {
    ShownView shown;
    TextView& view = shown.view;
    view.setAnsiScreen(interpretAnsi("\x1B[41m \x1B[42m "));
    view.setFontPointSize(10);
    const QSizeF small = view.cellSize();
    view.setFontPointSize(30);
    const QSizeF large = view.cellSize();
    // Tripling the point size must more than double each side of a cell, so the cell size follows
    // the font.
    QVERIFY(large.width() > small.width() * 2);
    QVERIFY(large.height() > small.height() * 2);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = grabbed(view);
    QCOMPARE(pixelsOtherThan(image, cellPixels(view, 0, 0), kRed), 0);
    QCOMPARE(pixelsOtherThan(image, cellPixels(view, 0, 1), kGreen), 0);
}

void AnsiArtViewTest::blocksJoinWithoutSeams_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<int>("cells");

    // Full blocks in red on blue: the red must cover the cells, edge to edge.
    QTest::newRow("full blocks") << QByteArray("\x1B[31;44m") + QByteArray(12, '\xDB') << 12;
    // Each block its own look: no run, every cell on its own.
    QByteArray alternating;
    for (int i = 0; i < 6; ++i) {
        // Odd i gets a blue background and even i a black one, with red ink throughout, so each
        // block differs from its neighbour.
        alternating += i % 2 ? "\x1B[31;44m\xDB" : "\x1B[31;40m\xDB";
    }
    QTest::newRow("blocks on changing backgrounds") << alternating << 6;
}

void AnsiArtViewTest::blocksJoinWithoutSeams() {
    QFETCH(QByteArray, row);
    QFETCH(int, cells);
    // At each of three point sizes, the whole rectangle from the first cell of row 0 to the last
    // cell of row 1 must be red, with no background showing between cells or rows.
    for (const int points : {8, 11, 20}) {
        ShownView shown;
        TextView& view = shown.view;
        view.setFontPointSize(points);
        // The same row twice, one under the other.
        view.setAnsiScreen(interpretAnsi((row + "\r\n" + row).toStdString()));
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage image = grabbed(view);
        const QRect blocks = cellPixels(view, 0, 0).united(cellPixels(view, 1, cells - 1));
        QCOMPARE(pixelsOtherThan(image, blocks, kRed), 0);
    }
}

void AnsiArtViewTest::selectionShowsOnAnyColor() {
    ShownView shown;
    TextView& view = shown.view;
    // Blue on blue, and concealed: nothing but the background shows.
    view.setAnsiScreen(interpretAnsi("\x1B[34;44mHH\x1B[0;8mHH"));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The selection runs from column 1 up to column 3, so cells 1 and 2 are selected and cell 3 is
    // not.
    view.select({0, 1}, {0, 3});
    const QImage image = grabbed(view);
    QCOMPARE(pixelsOtherThan(image, cellPixels(view, 0, 0), kBlue), 0);
    // Selected, each color shows as its complement, which differs from the color itself.
    const QRect selectedBlue = cellPixels(view, 0, 1);
    // 0x0000AA complemented is 0xFFFF55, bright yellow, and the black of the concealed cell
    // becomes white.
    QCOMPARE(hex(cellCorner(image, selectedBlue)), hex(kBrightYellow));
    QCOMPARE(hex(cellCorner(image, cellPixels(view, 0, 2))), hex(kWhite));
    QCOMPARE(pixelsOtherThan(image, cellPixels(view, 0, 3), kBlack), 0);
}

void AnsiArtViewTest::charsetSwitchDecodesTheSameCellsAgain() {
    ShownView shown;
    TextView& view = shown.view;
    view.setCharset(kCodePage437);
    view.setAnsiScreen(interpretAnsi("\x1B[31m\xC4\xC9\xDB", AnsiOptions{.width = 3}));
    QCOMPARE(view.lineText(0), QStringLiteral("\u2500\u2554\u2588"));
    view.setCharset(kRussian);
    QCOMPARE(view.lineText(0), QStringLiteral("\u0414\u0419\u042B"));
    // Switching charset changes only the decoding; the stored bytes stay as they were.
    QCOMPARE(view.textLines().line(0), std::string_view("\xC4\xC9\xDB"));
    // Unicode does not apply: the cells stay bytes of the charset.
    view.showUnicode();
    // The request to show Unicode has no effect while an ANSI screen is shown.
    QVERIFY(!view.showsUnicode());
    QCOMPARE(view.lineText(0), QStringLiteral("\u0414\u0419\u042B"));
    view.setCharset(kCodePage437);
    QCOMPARE(view.lineText(0), QStringLiteral("\u2500\u2554\u2588"));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(cellHasPixel(grabbed(view), cellPixels(view, 0, 2), kRed));
}

void AnsiArtViewTest::copyGivesTheCellsAsUnicode() {
    ShownView shown;
    TextView& view = shown.view;
    view.setAnsiScreen(
        interpretAnsi("\x1B[31m\xC9\xCD\xBB\x1B[0m  \r\n\r\n\x1B[44m\xBA hi \x1B[6C\xBA\x1B[0m ",
                      AnsiOptions{.width = 20}));
    // Three rows: the frame top, an empty row, and the row with the two bars.
    QCOMPARE(view.textLines().lineCount(), std::size_t{3});
    view.setFocus();
    QTest::keySequence(&view, QKeySequence(Qt::CTRL | Qt::Key_A));
    // Worked numbers for the third row: " hi " ends with a blank at column 4, and ESC[6C moves on
    // 6 columns to column 11. So the second bar stands after 1 + 6 = 7 blanks. The blank after the
    // reset is trailing and is dropped.
    QTest::keySequence(&view, QKeySequence(Qt::CTRL | Qt::Key_C));
    // Each row as wide as the screen, its blanks at the end left out; blanks inside stay.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("\u2554\u2550\u2557\n\n\u2551 hi") + QString(7, QLatin1Char(' ')) +
                 QStringLiteral("\u2551"));
    // Up to the caret, which stands past the row's last character.
    view.select({0, 1}, {2, 3});
    // The end column 3 is exclusive, so the third row gives only its first three characters.
    QCOMPARE(view.selectedText(), QStringLiteral("\u2550\u2557\n\n\u2551 h"));
    view.select({0, 5}, {0, 12});
    // Columns 5 to 12 of row 0 lie past the end of its text, so the selected text is empty.
    QCOMPARE(view.selectedText(), QString());
}

void AnsiArtViewTest::tallArtScrollsAndPaintsTheRowsInView() {
    // Row n on the background n % 8 (an erase blanks it in that color), and its number in it.
    std::string art;
    constexpr int kRows = 3000;
    for (int row = 0; row < kRows; ++row) {
        art += "\x1B[" + std::to_string(40 + row % 8) + "m\x1B[K" + std::to_string(row) + "\r\n";
    }
    const auto backgroundOf = [](std::size_t row) {
        static constexpr QRgb kColors[] = {kBlack, kRed,       kGreen,     0xFFAA5500,
                                           kBlue,  0xFFAA00AA, 0xFF00AAAA, kLightGrey};
        return kColors[row % 8];
    };
    ShownView shown;
    TextView& view = shown.view;
    view.setAnsiScreen(interpretAnsi(art));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (const Step step : {Step::PageDown, Step::LineDown, Step::PageDown, Step::LineUp}) {
        view.scrollStep(step);
    }
    // An empty selection at row 2500 puts the caret there; the page down that follows leaves the
    // top row beyond it.
    view.select({2500, 0}, {2500, 0});
    view.scrollStep(Step::PageDown);
    const std::size_t top = view.topLine();
    QVERIFY(top > 2500);
    QCOMPARE(view.lineText(top).trimmed(), QString::number(top));
    const QImage image = grabbed(view);
    for (std::size_t row = 0; row < view.visibleRows(); ++row) {
        // Column 15 lies past every row number's digits, so the cell shows only the erased
        // background.
        const QRect cell = cellPixels(view, int(row), 15);
        QCOMPARE(hex(cellCorner(image, cell)), hex(backgroundOf(top + row)));
    }
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.topLine() + view.visibleRows(), view.textLines().lineCount());
    // At least kRows, since the final line break may leave one more, empty row.
    QVERIFY(view.textLines().lineCount() >= std::size_t{kRows});
}

void AnsiArtViewTest::aDocumentAfterArtIsTextAgain() {
    ShownView shown;
    TextView& view = shown.view;
    // Aqua on navy for plain text; the art shown first does not use these colours.
    view.setTextColor(0x00FFFF);
    view.setBackgroundColor(0x800000);
    view.setAnsiScreen(interpretAnsi("\x1B[41mart"));
    view.setDocument(Document::fromBytes("\x1B[41mtext   "));
    // setDocument drops the ANSI screen, and the escape sequence is shown as text, with its ESC
    // byte as U+2190.
    QCOMPARE(view.ansiScreen(), nullptr);
    QCOMPARE(view.lineText(0), QStringLiteral("\u2190[41mtext   "));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::keySequence(&view, QKeySequence(Qt::CTRL | Qt::Key_A));
    // Text keeps its blanks.
    QCOMPARE(view.selectedText(), QStringLiteral("\u2190[41mtext   "));
    const QImage image = grabbed(view);
    // The settings file's 0x800000 is blue-green-red: navy.
    QCOMPARE(hex(cellCorner(image, cellPixels(view, 1, 0))), hex(0xFF000080));
}

QTEST_MAIN(AnsiArtViewTest)
#include "AnsiArtViewTest.moc"
