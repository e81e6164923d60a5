// The masks the pictures and the window draw an IBM face in: IBM's own glyphs, as the build lays
// them out, with the installed font drawing only what they lack.
#include "render/ScreenFont.h"

#include "bitmap/IbmScreenMasks.h"
#include "render/GlyphMasks.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

using namespace vellumo;

Q_DECLARE_METATYPE(vellumo::FontFace)

namespace {

const std::filesystem::path kIbmGlyphs = VELLUMO_IBM_GLYPH_DIR;

std::vector<std::uint8_t> glyphRows(const GlyphMasks& masks, unsigned glyph) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < masks.height(); ++y) {
        rows.push_back(masks.row(glyph, y));
    }
    return rows;
}

bool isMissing(const IbmScreenMasks& ibm, unsigned byte) {
    return std::ranges::find(ibm.missing, byte) != ibm.missing.end();
}

// Finds installed fonts as the programs do, and counts each family asked for.
struct CountingFinder {
    QStringList asked;
    FontFinder finder() {
        return [this](const QString& family) {
            asked.append(family);
            return findInstalledFont(family);
        };
    }
};

IbmScreenMasks ibmMasks(FontFace face, const std::array<char32_t, 256>& characters) {
    std::string problem;
    std::optional<IbmScreenMasks> ibm = ibmScreenMasks(face, characters, kIbmGlyphs, problem);
    if (!ibm) {
        qFatal("%s", problem.c_str());
    }
    return std::move(*ibm);
}

} // namespace

class ScreenFontTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ibmGlyphsDrawTheFaceWhole_data();
    void ibmGlyphsDrawTheFaceWhole();
    void theInstalledFontDrawsOnlyWhatIbmsGlyphsLack_data();
    void theInstalledFontDrawsOnlyWhatIbmsGlyphsLack();
    void withoutTheInstalledFontWhatIbmsGlyphsLackIsBlank();
    void withoutIbmsGlyphsTheInstalledFontStandsInAndTheFileIsNamed();
    void onlyWhatTheFontEngineDrewIsKept();
};

void ScreenFontTest::initTestCase() {
    if (!std::filesystem::exists(kIbmGlyphs / "ibm-8x16.glyphs")) {
        QSKIP("IBM's glyphs were not built (console-data is not installed)");
    }
}

void ScreenFontTest::ibmGlyphsDrawTheFaceWhole_data() {
    QTest::addColumn<FontFace>("face");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("height");
    QTest::newRow("VGA, 437") << FontFace::IbmVga << 437 << 16;
    QTest::newRow("VGA, 866") << FontFace::IbmVga << 866 << 16;
    QTest::newRow("VGA, 850") << FontFace::IbmVga << 850 << 16;
    QTest::newRow("EGA, 437") << FontFace::IbmEga << 437 << 14;
    QTest::newRow("EGA, 865") << FontFace::IbmEga << 865 << 14;
    QTest::newRow("VGA50, 437") << FontFace::IbmVga50 << 437 << 8;
    QTest::newRow("EGA43, 857") << FontFace::IbmEga43 << 857 << 8;
}

// Where IBM's glyphs hold every character, they draw the face: no font is asked for, nothing is
// said, and the half blocks split the cell as IBM drew them.
void ScreenFontTest::ibmGlyphsDrawTheFaceWhole() {
    QFETCH(FontFace, face);
    QFETCH(int, codePage);
    QFETCH(int, height);
    const std::array<char32_t, 256> characters = screenCharactersOf(codePage);
    CountingFinder finder;
    std::string problem = "left from before";
    const std::optional<GlyphMasks> masks =
        screenFontMasks(face, characters, problem, finder.finder(), kIbmGlyphs);
    QVERIFY(masks);
    QCOMPARE(problem, std::string());
    QCOMPARE(finder.asked, QStringList());
    QCOMPARE(masks->height(), height);
    QVERIFY(std::ranges::equal(masks->rows(), ibmMasks(face, characters).masks.rows()));
    QCOMPARE(glyphRows(*masks, 0xDB), std::vector<std::uint8_t>(std::size_t(height), 0xFF));
    QCOMPARE(glyphRows(*masks, 0x00), std::vector<std::uint8_t>(std::size_t(height), 0x00));
}

void ScreenFontTest::theInstalledFontDrawsOnlyWhatIbmsGlyphsLack_data() {
    QTest::addColumn<FontFace>("face");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("family");
    QTest::newRow("VGA, Greek 737") << FontFace::IbmVga << 737 << QStringLiteral("Px IBM VGA8");
    QTest::newRow("VGA, Hebrew 862") << FontFace::IbmVga << 862 << QStringLiteral("Px IBM VGA8");
    QTest::newRow("EGA, Russian 866") << FontFace::IbmEga << 866 << QStringLiteral("Px IBM EGA8");
    QTest::newRow("VGA50, Central European 852")
        << FontFace::IbmVga50 << 852 << QStringLiteral("Px IBM CGA");
}

