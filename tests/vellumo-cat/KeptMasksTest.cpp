// Pictures and thumbnails of art in a screen font, drawn the first time through the font
// engine and from then on from the glyph masks kept in the user's cache, or from IBM's glyphs
// without either: the real programs run as a user runs them, with a cache folder of the test's
// own.
#include "support/SauceBytes.h"
#include "support/TempFolder.h"
#include "support/XBinBytes.h"

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QtTest>
#include <filesystem>
#include <string>

using namespace Qt::StringLiterals;

using namespace vellumo;
using vellumo::test::TempFolder;
namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

struct Run {
    int status = -1;
    QString error;
    QImage picture;
};

// Runs a program with $XDG_CACHE_HOME (and any other variables) set; reads the picture it
// wrote to `png`.
Run run(const fs::path& program, const QStringList& arguments, const fs::path& cacheHome,
        const fs::path& png, const QStringList& environment = {}) {
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(u"XDG_CACHE_HOME"_s, qpath(cacheHome));
    for (const QString& variable : environment) {
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    }
    process.setProcessEnvironment(variables);
    fs::remove(png);
    process.start(qpath(program), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    QImageReader reader(qpath(png), "png");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
            reader.read().convertToFormat(QImage::Format_RGB32)};
}

Run catPicture(const fs::path& art, const QStringList& arguments, const fs::path& cacheHome,
               const QStringList& environment = {}) {
    const fs::path png = art.parent_path() / "art.png";
    return run(VELLUMO_CAT_BINARY,
               QStringList{u"--png"_s, qpath(png)} + arguments + QStringList{qpath(art)}, cacheHome,
               png, environment);
}

Run thumbnail(const fs::path& art, const fs::path& cacheHome, const QStringList& environment = {}) {
    const fs::path png = art.parent_path() / "thumbnail.png";
    return run(VELLUMO_THUMBNAILER_BINARY, {u"-s"_s, u"256"_s, qpath(art), qpath(png)}, cacheHome,
               png, environment);
}

std::string withSauce(const std::string& art, const std::string& fontName, std::uint8_t flags) {
    test::SauceFields fields;
    fields.fontName = fontName;
    fields.flags = flags;
    fields.fileSize = static_cast<std::uint32_t>(art.size());
    return art + "\x1A" + test::sauceRecord(fields);
}

// Colours, blocks, shades, frames and letters, some blinking.
const std::string kArt = "\x1B[0;1;31;44mVellumo \xB0\xB1\xB2\xDB\xDC\xDF\xDD\xDE\x1B[0m\r\n"
                         "\x1B[5;33;41m\xC9\xCD\xCB\xCD\xBB blink\x1B[0;7;32m inverse \x1B[0m\r\n"
                         "\x1B[36m\xC0\xC4\xC1\xC4\xD9 \x80\x81\x82\xE0\xE1\x01\x02\x03";

// SAUCE flags: iCE colours, letter spacing of nine pixels, the legacy aspect ratio.
constexpr std::uint8_t kIceColors = 0x01;
constexpr std::uint8_t kNinePixels = 0x04;
constexpr std::uint8_t kLegacyAspect = 0x08;

// Two rows of XBin cells in a palette of its own (no font of its own: the VGA's draws it).
std::string xbinWithPalette() {
    test::XBinFields fields;
    fields.width = 4;
    fields.height = 2;
    fields.flags = test::kXBinPalette;
    for (int entry = 0; entry < 16; ++entry) {
        fields.palette += static_cast<char>((entry * 4) % 64);
        fields.palette += static_cast<char>((63 - entry * 3) % 64);
        fields.palette += static_cast<char>((entry * 7) % 64);
    }
    fields.data = std::string("A\x1F\xB1\x2E\xDB\x4A\xC4\x93"
                              "z\xF0\xDC\x0C\xB2\x61\x02\x75",
                              16);
    return test::xbinBytes(fields);
}

// 24-bit colours, more of them than a palette holds.
std::string manyColors() {
    std::string art;
    for (int i = 0; i < 320; ++i) {
        art += "\x1B[38;2;" + std::to_string(i % 256) + ";" + std::to_string(i / 2) + ";9;48;2;0;" +
               std::to_string(255 - i % 256) + ";" + std::to_string(i / 3) + "m\xB1";
    }
    return art;
}

} // namespace

class KeptMasksTest : public QObject {
    Q_OBJECT
private slots:
    void keptMasksDrawTheSamePicture_data();
    void keptMasksDrawTheSamePicture();
    void damagedKeptMasksAreDrawnAgain();
    void keptMasksNeedNoGuiLibraries();
    void ibmGlyphsNeedNoGuiLibrariesEvenTheFirstTime();
};

