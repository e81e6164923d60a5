// The screen fonts' glyph masks, drawn from the installed fonts as the pictures use them where
// IBM's own glyphs do not (here, where no glyph file is, so that the fonts draw every face).
#include "render/GlyphMasks.h"

#include "render/ScreenFont.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <bit>
#include <filesystem>
#include <optional>
#include <string>

using namespace vellumo;

Q_DECLARE_METATYPE(vellumo::FontFace)

namespace {

int litPixels(const GlyphMasks& masks, std::uint8_t byte) {
    int lit = 0;
    for (int y = 0; y < masks.height(); ++y) {
        lit += std::popcount(static_cast<unsigned>(masks.row(byte, y)));
    }
    return lit;
}

// A folder without IBM's glyph files.
std::filesystem::path withoutIbmGlyphs() {
    static const QTemporaryDir folder;
    return folder.path().toStdString();
}

} // namespace

class GlyphMasksTest : public QObject {
    Q_OBJECT
private slots:
    void facesAreWholePixelsAtTheirOwnSize_data();
    void facesAreWholePixelsAtTheirOwnSize();
    void aMissingFontIsNamedWithItsPackage();
    void theFontFileIsTheOneDrawn_data() { facesAreWholePixelsAtTheirOwnSize_data(); }
    void theFontFileIsTheOneDrawn();
};

void GlyphMasksTest::facesAreWholePixelsAtTheirOwnSize_data() {
    QTest::addColumn<FontFace>("face");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("onThePixelGrid");
    QTest::newRow("VGA 8x16") << FontFace::IbmVga << 437 << 16 << true;
    QTest::newRow("VGA 8x16, code page 866") << FontFace::IbmVga << 866 << 16 << true;
    QTest::newRow("EGA 8x14") << FontFace::IbmEga << 437 << 14 << true;
    QTest::newRow("VGA50 8x8") << FontFace::IbmVga50 << 437 << 8 << true;
    QTest::newRow("EGA43 8x8") << FontFace::IbmEga43 << 850 << 8 << true;
    // The VGA graphics mode's 8x19 has no font of its own: the 8x16 stands in.
    QTest::newRow("VGA25G: the 8x16 stands in") << FontFace::IbmVga25G << 437 << 16 << true;
    // The Amiga face is drawn in outlines off the pixel grid: its pixels are rounded.
    QTest::newRow("Amiga") << FontFace::AmigaTopaz1 << 819 << 16 << false;
}

// Drawn at the size where its cell is eight pixels wide, a PC face's outlines fall on whole
// pixels: no pixel is covered in part, the full block is the whole cell, blank and NUL empty.
void GlyphMasksTest::facesAreWholePixelsAtTheirOwnSize() {
    QFETCH(FontFace, face);
    QFETCH(int, codePage);
    QFETCH(int, height);
    QFETCH(bool, onThePixelGrid);
    std::string problem;
    const std::optional<GlyphMasks> masks = screenFontMasks(
        face, screenCharactersOf(codePage), problem, findInstalledFont, withoutIbmGlyphs());
    QVERIFY2(masks, problem.c_str());
    QCOMPARE(masks->height(), height);
    if (onThePixelGrid) {
        QCOMPARE(masks->partialPixels(), 0L);
        QCOMPARE(litPixels(*masks, 0xDB), 8 * height);
    }
    QCOMPARE(litPixels(*masks, 0x00), 0);
    QCOMPARE(litPixels(*masks, 0x20), 0);
    QVERIFY(litPixels(*masks, 'A') > 0);
}

void GlyphMasksTest::aMissingFontIsNamedWithItsPackage() {
    std::string problem;
    const FontFinder none = [](const QString&) { return std::optional<QRawFont>(); };
    QVERIFY(!screenFontMasks(FontFace::IbmEga, screenCharactersOf(437), problem, none,
                             withoutIbmGlyphs()));
    QCOMPARE(QString::fromStdString(problem),
             QStringLiteral("IBM's screen glyphs \"") +
                 QString::fromStdString((withoutIbmGlyphs() / "ibm-8x14.glyphs").string()) +
                 QStringLiteral("\" cannot be read (they are built from the fonts of "
                                "console-data); the font \"Px IBM EGA8\" is not installed "
                                "(package fonts-pc): ANSI art is drawn in the text font instead"));
    QVERIFY(!screenFontMasks(FontFace::AmigaMicroKnight, screenCharactersOf(819), problem, none,
                             withoutIbmGlyphs()));
    QVERIFY(QString::fromStdString(problem).contains(QStringLiteral("fonts-amiga")));
}

// The file fontconfig names for a face's family, which kept masks are checked against, holds the
// very font the masks are drawn from; a family that is not installed has none.
void GlyphMasksTest::theFontFileIsTheOneDrawn() {
    QFETCH(FontFace, face);
    QFETCH(int, codePage);
    const std::filesystem::path file = installedFontFile(screenFontSource(face).family);
    QVERIFY(std::filesystem::is_regular_file(file));
    const QRawFont fromFile(QString::fromStdString(file.string()), 16);
    QVERIFY(fromFile.isValid());
    std::string problem;
    const std::optional<GlyphMasks> masks = screenFontMasks(
        face, screenCharactersOf(codePage), problem, findInstalledFont, withoutIbmGlyphs());
    QVERIFY(masks);
    const GlyphMasks drawn = drawGlyphMasks(fromFile, screenCharactersOf(codePage));
    QVERIFY(std::ranges::equal(drawn.rows(), masks->rows()));
    QVERIFY(installedFontFile(QStringLiteral("No Such Family Anywhere")).empty());
}

QTEST_MAIN(GlyphMasksTest)
#include "GlyphMasksTest.moc"
