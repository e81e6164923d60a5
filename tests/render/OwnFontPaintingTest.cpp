// Art that carries its own font and palette is drawn in them: the font's glyph rows as masks,
// the palette's colours for entries 0-15, the second 256 glyphs for cells that pick them.
#include "bitmap/MaskCellPainter.h"
#include "render/GlyphMasks.h"
#include "render/ScreenFont.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <string>
#include <vector>

using namespace vellumo;

namespace {

constexpr int kHeight = 2;

// 512 glyphs two rows tall: glyph 'A' is a top half on a bottom quarter, its second-font twin
// a checkerboard, every other glyph blank.
std::vector<std::uint8_t> twoFonts() {
    std::vector<std::uint8_t> rows(512 * kHeight, 0);
    rows['A' * kHeight] = 0xF0;
    rows['A' * kHeight + 1] = 0x0F;
    rows[(256 + 'A') * kHeight] = 0xAA;
    rows[(256 + 'A') * kHeight + 1] = 0x55;
    return rows;
}

std::vector<QRgb> paintedRow(const MaskCellPainter& painter, std::size_t columns, int y) {
    std::vector<QRgb> pixels(columns * static_cast<std::size_t>(painter.cellWidth()));
    painter.paintRow(pixels.data(), columns, static_cast<std::uint64_t>(y));
    return pixels;
}

std::vector<QRgb> bitsIn(unsigned bits, QRgb on, QRgb off) {
    std::vector<QRgb> pixels;
    for (int x = 7; x >= 0; --x) {
        pixels.push_back((bits >> x) & 1U ? on : off);
    }
    return pixels;
}

} // namespace

class OwnFontPaintingTest : public QObject {
    Q_OBJECT
private slots:
    void masksAreTheFontsRows();
    void masksOfAShortFontAreBlankPastIt();
    void cellsAreDrawnInTheArtsFontPaletteAndSecondFont();
    void artWithoutItsOwnFontUsesItsFace();
};

void OwnFontPaintingTest::masksAreTheFontsRows() {
    const std::vector<std::uint8_t> rows = twoFonts();
    const GlyphMasks masks = GlyphMasks::fromRows(rows, kHeight);
    QCOMPARE(masks.height(), kHeight);
    QCOMPARE(masks.glyphCount(), 512U);
    QCOMPARE(masks.row('A', 0), std::uint8_t{0xF0});
    QCOMPARE(masks.row('A', 1), std::uint8_t{0x0F});
    QCOMPARE(masks.row(256 + 'A', 0), std::uint8_t{0xAA});
    QCOMPARE(masks.row('B', 0), std::uint8_t{0});

    const std::vector<std::uint8_t> one(256 * 32, 0xFF);
    const GlyphMasks tall = GlyphMasks::fromRows(one, 32);
    QCOMPARE(tall.height(), 32);
    QCOMPARE(tall.glyphCount(), 256U);
    QCOMPARE(tall.row(255, 31), std::uint8_t{0xFF});
}

void OwnFontPaintingTest::masksOfAShortFontAreBlankPastIt() {
    // Ten glyphs and half of the eleventh.
    const std::vector<std::uint8_t> rows(10 * 4 + 2, 0xFF);
    const GlyphMasks masks = GlyphMasks::fromRows(rows, 4);
    QCOMPARE(masks.glyphCount(), 256U);
    QCOMPARE(masks.row(9, 3), std::uint8_t{0xFF});
    QCOMPARE(masks.row(10, 0), std::uint8_t{0});
    QCOMPARE(masks.row(255, 3), std::uint8_t{0});
}

void OwnFontPaintingTest::cellsAreDrawnInTheArtsFontPaletteAndSecondFont() {
    ArtScreen art{.cells = AnsiScreen(3, 1), .font = {}, .embeddedFont = twoFonts(), .sauce = {}};
    art.font.cell = {8, kHeight};
    art.palette[1] = 0x123456;
    art.palette[2] = 0xABCDEF;
    AnsiLook first{.foreground = AnsiColor::palette(1), .background = AnsiColor::palette(2)};
    AnsiLook second = first;
    second.secondFont = true;
    art.cells.put(0, 0, "A", art.cells.lookId(first));
    art.cells.put(0, 1, "A", art.cells.lookId(second));
    // A colour past the sixteen is what it says, not the art's.
    art.cells.put(0, 2, "A",
                  art.cells.lookId({.foreground = AnsiColor::rgb(1, 2, 3),
                                    .background = AnsiColor::palette(2)}));
    art.cells.settle();

    const GlyphMasks masks = GlyphMasks::fromRows(art.embeddedFont, kHeight);
    const MaskCellPainter painter(art, masks, 1);
    QCOMPARE(painter.cellWidth(), 8);
    QCOMPARE(painter.cellHeight(), kHeight);
    const QRgb fg = 0xFF123456;
    const QRgb bg = 0xFFABCDEF;
    const QRgb rgb = 0xFF010203;
    const std::array<std::array<unsigned, 3>, kHeight> expected = {
        {{0xF0, 0xAA, 0xF0}, {0x0F, 0x55, 0x0F}}};
    for (int y = 0; y < kHeight; ++y) {
        std::vector<QRgb> want = bitsIn(expected[y][0], fg, bg);
        const std::vector<QRgb> secondCell = bitsIn(expected[y][1], fg, bg);
        const std::vector<QRgb> thirdCell = bitsIn(expected[y][2], rgb, bg);
        want.insert(want.end(), secondCell.begin(), secondCell.end());
        want.insert(want.end(), thirdCell.begin(), thirdCell.end());
        QCOMPARE(paintedRow(painter, 3, y), want);
    }
}

// The art's own font is what draws it when it has one; otherwise its face's.
void OwnFontPaintingTest::artWithoutItsOwnFontUsesItsFace() {
    ArtScreen own{.cells = AnsiScreen(1, 1), .font = {}, .embeddedFont = twoFonts(), .sauce = {}};
    own.font.cell = {8, kHeight};
    std::string problem;
    const FontFinder none = [](const QString&) { return std::optional<QRawFont>(); };
    const std::optional<GlyphMasks> ownMasks =
        artScreenMasks(own, screenCharactersOf(437), problem, none);
    QVERIFY(ownMasks);
    QCOMPARE(ownMasks->height(), kHeight);

    // Neither IBM's glyph files nor an installed font draw the face here.
    const QTemporaryDir withoutIbmGlyphs;
    const ArtScreen vga{.cells = AnsiScreen(1, 1), .font = {}, .embeddedFont = {}, .sauce = {}};
    QVERIFY(!artScreenMasks(vga, screenCharactersOf(437), problem, none,
                            withoutIbmGlyphs.path().toStdString()));
    QVERIFY(!problem.empty());
}

QTEST_MAIN(OwnFontPaintingTest)
#include "OwnFontPaintingTest.moc"