void KeptMasksTest::keptMasksDrawTheSamePicture_data() {
    QTest::addColumn<QByteArray>("art");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("arguments");
    // Whether the font engine draws glyphs that are kept: IBM's glyphs need none unless they
    // lack characters, which the picture then names.
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("said");
    const auto row = [](const char* label, const std::string& art, const QStringList& arguments,
                        bool kept = false, const QString& said = {},
                        const QString& name = u"art.ans"_s) {
        QTest::newRow(label) << QByteArray::fromStdString(art) << name << arguments << kept << said;
    };
    const QString standsIn = u"(package fonts-pc) draws them"_s;
    row("VGA", kArt, {});
    row("VGA, nine pixels", withSauce(kArt, "IBM VGA", kNinePixels), {});
    row("VGA, iCE colours", withSauce(kArt, "IBM VGA", kIceColors), {});
    row("VGA, scale 3", kArt, {u"--scale"_s, u"3"_s});
    row("VGA, legacy aspect", withSauce(kArt, "IBM VGA", kLegacyAspect | kNinePixels),
        {u"--aspect"_s});
    row("VGA, code page 866", withSauce(kArt, "IBM VGA 866", 0), {});
    row("VGA, Windows-1252", kArt, {u"-c"_s, u"1252"_s}, true, standsIn);
    row("VGA, Greek 737", withSauce(kArt, "IBM VGA 737", 0), {}, true, standsIn);
    row("VGA50", withSauce(kArt, "IBM VGA50", 0), {});
    row("VGA25G, scale 2", withSauce(kArt, "IBM VGA25G", kLegacyAspect), {u"--scale"_s, u"2"_s},
        true);
    row("EGA", withSauce(kArt, "IBM EGA", 0), {});
    row("EGA, Russian 866", withSauce(kArt, "IBM EGA 866", 0), {}, true, standsIn);
    row("EGA43", withSauce(kArt, "IBM EGA43", kLegacyAspect), {u"--aspect"_s});
    row("Amiga Topaz 2+", withSauce(kArt, "Amiga Topaz 2+", 0), {}, true);
    row("Amiga MicroKnight", withSauce(kArt, "Amiga MicroKnight", kIceColors), {}, true);
    row("--font over the record's", withSauce(kArt, "IBM VGA", 0), {u"--font"_s, u"IBM EGA"_s});
    row("XBin with a palette", xbinWithPalette(), {}, false, {}, u"art.xb"_s);
    row("more colours than a palette holds", manyColors(), {});
}

namespace {

// What a picture says on standard error: nothing, or one line that has `said` in it.
bool saysOnly(const QString& error, const QString& said) {
    return said.isEmpty() ? error.isEmpty()
                          : error.startsWith(u"vellumo-cat: "_s) && error.count(u'\n') == 1 &&
                                error.endsWith(u'\n') && error.contains(said);
}

} // namespace

// The first picture of art in a screen font draws the font's masks and keeps them; the next
// draws from the kept masks, pixel for pixel the same. Where nothing can be kept (the cache
// folder's place is taken by a file), the picture is made all the same and says nothing of it.
// Art in IBM's glyphs keeps only what the font engine drew for the characters they lack, and
// every picture of it says which those are. Thumbnails alike, saying nothing.
void KeptMasksTest::keptMasksDrawTheSamePicture() {
    QFETCH(QByteArray, art);
    QFETCH(QString, name);
    QFETCH(QStringList, arguments);
    QFETCH(bool, kept);
    QFETCH(QString, said);
    const TempFolder folder;
    const fs::path input = folder.write(name.toStdString(), art.toStdString());
    const fs::path cache = folder / "cache";
    const fs::path noCache = folder.write("not-a-folder", "");

    const Run cold = catPicture(input, arguments, cache);
    QVERIFY2(saysOnly(cold.error, said), qPrintable(cold.error));
    QCOMPARE(cold.status, 0);
    QVERIFY(!cold.picture.isNull());
    QCOMPARE(fs::exists(cache / "vellumo") && !fs::is_empty(cache / "vellumo"), kept);
    const Run warm = catPicture(input, arguments, cache);
    QCOMPARE(warm.error, cold.error);
    QCOMPARE(warm.status, 0);
    QCOMPARE(warm.picture, cold.picture);
    const Run uncached = catPicture(input, arguments, noCache);
    QCOMPARE(uncached.error, cold.error);
    QCOMPARE(uncached.status, 0);
    QCOMPARE(uncached.picture, cold.picture);

    const TempFolder thumbnails;
    const Run coldThumbnail = thumbnail(input, thumbnails / "cache");
    QCOMPARE(coldThumbnail.error, QString());
    QCOMPARE(coldThumbnail.status, 0);
    // Art wider than tall: its width fills the size.
    QCOMPARE(coldThumbnail.picture.width(), 256);
    const Run warmThumbnail = thumbnail(input, thumbnails / "cache");
    QCOMPARE(warmThumbnail.status, 0);
    QCOMPARE(warmThumbnail.picture, coldThumbnail.picture);
    const Run uncachedThumbnail = thumbnail(input, noCache);
    QCOMPARE(uncachedThumbnail.status, 0);
    QCOMPARE(uncachedThumbnail.picture, coldThumbnail.picture);
}