// The face's installed font is asked for once and draws the characters IBM's glyphs lack, each
// byte's glyph as it draws it; the rest are IBM's; and the words say which characters and font.
void ScreenFontTest::theInstalledFontDrawsOnlyWhatIbmsGlyphsLack() {
    QFETCH(FontFace, face);
    QFETCH(int, codePage);
    QFETCH(QString, family);
    const std::array<char32_t, 256> characters = screenCharactersOf(codePage);
    const IbmScreenMasks ibm = ibmMasks(face, characters);
    QVERIFY(!ibm.missing.empty());
    CountingFinder finder;
    std::string problem;
    const std::optional<GlyphMasks> masks =
        screenFontMasks(face, characters, problem, finder.finder(), kIbmGlyphs);
    QVERIFY(masks);
    QCOMPARE(finder.asked, QStringList{family});
    QCOMPARE(problem, lackedIbmGlyphsNote(face, characters, ibm.missing));
    QVERIFY(problem.find("(package fonts-pc) draws them") != std::string::npos);
    const std::optional<QRawFont> font = findInstalledFont(family);
    QVERIFY(font);
    const GlyphMasks installed = drawGlyphMasks(*font, characters);
    for (unsigned byte = 0; byte < 256; ++byte) {
        const GlyphMasks& from = isMissing(ibm, byte) ? installed : ibm.masks;
        QCOMPARE(glyphRows(*masks, byte), glyphRows(from, byte));
    }
}

void ScreenFontTest::withoutTheInstalledFontWhatIbmsGlyphsLackIsBlank() {
    const std::array<char32_t, 256> characters = screenCharactersOf(737);
    const IbmScreenMasks ibm = ibmMasks(FontFace::IbmVga, characters);
    const FontFinder none = [](const QString&) { return std::optional<QRawFont>(); };
    std::string problem;
    const std::optional<GlyphMasks> masks =
        screenFontMasks(FontFace::IbmVga, characters, problem, none, kIbmGlyphs);
    QVERIFY(masks);
    QVERIFY(std::ranges::equal(masks->rows(), ibm.masks.rows()));
    QCOMPARE(problem, lackedIbmGlyphs(characters, ibm.missing) +
                          "; the font \"Px IBM VGA8\" is not installed (package fonts-pc): they "
                          "are left blank");
}

// Without IBM's glyph files the installed font draws the whole face, as it did before them, and
// the words name the missing file and what it is built from.
void ScreenFontTest::withoutIbmsGlyphsTheInstalledFontStandsInAndTheFileIsNamed() {
    const QTemporaryDir empty;
    const std::filesystem::path none = empty.path().toStdString();
    const std::array<char32_t, 256> characters = screenCharactersOf(437);
    CountingFinder finder;
    std::string problem;
    const std::optional<GlyphMasks> masks =
        screenFontMasks(FontFace::IbmEga, characters, problem, finder.finder(), none);
    QVERIFY(masks);
    QCOMPARE(finder.asked, QStringList{QStringLiteral("Px IBM EGA8")});
    const std::optional<QRawFont> font = findInstalledFont(QStringLiteral("Px IBM EGA8"));
    QVERIFY(font);
    QVERIFY(std::ranges::equal(masks->rows(), drawGlyphMasks(*font, characters).rows()));
    QCOMPARE(problem, "IBM's screen glyphs \"" + (none / "ibm-8x14.glyphs").string() +
                          "\" cannot be read (they are built from the fonts of console-data): the "
                          "font \"Px IBM EGA8\" (package fonts-pc) stands in");
}

// The cache keeps what the font engine drew and nothing of IBM's: for art whose characters IBM's
// glyphs hold, nothing; for the others, the glyphs the installed font drew for the characters
// IBM's lack, which draw the same masks again without it.
void ScreenFontTest::onlyWhatTheFontEngineDrewIsKept() {
    const QTemporaryDir folder;
    const GlyphMaskCache cache(std::filesystem::path(folder.path().toStdString()) / "vellumo");
    ArtScreen art{.cells = AnsiScreen(1, 1), .font = {}, .embeddedFont = {}, .sauce = {}};
    std::string problem;
    const std::array<char32_t, 256> american = screenCharactersOf(437);
    const std::optional<GlyphMasks> held =
        artScreenMasks(art, american, problem, findInstalledFont, kIbmGlyphs);
    QVERIFY(held);
    keepArtScreenMasks(art, american, *held, cache, kIbmGlyphs);
    QVERIFY(!std::filesystem::exists(cache.folder()));

    const std::array<char32_t, 256> greek = screenCharactersOf(737);
    const std::optional<GlyphMasks> drawn =
        artScreenMasks(art, greek, problem, findInstalledFont, kIbmGlyphs);
    QVERIFY(drawn);
    keepArtScreenMasks(art, greek, *drawn, cache, kIbmGlyphs);
    const IbmScreenMasks ibm = ibmMasks(FontFace::IbmVga, greek);
    const std::optional<GlyphMasks> kept =
        cache.find("Px IBM VGA8", standInCharacters(greek, ibm.missing));
    QVERIFY(kept);
    const std::optional<QRawFont> font = findInstalledFont(QStringLiteral("Px IBM VGA8"));
    QVERIFY(font);
    QVERIFY(std::ranges::equal(
        kept->rows(), drawGlyphMasks(*font, standInCharacters(greek, ibm.missing)).rows()));
    QVERIFY(!cache.find("Px IBM VGA8", greek));
    std::string note;
    const std::optional<GlyphMasks> again = keptArtScreenMasks(art, greek, cache, note, kIbmGlyphs);
    QVERIFY(again);
    QVERIFY(std::ranges::equal(again->rows(), drawn->rows()));
    QCOMPARE(note, problem);
}

QTEST_MAIN(ScreenFontTest)
#include "ScreenFontTest.moc"
