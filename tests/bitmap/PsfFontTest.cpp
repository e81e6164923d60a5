/*
 * Checks the PSF font reader against fonts built in memory. Helpers make PSF1 and PSF2 bytes whose
 * glyph bitmaps follow a known pattern, optionally gzip them with zlib, and write them to a
 * temporary folder. Each test reads them back through PsfFont::read or PsfFont::fromBytes. The
 * tests then check the header values, where each glyph's rows land, the Unicode table's characters
 * and sequences per glyph, and the error message for each kind of damaged or missing file.
 */
#include "bitmap/PsfFont.h"

#include "support/PsfBytes.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace vellumo {
namespace {

using test::TempFolder;

using test::Psf2Fields;
using test::PsfEntry;
using test::psfTable;

// The glyphs of a made-up font: glyph g's row y is g * 7 + y, each of its bytes likewise.
std::string bitmaps(std::size_t glyphs, std::size_t bytesPerGlyph) {
    std::string bytes;
    for (std::size_t g = 0; g < glyphs; ++g) {
        for (std::size_t i = 0; i < bytesPerGlyph; ++i) {
            // The cast wraps values past 255, so glyph 40's first byte, 280, becomes 24; the
            // expected rows in the first test cast the same way, so both sides agree.
            bytes.push_back(static_cast<char>(g * 7 + i));
        }
    }
    return bytes;
}

std::string psf1(std::uint8_t mode, std::uint8_t height, const std::string& table = {}) {
    // Bit 0 of the mode picks 512 glyphs over 256, so the bitmaps cover every glyph the header
    // announces; a PSF1 row is one byte wide, so a glyph takes height bytes.
    const std::size_t glyphs = (mode & 1) != 0 ? 512 : 256;
    return test::psf1Bytes(mode, height, bitmaps(glyphs, height), table);
}

std::string psf2(const Psf2Fields& fields, const std::string& table = {}) {
    // The bitmap is sized by the fields' glyph count times fields.bytesOfAGlyph(), so it matches
    // whatever header the fields describe.
    return test::psf2Bytes(fields, bitmaps(fields.glyphs, fields.bytesOfAGlyph()), table);
}

std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    // 16 more window bits: a gzip header and trailer rather than zlib's.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The buffer is deflateBound plus some slack, so one deflate call with Z_FINISH can finish;
    // without room it would not return Z_STREAM_END and the check would fail.
    std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
    // The const_cast is only there because zlib's next_in is not const-qualified.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Trims the buffer down to the bytes deflate actually wrote.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<std::uint8_t> glyphOf(const PsfFont& font, std::size_t glyph) {
    // Copies the span into a vector so gtest can compare it with an expected vector and print
    // both.
    const std::span<const std::uint8_t> rows = font.glyph(glyph);
    return {rows.begin(), rows.end()};
}

TEST(PsfFont, ReadsBothVersionsPlainAndGzipped) {
    const struct {
        const char* label;
        std::string bytes;
        int version, width, height;
        std::size_t glyphs, bytesPerRow;
    } cases[] = {
        {"PSF1, 256 glyphs of 8 x 16", psf1(0x00, 16), 1, 8, 16, 256, 1},
        {"PSF1, 512 glyphs of 8 x 8", psf1(0x01, 8), 1, 8, 8, 512, 1},
        {"PSF2, 8 x 14", psf2({.height = 14}), 2, 8, 14, 256, 1},
        {"PSF2, 10 x 20: two bytes a row", psf2({.glyphs = 300, .width = 10, .height = 20}), 2, 10,
         20, 300, 2},
        {"PSF2, a longer header", psf2({.headerBytes = 40}), 2, 8, 16, 256, 1},
    };
    const TempFolder folder;
    for (const auto& c : cases) {
        // Every case is read twice: once as written, and once gzip'd under a .gz name.
        for (const bool packed : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (packed ? ", gzip'd" : ""));
            const PsfFont font = PsfFont::read(folder.write(packed ? "font.psf.gz" : "font.psf",
                                                            packed ? gzipped(c.bytes) : c.bytes));
            EXPECT_EQ(font.version(), c.version);
            EXPECT_EQ(font.width(), c.width);
            EXPECT_EQ(font.height(), c.height);
            EXPECT_EQ(font.glyphCount(), c.glyphs);
            EXPECT_EQ(font.bytesPerRow(), c.bytesPerRow);
            // None of these fonts carries a table, so no glyph has characters, 65 included.
            EXPECT_FALSE(font.hasUnicodeTable());
            EXPECT_TRUE(font.charactersOf(65).empty());
            // The first glyph, one in the middle and the last are where their rows say.
            for (const std::size_t glyph : {std::size_t{0}, c.glyphs / 2, c.glyphs - 1}) {
                std::vector<std::uint8_t> rows;
                // A glyph holds bytesPerRow times height bytes, e.g. 2 × 20 = 40 for the 10 × 20
                // font, following the same g * 7 + i pattern as bitmaps.
                for (std::size_t i = 0; i < c.bytesPerRow * static_cast<std::size_t>(c.height);
                     ++i) {
                    rows.push_back(static_cast<std::uint8_t>(glyph * 7 + i));
                }
                EXPECT_EQ(glyphOf(font, glyph), rows) << "glyph " << glyph;
            }
        }
    }
}

