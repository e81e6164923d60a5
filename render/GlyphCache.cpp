/*
 * Finds and caches, per character, the glyph that shows it and where to place it in a cell. The
 * pages of the cache are created lazily and filled by load, which calls find. find tries the art
 * font, then its fallback, then the installed script families (loaded one by one only as needed),
 * then Qt's own font matching, and at last the art font's missing glyph. Any face found along the
 * way is appended to fonts_ once by addFont, so a Glyph's font index stays valid for the cache's
 * lifetime.
 */
#include "render/GlyphCache.h"

#include "render/ArtFont.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <cmath>

namespace vellumo {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

QString toQString(char32_t ch) {
    return QString::fromUcs4(&ch, 1);
}

} // namespace

GlyphCache::GlyphCache(const QFont& font) : font_(font) {
    fonts_.push_back(QRawFont::fromFont(font_));
    QFont fallback = font_;
    fallback.setFamily(artFallbackFamily());
    fonts_.push_back(QRawFont::fromFont(fallback));
    // One slot per 256 code points: (0x10FFFF >> 8) + 1 = 4352 slots, each null until a character
    // in its range is looked up.
    pages_.resize((kLastCodePoint >> kPageBits) + 1);
    const QStringList installed = QFontDatabase::families();
    // Only families the font database lists are kept, in the order artScriptFamilies() gives them.
    for (const QString& family : artScriptFamilies()) {
        if (installed.contains(family)) {
            scriptFamiliesToLoad_.append(family);
        }
    }
}

GlyphCache::~GlyphCache() = default;

const GlyphCache::Glyph& GlyphCache::load(char32_t ch) {
    // Values past Unicode share one blank glyph and are not cached.
    if (ch > kLastCodePoint) {
        static const Glyph kNothing;
        return kNothing;
    }
    auto& page = pages_[ch >> kPageBits];
    if (!page) {
        page = std::make_unique<Page>();
    }
    // The low 8 bits pick the entry: U+2588 is page 0x25, entry 0x88.
    Entry& entry = (*page)[ch & kPageMask];
    // Even the missing glyph is stored with loaded set, so each character is searched only once.
    entry.glyph = find(ch);
    entry.loaded = true;
    return entry.glyph;
}

GlyphCache::Glyph GlyphCache::find(char32_t ch) {
    for (std::size_t font = 0; font < 2; ++font) {
        if (const std::optional<Glyph> glyph = glyphIn(font, ch)) {
            return *glyph;
        }
    }
    if (const std::optional<Glyph> glyph = fromScriptFamilies(ch)) {
        return *glyph;
    }

    // No face of ours has it: let the font system pick one that does, as it would for any text.
    const QString text = toQString(ch);
    QTextLayout layout(text, font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        const QList<quint32> indexes = run.glyphIndexes();
        // Only a run with exactly one glyph counts, and index 0 is a face's missing glyph, not a
        // match.
        if (indexes.size() == 1 && indexes.front() != 0 && run.rawFont().isValid()) {
            return fromFont(addFont(run.rawFont()), indexes.front());
        }
    }

    // No face has it: the art face's "missing" glyph at least shows that something is there.
    return fromFont(0, 0);
}

std::optional<GlyphCache::Glyph> GlyphCache::glyphIn(std::size_t font, char32_t ch) const {
    const QRawFont& raw = fonts_[font];
    if (!raw.isValid() || !raw.supportsCharacter(static_cast<uint>(ch))) {
        return std::nullopt;
    }
    const QString text = toQString(ch);
    quint32 index = 0;
    // count is the room in index going in and the number of glyphs written coming out.
    int count = 1;
    if (raw.glyphIndexesForChars(text.constData(), static_cast<int>(text.size()), &index, &count) &&
        count == 1 && index != 0) {
        return fromFont(font, index);
    }
    return std::nullopt;
}

std::optional<GlyphCache::Glyph> GlyphCache::fromScriptFamilies(char32_t ch) {
    // Faces already loaded are tried first, in the order they were loaded.
    for (const std::size_t font : scriptFonts_) {
        if (const std::optional<Glyph> glyph = glyphIn(font, ch)) {
            return glyph;
        }
    }
    // takeFirst drops a family whether or not it loads, so a failing or mismatched family is tried
    // only once; loaded faces stay for later characters.
    while (!scriptFamiliesToLoad_.isEmpty()) {
        QFont face = font_;
        face.setFamily(scriptFamiliesToLoad_.takeFirst());
        const QRawFont raw = QRawFont::fromFont(face);
        // The font system may have matched another face: only the one asked for is wanted.
        if (!raw.isValid() || raw.familyName() != face.family()) {
            continue;
        }
        const std::size_t font = addFont(raw);
        scriptFonts_.push_back(font);
        if (const std::optional<Glyph> glyph = glyphIn(font, ch)) {
            return glyph;
        }
    }
    return std::nullopt;
}

GlyphCache::Glyph GlyphCache::fromFont(std::size_t font, quint32 index) const {
    Glyph glyph;
    const QRawFont& raw = fonts_[font];
    // An invalid face yields the default Glyph: blank, index 0, font 0.
    if (!raw.isValid()) {
        return glyph;
    }
    glyph.index = index;
    glyph.font = static_cast<std::uint16_t>(font);
    QPointF advance;
    if (raw.advancesForGlyphIndexes(&index, &advance, 1, QRawFont::SeparateAdvances)) {
        glyph.advance = static_cast<float>(advance.x());
    }
    const QRectF ink = raw.boundingRect(index);
    // An empty ink rectangle, as for a space, marks the glyph as nothing to draw.
    glyph.blank = ink.isEmpty();
    glyph.inkLeft = static_cast<float>(ink.left());
    glyph.inkTop = static_cast<float>(ink.top());
    glyph.inkRight = static_cast<float>(ink.right());
    glyph.inkBottom = static_cast<float>(ink.bottom());
    return glyph;
}

std::size_t GlyphCache::addFont(const QRawFont& font) {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i] == font) {
            return i;
        }
    }
    // Glyph::font is 16 bits wide, so past that many faces the art font's index is returned
    // instead.
    if (fonts_.size() > 0xFFFF) {
        return 0; // more faces than any text needs; keep the index in range
    }
    fonts_.push_back(font);
    return fonts_.size() - 1;
}

GlyphPlace placeGlyph(const GlyphCache::Glyph& glyph, const QRect& cell, bool mark,
                      qreal baseline) {
    // E.g. cell x 16, width 8, advance 7.2 gives 16.4, rounded to 16; a mark with ink −1 to 3
    // gives 16 + 4 − 1 = 19.
    const qreal penX =
        std::round(mark ? cell.x() + cell.width() / 2.0 - (glyph.inkLeft + glyph.inkRight) / 2.0
                        : cell.x() + (cell.width() - glyph.advance) / 2.0);
    // The right and bottom limits are left + width and top + height, the edges just past the cell.
    const bool inside = penX + glyph.inkLeft >= cell.left() &&
                        penX + glyph.inkRight <= cell.left() + cell.width() &&
                        baseline + glyph.inkTop >= cell.top() &&
                        baseline + glyph.inkBottom <= cell.top() + cell.height();
    return {QPointF(penX, baseline), inside};
}

} // namespace vellumo
