// Every character a charset can put on screen has a glyph in the faces the view resolves, and a
// wide character's glyph fits its two cells.
#include "core/charsets/Charset.h"
#include "core/charsets/LineDecoder.h"
#include "render/ArtFont.h"
#include "render/BoxDrawing.h"
#include "render/GlyphCache.h"

#include <QFontMetricsF>
#include <QtTest>
#include <map>
#include <string>

using namespace vellumo;

namespace {

// What the view draws without a glyph, or shows nothing for: controls, line and block
// characters (drawn as shapes), the replacement character of undecodable bytes and private-use
// code points, which no font is asked for.
bool needsNoGlyph(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || isDrawnAsShape(ch) || ch == 0xFFFD ||
           (ch >= 0xE000 && ch <= 0xF8FF) || ch >= 0xF0000;
}

// Each character any one byte or any two bytes of the charset decode to, with the cells it
// takes.
std::map<char32_t, std::uint64_t> decodedCharacters(CharsetCode code) {
    const std::unique_ptr<LineDecoder> decoder = makeLineDecoder(code);
    std::map<char32_t, std::uint64_t> characters;
    DecodedLine line;
    std::string bytes;
    const auto collect = [&] {
        decoder->decode(bytes, line);
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            characters.emplace(line.text[i], line.column[i + 1] - line.column[i]);
        }
    };
    for (int first = 0; first < 256; ++first) {
        bytes.assign(1, static_cast<char>(first));
        collect();
        for (int second = 0; second < 256; ++second) {
            bytes.assign({static_cast<char>(first), static_cast<char>(second)});
            collect();
        }
    }
    return characters;
}

QString hex(char32_t ch) {
    return QStringLiteral("U+%1").arg(static_cast<uint>(ch), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

class CharsetGlyphCoverageTest : public QObject {
    Q_OBJECT

private slots:
    void everyCharacterHasAGlyphOfOurFaces_data();
    void everyCharacterHasAGlyphOfOurFaces();
};

void CharsetGlyphCoverageTest::everyCharacterHasAGlyphOfOurFaces_data() {
    QTest::addColumn<int>("code");
    for (const Charset& charset : charsets()) {
        QTest::newRow(std::string(charset.commandLineName).c_str()) << int{charset.code};
    }
}

void CharsetGlyphCoverageTest::everyCharacterHasAGlyphOfOurFaces() {
    QFETCH(int, code);
    const QFont font = artDeviceFont(artFont(12), 1.0);
    GlyphCache glyphs(font);
    const qreal cell = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    QStringList ourFamilies = artScriptFamilies();
    ourFamilies << font.family() << artFallbackFamily();

    QStringList missing;
    QStringList foreign;
    QStringList tooWide;
    for (const auto& [ch, cells] : decodedCharacters(static_cast<CharsetCode>(code))) {
        if (needsNoGlyph(ch)) {
            continue;
        }
        const GlyphCache::Glyph& glyph = glyphs.glyph(ch);
        const QRawFont& face = glyphs.font(glyph.font);
        if (glyph.index == 0 || !face.supportsCharacter(static_cast<uint>(ch))) {
            missing << hex(ch);
            continue;
        }
        // A face the font system picked might be proportional: ours are fixed-pitch.
        if (!ourFamilies.contains(face.familyName())) {
            foreign << hex(ch) + QLatin1Char(' ') + face.familyName();
        }
        // Centred over its cells, a wider glyph would spill into its neighbours'.
        if (cells == 2 && glyph.advance > 2 * cell + 0.5) {
            tooWide << hex(ch);
        }
    }
    const auto firstFew = [](const QStringList& list) {
        return QString::number(list.size()) + QStringLiteral(": ") +
               list.mid(0, 20).join(QLatin1Char(' '));
    };
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no glyph for ") + firstFew(missing)));
    QVERIFY2(foreign.isEmpty(),
             qPrintable(QStringLiteral("from a face not ours: ") + firstFew(foreign)));
    QVERIFY2(tooWide.isEmpty(),
             qPrintable(QStringLiteral("wider than two cells: ") + firstFew(tooWide)));
}

QTEST_MAIN(CharsetGlyphCoverageTest)
#include "CharsetGlyphCoverageTest.moc"