// Either version's table gives each glyph the characters it shows alone (several for one glyph,
// as a Latin A serves for the Greek and the Cyrillic) and its sequences, marks and ends of
// entries taken for no character.
TEST(PsfFont, TheUnicodeTableGivesEachGlyphItsCharactersAndSequences) {
    const std::vector<PsfEntry> entries = {
        {U"A\u0391\u0410", {}},
        {U"\u00C5\u212B", {U"A\u030A"}},
        {U"", {}},
        {U"\u2500", {U"-\u0335", U"\u2014\u0338"}},
    };
    // PSF1's units hold the Basic Multilingual Plane only; UTF-8 any character.
    const std::vector<PsfEntry> wider = {entries[0], entries[1], {U"\U0001F600", {}}, entries[3]};
    const struct {
        const char* label;
        std::string bytes;
        std::vector<PsfEntry> expected;
    } cases[] = {
        {"PSF1 with a table", psf1(0x02, 8, psfTable(1, entries, 256)), entries},
        {"PSF1 with sequences", psf1(0x06, 8, psfTable(1, entries, 256)), entries},
        {"PSF1 of 512 glyphs", psf1(0x03, 8, psfTable(1, entries, 512)), entries},
        {"PSF2", psf2({.flags = 1, .glyphs = 4, .height = 8}, psfTable(2, wider, 4)), wider},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        const PsfFont font = PsfFont::fromBytes(std::span(bytes, c.bytes.size()), "made up");
        ASSERT_TRUE(font.hasUnicodeTable());
        for (std::size_t glyph = 0; glyph < font.glyphCount(); ++glyph) {
            // Glyphs past the listed entries expect an empty entry, such as glyphs 4 to 511 of the
            // 512-glyph PSF1.
            const PsfEntry expected = glyph < c.expected.size() ? c.expected[glyph] : PsfEntry{};
            const std::span<const char32_t> alone = font.charactersOf(glyph);
            EXPECT_EQ(std::u32string(alone.begin(), alone.end()), expected.alone) << glyph;
            const std::span<const std::u32string> sequences = font.sequencesOf(glyph);
            EXPECT_EQ(std::vector<std::u32string>(sequences.begin(), sequences.end()),
                      expected.sequences)
                << glyph;
        }
        // The table does not move the glyphs.
        EXPECT_EQ(glyphOf(font, 3), (std::vector<std::uint8_t>{21, 22, 23, 24, 25, 26, 27, 28}));
    }
}

// A damaged or short file is refused with words that name it and say what is wrong.
TEST(PsfFont, ADamagedFileIsRefusedWithWhatIsWrong) {
    // One entry for four glyphs; dropping the file's last byte leaves glyph 3's entry unfinished,
    // which is what the table-cut case needs.
    const std::string whole = psf2({.flags = 1, .glyphs = 4}, psfTable(2, {{U"A", {}}}, 4));
    std::string badUtf8 = psf2({.flags = 1, .glyphs = 1}, "\xC3\x28\xFF");
    // As a worked case, a PSF1 header of 4 bytes plus 255 of the 256 glyphs of 16 rows gives the
    // 4080 of the 4096 bitmap bytes that the message names.
    const struct {
        const char* label;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "is not a PC Screen Font"},
        {"another format", "BM\x36\x04 not a font", "is not a PC Screen Font"},
        {"PSF1 header cut short", std::string("\x36\x04\x00", 3), "cut short in its header"},
        {"PSF2 header cut short", whole.substr(0, 20), "cut short in its header"},
        {"PSF1 glyphs cut short", psf1(0x00, 16).substr(0, 4 + 255 * 16),
         "its 256 glyphs need 4096 bytes, it has 4080"},
        {"PSF2 glyphs cut short", psf2({}).substr(0, 32 + 100), "need 4096 bytes, it has 100"},
        {"PSF1 table cut short", psf1(0x02, 8, psfTable(1, {}, 255)),
         "its Unicode table ends before the entry of glyph 255 does"},
        {"PSF2 table cut short", whole.substr(0, whole.size() - 1),
         "its Unicode table ends before the entry of glyph 3 does"},
        {"PSF2 table not UTF-8", badUtf8, "bytes that are no UTF-8 in the entry of glyph 0"},
        {"PSF2 header longer than the file", psf2({.headerBytes = 1000}).substr(0, 64),
         "has a header of 1000 bytes"},
        {"PSF2 glyph size not its rows'", psf2({.glyphBytes = 15}), "no glyphs a console can show"},
        {"PSF2 of no glyphs", psf2({.glyphs = 0}), "no glyphs a console can show"},
        {"PSF2 too wide", psf2({.glyphs = 1, .width = 65}), "no glyphs a console can show"},
        {"PSF1 of glyphs no rows tall", psf1(0x00, 0), "no rows tall"},
    };
    const TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::filesystem::path file = folder.write("damaged.psf", c.bytes);
        try {
            PsfFont::read(file);
            // Reached only when read returns instead of throwing.
            ADD_FAILURE() << "read";
        } catch (const PsfError& error) {
            const std::string said = error.what();
            // Besides the reason, the message must name the file, in double quotes.
            EXPECT_NE(said.find("\"" + file.string() + "\""), std::string::npos) << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
        }
    }
    // A gzip'd font cut short, and no file at all.
    const std::string packed = gzipped(psf1(0x00, 16));
    // Half of a gzip stream must be refused as a PsfError, not read as a shorter font.
    const std::filesystem::path cut =
        folder.write("cut.psf.gz", packed.substr(0, packed.size() / 2));
    EXPECT_THROW(PsfFont::read(cut), PsfError);
    try {
        PsfFont::read(folder / "none.psf.gz");
        ADD_FAILURE() << "read";
    } catch (const PsfError& error) {
        // A missing file's message carries the system's wording for a file that does not exist.
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace vellumo