// Kept masks that were cut short, overwritten or replaced by a link are not used: the font is
// drawn again, the picture is the same, and the masks are kept anew. (The graphics mode's face
// is drawn by the font engine whole.)
void KeptMasksTest::damagedKeptMasksAreDrawnAgain() {
    const TempFolder folder;
    const fs::path input = folder.write("art.ans", withSauce(kArt, "IBM VGA25G", 0));
    const fs::path cache = folder / "cache";
    const Run first = catPicture(input, {}, cache);
    QCOMPARE(first.status, 0);
    const auto keptFile = [&] {
        fs::path kept;
        for (const auto& entry : fs::directory_iterator(cache / "vellumo")) {
            kept = entry.path();
        }
        return kept;
    };
    const fs::path kept = keptFile();
    const std::string good = test::readFile(kept);
    const fs::path elsewhere = folder.write("elsewhere", good);
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"cut short", [&] { test::writeFile(kept, good.substr(0, good.size() - 1)); }},
        {"nothing", [&] { test::writeFile(kept, ""); }},
        {"another format", [&] { test::writeFile(kept, "X" + good.substr(1)); }},
        {"rows too many", [&] { test::writeFile(kept, good + '\xFF'); }},
        {"a link",
         [&] {
             fs::remove(kept);
             fs::create_symlink(elsewhere, kept);
         }},
    };
    for (const auto& [damage, apply] : damages) {
        apply();
        const Run again = catPicture(input, {}, cache);
        QVERIFY2(again.status == 0 && again.error.isEmpty(), damage);
        QVERIFY2(again.picture == first.picture, damage);
        QVERIFY2(!fs::is_symlink(kept) && test::readFile(kept) == good, damage);
    }
    // Masks kept in a folder that others may write to are not trusted.
    fs::permissions(cache / "vellumo", fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::add);
    test::writeFile(kept, "X" + good.substr(1));
    const Run shared = catPicture(input, {}, cache);
    QCOMPARE(shared.status, 0);
    QCOMPARE(shared.picture, first.picture);
    QCOMPARE(test::readFile(kept), "X" + good.substr(1));
}

// With its masks kept, art in a screen font is drawn without the GUI libraries: neither program
// loads QtGui (the dynamic loader names every library it starts), and vellumo-cat installed
// without its GUI module still makes the picture. (The graphics mode's face is drawn by the
// font engine whole.)
void KeptMasksTest::keptMasksNeedNoGuiLibraries() {
    const TempFolder folder;
    const fs::path input = folder.write("art.ans", withSauce(kArt, "IBM VGA25G", kNinePixels));
    const fs::path cache = folder / "cache";
    const QStringList tellLibraries = {u"LD_DEBUG=libs"_s};
    const Run cold = catPicture(input, {}, cache, tellLibraries);
    QCOMPARE(cold.status, 0);
    QVERIFY(cold.error.contains(u"libQt6Gui"_s));
    const Run warm = catPicture(input, {}, cache, tellLibraries);
    QCOMPARE(warm.status, 0);
    QVERIFY(warm.error.contains(u"vellumo-cat-png-masks.so"_s));
    QVERIFY(!warm.error.contains(u"libQt6Gui"_s));
    QVERIFY(!warm.error.contains(u"fontconfig"_s));
    QCOMPARE(warm.picture, cold.picture);

    const Run coldThumbnail = thumbnail(input, folder / "thumbnail-cache", tellLibraries);
    QCOMPARE(coldThumbnail.status, 0);
    QVERIFY(coldThumbnail.error.contains(u"libQt6Gui"_s));
    const Run warmThumbnail = thumbnail(input, folder / "thumbnail-cache", tellLibraries);
    QCOMPARE(warmThumbnail.status, 0);
    QVERIFY(!warmThumbnail.error.contains(u"libQt6Gui"_s));
    QCOMPARE(warmThumbnail.picture, coldThumbnail.picture);

    // An installation of vellumo-cat with the module for kept masks only.
    fs::create_directories(folder / "bin");
    const fs::path modules = (folder / "bin" / VELLUMO_PICTURE_FOLDER_FROM_BIN).lexically_normal();
    fs::create_directories(modules);
    fs::copy_file(VELLUMO_CAT_BINARY, folder / "bin" / "vellumo-cat");
    fs::copy_file(VELLUMO_CAT_MASK_MODULE, modules / "vellumo-cat-png-masks.so");
    const fs::path cat = folder / "bin" / "vellumo-cat";
    const fs::path png = folder / "copied.png";
    const Run copied = run(cat, {u"--png"_s, qpath(png), qpath(input)}, cache, png);
    QCOMPARE(copied.error, QString());
    QCOMPARE(copied.picture, cold.picture);
    // Without its masks kept, it needs the module it lacks.
    const Run lacking = run(cat, {u"--png"_s, qpath(png), qpath(input)}, folder / "empty", png);
    QCOMPARE(lacking.status, 1);
    QVERIFY2(lacking.error.contains(u"vellumo-cat-png.so\": No such file or directory"_s),
             qPrintable(lacking.error));
}

