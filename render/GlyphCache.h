#pragma once

#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QRectF>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vellumo {

// Finds, once per character, the glyph that shows it: from the art font when it has one, else
// from "DejaVu Sans Mono", else from the first of artScriptFamilies() that has it, else from
// whatever face the font system offers for it. Lookups after the first are an array access.
class GlyphCache {
public:
    struct Glyph {
        quint32 index = 0;
        std::uint16_t font = 0; // into fonts()
        bool blank = true;      // nothing to draw
        float advance = 0;
        // The ink's bounds around the pen position on the baseline, in device pixels.
        float inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    };

    // `font` has its size in pixels, the device's.
    explicit GlyphCache(const QFont& font);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    const Glyph& glyph(char32_t ch) {
        const char32_t page = ch >> kPageBits;
        if (page < pages_.size() && pages_[page]) {
            const Entry& entry = (*pages_[page])[ch & kPageMask];
            if (entry.loaded) {
                return entry.glyph;
            }
        }
        return load(ch);
    }

    const QRawFont& font(std::size_t index) const { return fonts_[index]; }
    std::size_t fontCount() const { return fonts_.size(); }

private:
    static constexpr unsigned kPageBits = 8;
    static constexpr char32_t kPageMask = (1u << kPageBits) - 1;
    struct Entry {
        Glyph glyph;
        bool loaded = false;
    };
    using Page = std::array<Entry, 1u << kPageBits>;

    const Glyph& load(char32_t ch);
    Glyph find(char32_t ch);
    Glyph fromFont(std::size_t font, quint32 index) const;
    std::size_t addFont(const QRawFont& font);
    std::optional<Glyph> glyphIn(std::size_t font, char32_t ch) const;
    std::optional<Glyph> fromScriptFamilies(char32_t ch);

    QFont font_;
    std::vector<QRawFont> fonts_; // [0] the art font, [1] the per-character fallback, then more
    // The installed script families not yet loaded (each is loaded when first needed, as a CJK
    // face is large), and the indexes into fonts_ of those loaded.
    QStringList scriptFamiliesToLoad_;
    std::vector<std::size_t> scriptFonts_;
    std::vector<std::unique_ptr<Page>> pages_;
};

// Where a glyph goes in its cells: the pen on the baseline, centred in its cells (a face whose
// advance is not the cell's whole pixels spreads the difference evenly, and a fallback face's
// glyph stays over its own cells), on a whole pixel so that the same character looks the same in
// every column; and whether its ink stays inside the cells, or must be drawn clipped. A
// zero-width mark is centred by its ink on the cell it sits on.
struct GlyphPlace {
    QPointF pen;
    bool inside = true;
};
GlyphPlace placeGlyph(const GlyphCache::Glyph& glyph, const QRect& cell, bool mark, qreal baseline);

} // namespace vellumo
