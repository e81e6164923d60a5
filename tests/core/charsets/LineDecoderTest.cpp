#include "core/charsets/LineDecoder.h"

#include "WindowsCodePage437.h"
#include "core/charsets/CellWidth.h"
#include "core/charsets/CodePage.h"
#include "core/charsets/DosGlyphs.h"
#include "core/charsets/IcuConverter.h"
#include "core/charsets/MultiByteDecoder.h"
#include "core/charsets/SingleByteDecoder.h"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <vector>

namespace vellumo {
namespace {

std::string utf8Of(const std::u32string& text) {
    std::string out(text.size() * 4, '\0');
    std::size_t length = 0;
    for (const char32_t c : text) {
        U8_APPEND_UNSAFE(out.data(), length, static_cast<UChar32>(c));
    }
    out.resize(length);
    return out;
}

// What every decoded line must satisfy, whatever its bytes.
void expectSoundLine(std::string_view bytes, const DecodedLine& line, const LineDecoder& decoder) {
    ASSERT_EQ(line.column.size(), line.text.size() + 1);
    EXPECT_EQ(line.column.front(), 0u);
    // Each byte gives a character of its own or is part of a pair.
    EXPECT_GE(line.text.size() * 2, bytes.size());
    EXPECT_LE(line.text.size(), bytes.size());
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const char32_t c = line.text[i];
        const auto value = static_cast<std::uint32_t>(c);
        EXPECT_TRUE(value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) << value;
        const std::uint64_t step = line.column[i + 1] - line.column[i];
        if (c == U'\t') {
            EXPECT_EQ(line.column[i + 1] % 8, 0u);
            EXPECT_TRUE(step >= 1 && step <= 8);
        } else {
            EXPECT_LE(step, 2u) << value;
            EXPECT_GE(line.column[i + 1], line.column[i]);
        }
    }
    std::string utf8 = "kept:";
    decoder.appendUtf8(bytes, utf8);
    EXPECT_EQ(utf8, "kept:" + utf8Of(line.text));
}

std::vector<CharsetCode> everyCharsetAndAnUnknownCode() {
    std::vector<CharsetCode> codes;
    for (const Charset& charset : charsets()) {
        codes.push_back(charset.code);
    }
    codes.push_back(44);
    return codes;
}

class EveryCharset : public testing::TestWithParam<CharsetCode> {};

TEST_P(EveryCharset, DecodesEveryByteSoundly) {
    const auto decoder = makeLineDecoder(GetParam());
    DecodedLine line;
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string single(1, static_cast<char>(b));
        decoder->decode(single, line);
        SCOPED_TRACE(b);
        expectSoundLine(single, line, *decoder);
        EXPECT_EQ(line.text.size(), 1u);
        all.push_back(static_cast<char>(b));
    }
    // The whole range in one line, after a byte pair in every order, and the same line object
    // used again for a shorter line.
    for (const std::string& bytes :
         {all, std::string(all.rbegin(), all.rend()), std::string("\t")}) {
        decoder->decode(bytes, line);
        expectSoundLine(bytes, line, *decoder);
    }
    EXPECT_EQ(line.column.back(), 8u);
    decoder->decode("", line);
    EXPECT_TRUE(line.text.empty());
    EXPECT_EQ(line.column, std::vector<std::uint64_t>{0});
}

// What ICU, asked now, makes of one byte on its own: a single BMP code point, or U+FFFD.
char32_t icuDecodingOf(UConverter* converter, unsigned char byte) {
    const char input = static_cast<char>(byte);
    UChar units[8];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, units, 8, &input, 1, &error);
    if (U_FAILURE(error) || length != 1 || U16_IS_SURROGATE(units[0])) {
        return U'\uFFFD';
    }
    return units[0];
}

