/*
 * Reads PC Screen Font files. unpackedFile loads a file into memory, gzip'd or not, within a size
 * bound. fromBytes checks the version 1 or 2 header and copies the glyph bitmaps. When the header
 * says a Unicode table follows, it also decodes one entry per glyph into lone characters and
 * sequences. Every failure is thrown as a PsfError naming the quoted file.
 */
#include "bitmap/PsfFont.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <zlib.h>

namespace vellumo {

namespace {

// fromBytes tests the first bytes against these marks to tell version 1 from version 2.
constexpr std::uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
// Version 1's header is always this size; version 2's is at least this, and its real size is read
// from the header itself.
constexpr std::size_t kPsf1HeaderBytes = 4;
constexpr std::size_t kPsf2HeaderBytes = 32;

// PSF1's mode bits: 512 glyphs rather than 256; a Unicode table follows; the table has
// sequences (which kbd writes only with a table, but either bit means one is there).
constexpr unsigned kPsf1Has512 = 0x01;
constexpr unsigned kPsf1HasTable = 0x02;
constexpr unsigned kPsf1HasSequences = 0x04;
// In PSF1's table of 16-bit units: a glyph's entry ends, its sequences start.
constexpr std::uint16_t kPsf1EntryEnd = 0xFFFF;
constexpr std::uint16_t kPsf1SequenceStart = 0xFFFE;

constexpr std::uint32_t kPsf2HasTable = 0x01;
// In PSF2's UTF-8 table: bytes no UTF-8 text has.
constexpr std::uint8_t kPsf2EntryEnd = 0xFF;
constexpr std::uint8_t kPsf2SequenceStart = 0xFE;

// Far more than any console font: 512 glyphs of 64 x 64 pixels and their table are 300 KiB.
// A gzip'd file that unpacks to more is no font, and is not unpacked whole.
constexpr std::size_t kMostFontBytes = 4 << 20;
// What kbd itself accepts.
constexpr std::uint32_t kMostGlyphs = 65536;
// Glyphs wider or taller than this are refused, as is a count above kMostGlyphs.
constexpr std::uint32_t kMostSide = 64;

std::string inQuotes(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// The four bytes at `at`, least significant first; the caller has checked that they lie within
// `bytes`.
std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() &&
           std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// One character of UTF-8 from the front of `bytes`, taken off it; nullopt for anything that is
// not the shortest form of one code point.
std::optional<char32_t> takeUtf8(std::span<const std::uint8_t>& bytes) {
    // The caller keeps `bytes` non-empty. The lead byte alone sets the length, and leads 0x80 to
    // 0xBF or 0xF8 and up are refused.
    const std::uint8_t lead = bytes[0];
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        length = 1;
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1FU;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0FU;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07U;
    } else {
        return std::nullopt;
    }
    // A character cut off by the table's end is refused rather than read past.
    if (bytes.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (bytes[i] & 0x3FU);
    }
    // The least code point each length may carry. C0 80 decodes to 0, below 0x80, so that overlong
    // form is refused; surrogates and values past U+10FFFF are refused too.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    // Only a character taken whole moves the span on; on nullopt, `bytes` is left as it was.
    bytes = bytes.subspan(length);
    return c;
}

// The file's bytes, unpacked if gzip'd, read in 16 KiB chunks. Throws when the file cannot be
// opened or read, or when it grows past kMostFontBytes, so a file that inflates hugely stops at 4
// MiB.
std::vector<std::uint8_t> unpackedFile(const std::filesystem::path& file) {
    const std::string name = inQuotes(file.string());
    // zlib reads a file that is not gzip'd as it is.
    gzFile in = gzopen(file.c_str(), "rb");
    if (in == nullptr) {
        throw PsfError("cannot read " + name + ": " +
                       (errno != 0 ? std::strerror(errno) : "out of memory"));
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    int got = 0;
    while ((got = gzread(in, chunk, sizeof chunk)) > 0) {
        // The size is checked before each chunk is appended, so the vector never holds more than
        // kMostFontBytes; the file is closed before the throw.
        if (bytes.size() + static_cast<std::size_t>(got) > kMostFontBytes) {
            gzclose(in);
            throw PsfError(name + " is no console font: it unpacks to more than " +
                           std::to_string(kMostFontBytes >> 20) + " MiB");
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // gzread returning 0 means either the end or a failure, so gzerror tells which. Its message is
    // copied first, because gzclose frees the stream that owns it.
    int error = Z_OK;
    const char* why = gzerror(in, &error);
    const std::string said = why != nullptr ? why : "";
    gzclose(in);
    if (got < 0 || error != Z_OK) {
        throw PsfError(
            "cannot read " + name + ": " +
            (error == Z_ERRNO ? std::strerror(errno) : "damaged gzip data (" + said + ")"));
    }
    return bytes;
}

} // namespace

PsfFont PsfFont::read(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = unpackedFile(file);
    return fromBytes(bytes, file.string());
}

PsfFont PsfFont::fromBytes(std::span<const std::uint8_t> bytes, std::string_view name) {
    const std::string quotedName = inQuotes(name);
    PsfFont font;
    std::size_t bitmapsAt = 0;
    bool hasTable = false;
    if (startsWith(bytes, kPsf1Magic)) {
        if (bytes.size() < kPsf1HeaderBytes) {
            throw PsfError(quotedName + " is cut short in its header");
        }
        // In version 1, a mode byte is followed by one byte that is both the height and the bytes
        // per glyph. Its glyphs are always eight pixels wide, one byte a row.
        const unsigned mode = bytes[2];
        font.version_ = 1;
        font.width_ = 8;
        font.height_ = bytes[3];
        font.glyphCount_ = (mode & kPsf1Has512) != 0 ? 512 : 256;
        font.glyphBytes_ = bytes[3];
        bitmapsAt = kPsf1HeaderBytes;
        hasTable = (mode & (kPsf1HasTable | kPsf1HasSequences)) != 0;
    } else if (startsWith(bytes, kPsf2Magic)) {
        if (bytes.size() < kPsf2HeaderBytes) {
            throw PsfError(quotedName + " is cut short in its header");
        }
        // Version 2's header holds little-endian 32-bit fields at fixed offsets: header size,
        // flags, glyph count, bytes per glyph, height, width.
        const std::uint32_t headerBytes = littleEndian32(bytes, 8);
        const std::uint32_t flags = littleEndian32(bytes, 12);
        const std::uint32_t glyphs = littleEndian32(bytes, 16);
        const std::uint32_t glyphBytes = littleEndian32(bytes, 20);
        const std::uint32_t height = littleEndian32(bytes, 24);
        const std::uint32_t width = littleEndian32(bytes, 28);
        // The bitmaps start at the stated header size. It must be at least 32 and within the file,
        // which also keeps bytes.size() - bitmapsAt below from wrapping.
        if (headerBytes < kPsf2HeaderBytes || headerBytes > bytes.size()) {
            throw PsfError(quotedName + " has a header of " + std::to_string(headerBytes) +
                           " bytes, which its " + std::to_string(bytes.size()) +
                           " bytes cannot hold");
        }
        // Each glyph must be exactly height rows of whole bytes. For example, 9 x 16 pixels needs
        // 16 x 2 = 32 bytes, and any other count is refused.
        if (glyphs == 0 || glyphs > kMostGlyphs || width == 0 || width > kMostSide || height == 0 ||
            height > kMostSide || glyphBytes != height * ((width + 7) / 8)) {
            throw PsfError(quotedName +
                           " has no glyphs a console can show: " + std::to_string(glyphs) + " of " +
                           std::to_string(width) + " x " + std::to_string(height) + " pixels in " +
                           std::to_string(glyphBytes) + " bytes each");
        }
        font.version_ = 2;
        font.width_ = static_cast<int>(width);
        font.height_ = static_cast<int>(height);
        font.glyphCount_ = glyphs;
        font.glyphBytes_ = glyphBytes;
        bitmapsAt = headerBytes;
        hasTable = (flags & kPsf2HasTable) != 0;
    } else {
        throw PsfError(quotedName + " is not a PC Screen Font: it starts with the mark of "
                                    "neither version 1 nor version 2");
    }
    // Only version 1 can reach here with height 0, since its height byte is not checked above.
    if (font.height_ == 0) {
        throw PsfError(quotedName + " has glyphs no rows tall");
    }

    // At most 65536 glyphs of 64 rows by 8 bytes, which is 32 MiB, so the product cannot overflow.
    const std::size_t bitmapBytes = font.glyphCount_ * font.glyphBytes_;
    if (bytes.size() - bitmapsAt < bitmapBytes) {
        throw PsfError(quotedName + " is cut short: its " + std::to_string(font.glyphCount_) +
                       " glyphs need " + std::to_string(bitmapBytes) + " bytes, it has " +
                       std::to_string(bytes.size() - bitmapsAt));
    }
    const std::span<const std::uint8_t> bitmaps = bytes.subspan(bitmapsAt, bitmapBytes);
    // The bitmaps are copied, so the font does not depend on `bytes` after fromBytes returns.
    font.bitmaps_.assign(bitmaps.begin(), bitmaps.end());
    if (!hasTable) {
        return font;
    }

    // One entry for each glyph: the characters it shows alone, then any sequences, each
    // started by the sequence mark, then the entry's end mark.
    std::span<const std::uint8_t> table = bytes.subspan(bitmapsAt + bitmapBytes);
    // Sized for every glyph even if the entries turn out empty, so hasUnicodeTable() is true for
    // any font with the table flag.
    font.characters_.resize(font.glyphCount_);
    font.sequences_.resize(font.glyphCount_);
    const auto cutShort = [&](std::size_t glyph) {
        return PsfError(quotedName + ": its Unicode table ends before the entry of glyph " +
                        std::to_string(glyph) + " does");
    };
    for (std::size_t glyph = 0; glyph < font.glyphCount_; ++glyph) {
        // Null until the entry's first sequence mark. Characters before it are shown alone; each
        // one after it joins the newest sequence until the next mark or the entry's end.
        std::u32string* sequence = nullptr;
        for (;;) {
            std::optional<char32_t> c;
            if (font.version_ == 1) {
                if (table.size() < 2) {
                    throw cutShort(glyph);
                }
                // Version 1 units are 16 bits, low byte first, and the entry-end and sequence
                // marks are units too.
                const auto unit = static_cast<std::uint16_t>(table[0] | table[1] << 8);
                table = table.subspan(2);
                if (unit == kPsf1EntryEnd) {
                    break;
                }
                if (unit == kPsf1SequenceStart) {
                    sequence = &font.sequences_[glyph].emplace_back();
                    continue;
                }
                c = unit;
            } else {
                if (table.empty()) {
                    throw cutShort(glyph);
                }
                if (table[0] == kPsf2EntryEnd) {
                    table = table.subspan(1);
                    break;
                }
                if (table[0] == kPsf2SequenceStart) {
                    table = table.subspan(1);
                    sequence = &font.sequences_[glyph].emplace_back();
                    continue;
                }
                // A malformed character stops the read with the glyph's number rather than being
                // skipped.
                c = takeUtf8(table);
                if (!c) {
                    throw PsfError(quotedName +
                                   ": its Unicode table has bytes that are no "
                                   "UTF-8 in the entry of glyph " +
                                   std::to_string(glyph));
                }
            }
            if (sequence != nullptr) {
                sequence->push_back(*c);
            } else {
                font.characters_[glyph].push_back(*c);
            }
        }
        // A sequence mark with nothing after it names no sequence.
        std::erase_if(font.sequences_[glyph], [](const std::u32string& s) { return s.empty(); });
    }
    return font;
}

std::span<const std::uint8_t> PsfFont::glyph(std::size_t glyph) const noexcept {
    // Glyph n starts n x glyphBytes_ bytes in; glyph must be below glyphCount().
    return std::span(bitmaps_).subspan(glyph * glyphBytes_, glyphBytes_);
}

std::span<const char32_t> PsfFont::charactersOf(std::size_t glyph) const noexcept {
    // Without a table, characters_ is empty, so every glyph gives an empty span.
    if (glyph >= characters_.size()) {
        return {};
    }
    return characters_[glyph];
}

std::span<const std::u32string> PsfFont::sequencesOf(std::size_t glyph) const noexcept {
    // Likewise empty without a table; with one, sequence marks followed by nothing have already
    // been dropped.
    if (glyph >= sequences_.size()) {
        return {};
    }
    return sequences_[glyph];
}

} // namespace vellumo