// Art whose characters IBM's glyphs hold is drawn from them without the GUI libraries the first
// time too, and nothing is kept; vellumo-cat installed without its GUI module makes the picture
// with the glyph files installed beside it, and without them needs the module.
void KeptMasksTest::ibmGlyphsNeedNoGuiLibrariesEvenTheFirstTime() {
    if (!fs::exists(fs::path(VELLUMO_IBM_GLYPH_DIR) / "ibm-8x16.glyphs")) {
        QSKIP("IBM's glyphs were not built (console-data is not installed)");
    }
    const TempFolder folder;
    const QStringList tellLibraries = {u"LD_DEBUG=libs"_s};
    for (const char* font : {"IBM VGA", "IBM EGA", "IBM VGA50", "IBM EGA43"}) {
        const fs::path input = folder.write("art.ans", withSauce(kArt, font, kNinePixels));
        const fs::path cache = folder / "cache";
        const Run cold = catPicture(input, {}, cache, tellLibraries);
        QCOMPARE(cold.status, 0);
        QVERIFY2(!cold.error.contains(u"libQt6Gui"_s), font);
        QVERIFY2(!cold.error.contains(u"fontconfig"_s), font);
        QVERIFY2(!fs::exists(cache / "vellumo"), font);
        const Run thumbnailed = thumbnail(input, cache, tellLibraries);
        QCOMPARE(thumbnailed.status, 0);
        QVERIFY2(!thumbnailed.error.contains(u"libQt6Gui"_s), font);
        QVERIFY2(!fs::exists(cache / "vellumo"), font);
    }

    const fs::path input = folder.write("art.ans", kArt);
    fs::create_directories(folder / "bin");
    const fs::path modules = (folder / "bin" / VELLUMO_PICTURE_FOLDER_FROM_BIN).lexically_normal();
    fs::create_directories(modules);
    fs::copy_file(VELLUMO_CAT_BINARY, folder / "bin" / "vellumo-cat");
    fs::copy_file(VELLUMO_CAT_MASK_MODULE, modules / "vellumo-cat-png-masks.so");
    const fs::path glyphs = (folder / "bin" / VELLUMO_DATA_FOLDER_FROM_BIN).lexically_normal();
    fs::create_directories(glyphs);
    fs::copy_file(fs::path(VELLUMO_IBM_GLYPH_DIR) / "ibm-8x16.glyphs", glyphs / "ibm-8x16.glyphs");
    const fs::path cat = folder / "bin" / "vellumo-cat";
    const fs::path png = folder / "copied.png";
    const Run copied = run(cat, {u"--png"_s, qpath(png), qpath(input)}, folder / "empty", png);
    QCOMPARE(copied.error, QString());
    QCOMPARE(copied.picture, catPicture(input, {}, folder / "cache").picture);
    fs::remove(glyphs / "ibm-8x16.glyphs");
    const Run lacking = run(cat, {u"--png"_s, qpath(png), qpath(input)}, folder / "empty", png);
    QCOMPARE(lacking.status, 1);
    QVERIFY2(lacking.error.contains(u"vellumo-cat-png.so\": No such file or directory"_s),
             qPrintable(lacking.error));
}

QTEST_GUILESS_MAIN(KeptMasksTest)
#include "KeptMasksTest.moc"