// Single-byte code pages decode from tables made when the program was built; this keeps their
// characters and widths equal to what the ICU the program runs with says - but for the DOS
// code page, which decodes as Windows decodes it. Double-byte ones decode through ICU and must
// agree as well; there a byte on its own takes one cell.
TEST_P(EveryCharset, DecodesEachByteAsIcuDoes) {
    const int codePage = codePageOf(GetParam());
    const std::string icuName = icuConverterName(codePage);
    const IcuConverter converter = openIcuDecoder(icuName.c_str());
    const auto decoder = makeLineDecoder(GetParam());
    DecodedLine line;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        char32_t expected = codePage == kDosCodePage ? test::windowsCodePage437(byte)
                                                     : icuDecodingOf(converter.get(), byte);
        if (codePage == kDosCodePage && byte != '\t' && dosGlyph(byte) != 0) {
            expected = dosGlyph(byte);
        }
        std::uint64_t width = isDoubleByteCodePage(codePage) ? 1 : cellWidth(expected);
        if (expected == U'\t') {
            width = 8;
        }
        decoder->decode(std::string(1, static_cast<char>(byte)), line);
        EXPECT_EQ(line.text, std::u32string(1, expected)) << icuName << " byte " << b;
        EXPECT_EQ(line.column, (std::vector<std::uint64_t>{0, width})) << icuName << " byte " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(LineDecoder, EveryCharset,
                         testing::ValuesIn(everyCharsetAndAnUnknownCode()),
                         [](const testing::TestParamInfo<CharsetCode>& test) {
                             const Charset* charset = findCharset(test.param);
                             return "Code" + std::to_string(test.param) + "_CodePage" +
                                    std::to_string(charset ? charset->codePage : 0);
                         });

struct KnownCase {
    const char* name;
    CharsetCode code;
    std::string bytes;
    std::u32string text;
    std::vector<std::uint64_t> column;
};

class KnownCodePoints : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownCodePoints, DecodeAsExpected) {
    const KnownCase& c = GetParam();
    const auto decoder = makeLineDecoder(c.code);
    DecodedLine line;
    decoder->decode(c.bytes, line);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.column, c.column);
    std::string utf8;
    decoder->appendUtf8(c.bytes, utf8);
    EXPECT_EQ(utf8, utf8Of(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    LineDecoder, KnownCodePoints,
    testing::Values(
        KnownCase{"DosBoxCorner", 255, "\xC9\xCD\xBB", U"\u2554\u2550\u2557", {0, 1, 2, 3}},
        KnownCase{"AnsiEAcute", 0, "\xC9", U"\u00C9", {0, 1}},
        KnownCase{"DosMicroSignAsWindowsReadsIt", 255, "5\xE6s", U"5\u00B5s", {0, 1, 2, 3}},
        KnownCase{"RussianEm", 204, "\xCC", U"\u041C", {0, 1}},
        KnownCase{"DosGlyphs",
                  255,
                  "\x01\x02\x1A\x1B\x7F",
                  U"\u263A\u263B\u2192\u2190\u2302",
                  {0, 1, 2, 3, 4, 5}},
        KnownCase{"UnknownCodeIsDos", 44, "\x01\x7F\xC9", U"\u263A\u2302\u2554", {0, 1, 2, 3}},
        KnownCase{"DosKeepsTab", 255, "A\tB\t\t", U"A\tB\t\t", {0, 1, 8, 9, 16, 24}},
        KnownCase{"AnsiControlsStayControls", 0, "\x01\x7F", U"\u0001\u007F", {0, 1, 2}},
        KnownCase{"GreekIota", 161, "\xE9", U"\u03B9", {0, 1}},
        KnownCase{"HebrewYod", 177, "\xE9", U"\u05D9", {0, 1}},
        KnownCase{"ArabicEAcute", 178, "\xE9", U"\u00E9", {0, 1}},
        KnownCase{"TurkishSCedilla", 162, "\xFE", U"\u015F", {0, 1}},
        KnownCase{"EastEuropeCCaron", 238, "\xE8", U"\u010D", {0, 1}},
        KnownCase{"BalticSCaron", 186, "\xF0", U"\u0161", {0, 1}},
        KnownCase{"MacAUmlaut", 77, "\x80", U"\u00C4", {0, 1}},
        KnownCase{"ThaiToneMarkTakesNoCell", 222, "\xA1\xE9", U"\u0E01\u0E49", {0, 1, 1}},
        KnownCase{"VietnameseCombiningAcute", 163, "a\xEC", U"a\u0301", {0, 1, 1}},
        KnownCase{"HebrewPointTakesNoCell", 177, "\xE9\xC8", U"\u05D9\u05B8", {0, 1, 1}},
        KnownCase{"ShiftJisHiraganaIsWide",
                  128,
                  "\x82\xA0"
                  "A",
                  U"\u3042A",
                  {0, 2, 3}},
        KnownCase{"ShiftJisHalfwidthKatakana", 128, "\xB1", U"\uFF71", {0, 1}},
        KnownCase{"ShiftJisBadTrailKeepsAscii",
                  128,
                  "\x82"
                  " A",
                  U"\uFFFD A",
                  {0, 1, 2, 3}},
        KnownCase{"ShiftJisTruncatedAtEnd", 128, "A\x82", U"A\uFFFD", {0, 1, 2}},
        KnownCase{"ShiftJisTabAfterWide", 128, "\x82\xA0\tx", U"\u3042\tx", {0, 2, 8, 9}},
        // Box drawing in a double-byte code page spans the two cells its bytes took.
        KnownCase{"ShiftJisBoxDrawingTakesItsTwoBytes",
                  128,
                  "\x84\xAA\x84\x9F|",
                  U"\u2501\u2500|",
                  {0, 2, 4, 5}},
        KnownCase{"HangeulGa", 129, "\xB0\xA1", U"\uAC00", {0, 2}},
        KnownCase{"GbkNi", 134, "\xC4\xE3", U"\u4F60", {0, 2}},
        KnownCase{"Big5Zhong", 136, "\xA4\xA4", U"\u4E2D", {0, 2}},
        KnownCase{"Big5TruncatedAtEnd", 136, "\xA4", U"\uFFFD", {0, 1}}),
    [](const testing::TestParamInfo<KnownCase>& test) { return test.param.name; });

TEST(LineDecoder, ConverterIsResetBetweenLines) {
    const auto decoder = makeLineDecoder(128);
    DecodedLine line;
    // A lead byte at the end of one line must not pair with the next line's first byte.
    decoder->decode("\x82", line);
    decoder->decode("A", line);
    EXPECT_EQ(line.text, U"A");
}

// The UTF-16 of decoded text.
std::u16string utf16Of(const std::u32string& text) {
    std::u16string out;
    for (const char32_t c : text) {
        if (c > 0xFFFF) {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// Every form of output gives the same characters, whether a line comes whole or in parts.
TEST_P(EveryCharset, EveryFormGivesTheSameText) {
    const auto decoder = makeLineDecoder(GetParam());
    std::mt19937 random(GetParam());
    std::uniform_int_distribution<int> anyByte(1, 255);
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
        bytes.push_back(static_cast<char>(anyByte(random)));
    }
    DecodedLine line;
    decoder->decode(bytes, line);
    std::u16string utf16 = u"kept:";
    decoder->appendUtf16(bytes, utf16);
    EXPECT_EQ(utf16, u"kept:" + utf16Of(line.text));
    for (const std::size_t partSize : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
        std::string utf8 = "kept:";
        for (std::size_t at = 0; at < bytes.size(); at += partSize) {
            decoder->appendUtf8Part(bytes.substr(at, partSize), at + partSize < bytes.size(), utf8);
        }
        EXPECT_EQ(utf8, "kept:" + utf8Of(line.text)) << "parts of " << partSize;
    }
}

// ICU takes no more than 2^30 units in one call, and a line may be longer than that: a
// double-byte decoder hands it over a chunk at a time, cut where characters start. Chunks of a
// few bytes must decode a line exactly as one chunk does, pairs and bad pairs across their
// edges included.
TEST(MultiByteDecoder, DecodesALineAChunkAtATime) {
    for (const int codePage : {932, 936, 949, 950}) {
        const std::string icuName = icuConverterName(codePage);
        SCOPED_TRACE(icuName);
        const MultiByteDecoder whole(icuName.c_str());
        std::mt19937 random(static_cast<std::uint32_t>(codePage));
        const std::string alphabet = "\x82\xA0\xA4\x40\xB0\xA1\x81\x7F\xFE\x80\xFF\tA ";
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::string bytes;
        for (int i = 0; i < 2000; ++i) {
            bytes.push_back(alphabet[pick(random)]);
        }
        DecodedLine expected;
        whole.decode(bytes, expected);
        std::string expectedUtf8;
        whole.appendUtf8(bytes, expectedUtf8);
        std::u16string expectedUtf16;
        whole.appendUtf16(bytes, expectedUtf16);
        for (const std::size_t chunk : {1, 2, 3, 7, 64}) {
            SCOPED_TRACE(chunk);
            const MultiByteDecoder chunked(icuName.c_str(), chunk);
            DecodedLine line;
            chunked.decode(bytes, line);
            EXPECT_EQ(line.text, expected.text);
            EXPECT_EQ(line.column, expected.column);
            EXPECT_EQ(line.byte, expected.byte);
            std::string utf8;
            chunked.appendUtf8(bytes, utf8);
            EXPECT_EQ(utf8, expectedUtf8);
            std::u16string utf16;
            chunked.appendUtf16(bytes, utf16);
            EXPECT_EQ(utf16, expectedUtf16);
            DecodedLine stretch;
            chunked.decodeStretch(bytes, {}, kNoLimit, stretch);
            EXPECT_EQ(stretch.text, expected.text);
        }
    }
}

// Character starts are found without decoding, from how the code page groups its bytes: for
// every lead byte before every byte, they must be where ICU's decoding puts them.
TEST(MultiByteDecoder, FindsCharacterStartsAsIcuDecodes) {
    for (const CharsetCode code : {128, 129, 134, 136}) {
        const auto decoder = makeLineDecoder(code);
        SCOPED_TRACE(int(code));
        int checked = 0;
        for (int lead = 0x80; lead < 0x100; ++lead) {
            for (int trail = 0; trail < 0x100; ++trail) {
                const std::string bytes{static_cast<char>(lead), static_cast<char>(trail), 'A'};
                DecodedLine line;
                decoder->decode(bytes, line);
                LinePlace place;
                for (std::size_t i = 0; i < line.text.size(); ++i) {
                    if (i > 0 && line.byte[i] == line.byte[i - 1]) {
                        continue; // one more code point of the same bytes
                    }
                    ASSERT_EQ(place, (LinePlace{line.byte[i], line.column[i]}))
                        << std::hex << lead << " " << trail;
                    place = decoder->advance(bytes, place, {place.byte + 1, kNoLimit});
                }
                ASSERT_EQ(place, (LinePlace{3, line.column.back()}));
                ++checked;
            }
        }
        EXPECT_EQ(checked, 128 * 256);
    }
}

// A text screen's characters: every byte one picture in one cell, the tab byte among them, so
// that a row of art keeps its columns whatever bytes it holds.
TEST(SingleByteDecoder, ScreenCharactersAreOneCellEach) {
    std::array<char32_t, 256> screen{};
    for (std::size_t byte = 0; byte < screen.size(); ++byte) {
        screen[byte] = static_cast<char32_t>(0x2400 + byte);
    }
    screen['\t'] = U'\u25CB';
    screen['A'] = U'A';
    const SingleByteDecoder decoder(screen);
    const std::string bytes = "A\t\x01\xFF\t\tA";
    DecodedLine line;
    decoder.decode(bytes, line);
    EXPECT_EQ(line.text,
              (std::u32string{U'A', U'\u25CB', U'\u2401', U'\u24FF', U'\u25CB', U'\u25CB', U'A'}));
    EXPECT_EQ(line.column, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(decoder.advance(bytes, {0, 0}, {kNoLimit, 5}), (LinePlace{5, 5}));
    EXPECT_EQ(decoder.advance(bytes, {1, 1}, {3, kNoLimit}), (LinePlace{3, 3}));
    DecodedLine stretch;
    decoder.decodeStretch(bytes, {4, 4}, 6, stretch);
    EXPECT_EQ(stretch.text, (std::u32string{U'\u25CB', U'\u25CB'}));
    std::u16string utf16;
    decoder.appendUtf16(bytes, utf16);
    EXPECT_EQ(utf16, utf16Of(line.text));
    std::string utf8;
    decoder.appendUtf8(bytes, utf8);
    EXPECT_EQ(utf8, utf8Of(line.text));
}

} // namespace
} // namespace vellumo
