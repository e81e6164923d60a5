/*
 * Checks that ScreenCharacters::of builds a 256-entry table for each screen code page that ICU can
 * open. The table must turn every byte into a visible character. Control bytes must get their
 * fixed pictures on every code page. Chosen bytes must give their code page's characters. Code
 * page 437 must match the SingleByteDecoder used by the text view. The table must exist exactly
 * when ICU has a converter. icuHas and screenCodePagesIcuHas decide which code pages the
 * parameterised suites run on, so a build of ICU that lacks a converter drops that case instead of
 * failing it.
 */
#include "core/fonts/ScreenCharacters.h"

#include "core/charsets/CodePage.h"
#include "core/charsets/DosGlyphs.h"
#include "core/charsets/LineDecoder.h"
#include "core/charsets/SingleByteDecoder.h"

#include <gtest/gtest.h>
#include <string>
#include <unicode/ucnv.h>
#include <vector>

namespace vellumo {
namespace {

// Opens the converter named by icuConverterName and closes it again at once, since only whether it
// opened matters.
bool icuHas(int codePage) {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(icuConverterName(codePage).c_str(), &error);
    // A success status alone is not enough; the converter pointer must also be non-null for the
    // code page to count.
    const bool has = U_SUCCESS(error) && converter != nullptr;
    ucnv_close(converter);
    return has;
}

// Keeps the order of screenCodePages() and drops the code pages ICU cannot open.
std::vector<int> screenCodePagesIcuHas() {
    std::vector<int> codePages;
    for (const int codePage : screenCodePages()) {
        if (icuHas(codePage)) {
            codePages.push_back(codePage);
        }
    }
    return codePages;
}

class EveryScreenCodePage : public testing::TestWithParam<int> {};

// Every byte must map to something drawable: no C0 or C1 control and no UTF-16 surrogate. An
// unassigned byte shown as U+FFFD passes both checks.
TEST_P(EveryScreenCodePage, ShowsAPictureForEveryByte) {
    const auto screen = ScreenCharacters::of(GetParam());
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->codePage(), GetParam());
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
        const char32_t c = (*screen)[static_cast<unsigned char>(byte)];
        EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0))
            << "byte " << byte << " U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_FALSE(c >= 0xD800 && c < 0xE000) << "byte " << byte;
    }
    // decode must agree with indexing one byte at a time, so all 256 bytes in a row come back as
    // exactly 256 characters, in byte order.
    const std::u32string decoded = screen->decode(everyByte);
    ASSERT_EQ(decoded.size(), 256U);
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(decoded[static_cast<std::size_t>(byte)],
                  (*screen)[static_cast<unsigned char>(byte)]);
    }
}

// On every code page, 0x00 is a space, 0x01 to 0x1F take dosGlyph's pictures and 0x7F is the house
// U+2302, whatever the code page's own table says.
TEST_P(EveryScreenCodePage, KeepsTheRomPicturesOfTheControlBytes) {
    const auto screen = ScreenCharacters::of(GetParam());
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ((*screen)[0x00], U' ');
    for (int byte = 0x01; byte < 0x20; ++byte) {
        EXPECT_EQ((*screen)[static_cast<unsigned char>(byte)],
                  dosGlyph(static_cast<unsigned char>(byte)))
            << byte;
    }
    EXPECT_EQ((*screen)[0x7F], U'\u2302');
    // IBM's tables swap 0x1A, 0x1C and 0x7F round; the screen does not.
    EXPECT_EQ((*screen)[0x1A], U'\u2192');
    EXPECT_EQ((*screen)[0x1C], U'\u221F');
}

// The list is built once, when the suite is registered. Each instance is named after its number,
// for example CodePage437.
INSTANTIATE_TEST_SUITE_P(ScreenCharacters, EveryScreenCodePage,
                         testing::ValuesIn(screenCodePagesIcuHas()),
                         [](const auto& test) { return "CodePage" + std::to_string(test.param); });

// One expected mapping; the byte is an int here and is narrowed to unsigned char where it is used.
struct KnownCharacter {
    int codePage;
    int byte;
    char32_t character;
};

class KnownScreenCharacter : public testing::TestWithParam<KnownCharacter> {};

TEST_P(KnownScreenCharacter, IsTheCodePagesCharacter) {
    const KnownCharacter& c = GetParam();
    const auto screen = ScreenCharacters::of(c.codePage);
    ASSERT_TRUE(screen.has_value()) << c.codePage;
    // Both sides are cast to unsigned so that a failure prints code points as numbers rather than
    // as char32_t values.
    EXPECT_EQ(static_cast<unsigned>((*screen)[static_cast<unsigned char>(c.byte)]),
              static_cast<unsigned>(c.character));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, KnownScreenCharacter,
    testing::Values(
        // US: accented letters, shades, blocks and lines, and ß.
        KnownCharacter{437, 0x80, U'Ç'}, KnownCharacter{437, 0xB0, U'░'},
        KnownCharacter{437, 0xDB, U'█'}, KnownCharacter{437, 0xC4, U'─'},
        KnownCharacter{437, 0xE1, U'ß'}, KnownCharacter{437, 0x41, U'A'},
        // Arabic, Greek, Baltic.
        KnownCharacter{720, 0x9B, U'ؤ'}, KnownCharacter{720, 0xB0, U'░'},
        KnownCharacter{737, 0x80, U'Α'}, KnownCharacter{737, 0xE1, U'ά'},
        KnownCharacter{775, 0x80, U'Ć'}, KnownCharacter{775, 0xD5, U'š'},
        // ISO 8859-1, as the Amiga drew it too.
        KnownCharacter{819, 0xE9, U'é'}, KnownCharacter{819, 0xDF, U'ß'},
        KnownCharacter{819, 0xA4, U'¤'},
        // Western and Central European, Cyrillic, Turkish, Western with the euro.
        KnownCharacter{850, 0x9B, U'ø'}, KnownCharacter{850, 0xD5, U'ı'},
        KnownCharacter{852, 0x85, U'ů'}, KnownCharacter{852, 0x9D, U'Ł'},
        KnownCharacter{855, 0x80, U'ђ'}, KnownCharacter{855, 0xA0, U'а'},
        KnownCharacter{857, 0x98, U'İ'}, KnownCharacter{857, 0x9F, U'ş'},
        KnownCharacter{858, 0xD5, U'€'},
        // Portuguese, Icelandic, Hebrew, Canadian French, Arabic, Nordic, Russian, Greek.
        KnownCharacter{860, 0x84, U'ã'}, KnownCharacter{861, 0x8B, U'Ð'},
        KnownCharacter{862, 0x80, U'א'}, KnownCharacter{863, 0x84, U'Â'},
        KnownCharacter{864, 0xB0, U'٠'}, KnownCharacter{865, 0x9D, U'Ø'},
        KnownCharacter{866, 0x80, U'А'}, KnownCharacter{866, 0xE0, U'р'},
        KnownCharacter{866, 0xF0, U'Ё'}, KnownCharacter{869, 0xA4, U'Α'},
        // A byte a code page leaves unassigned, and ISO 8859-1's C1 controls, have no picture.
        KnownCharacter{720, 0x80, U'\uFFFD'}, KnownCharacter{869, 0x80, U'\uFFFD'},
        KnownCharacter{819, 0x80, U'\uFFFD'}, KnownCharacter{819, 0x9F, U'\uFFFD'}),
    [](const auto& test) {
        // The byte is written in decimal, so {437, 0x80} is named CodePage437_Byte128; each case
        // must have a different pair to keep the names unique.
        return "CodePage" + std::to_string(test.param.codePage) + "_Byte" +
               std::to_string(test.param.byte);
    });

// Each byte is decoded on its own into the same DecodedLine. The size check after each call means
// decode must replace the line's text rather than add to it.
TEST(ScreenCharactersTest, ShowsCodePage437AsTheTextViewDoes) {
    const auto screen = ScreenCharacters::of(kDosCodePage);
    ASSERT_TRUE(screen.has_value());
    const SingleByteDecoder text(kDosCodePage);
    DecodedLine line;
    for (int byte = 0; byte < 256; ++byte) {
        // The text view keeps NUL as it is and TAB as a tab; the screen draws pictures.
        if (byte == 0x00 || byte == '\t') {
            continue;
        }
        text.decode(std::string(1, static_cast<char>(byte)), line);
        ASSERT_EQ(line.text.size(), 1U);
        EXPECT_EQ(static_cast<unsigned>((*screen)[static_cast<unsigned char>(byte)]),
                  static_cast<unsigned>(line.text[0]))
            << byte;
    }
    // Unlike the text view, the screen draws TAB as the white circle U+25CB.
    EXPECT_EQ((*screen)['\t'], U'\u25CB');
}

TEST(ScreenCharactersTest, HasACodePageExactlyWhenIcuHasIt) {
    for (const int codePage : screenCodePages()) {
        EXPECT_EQ(ScreenCharacters::of(codePage).has_value(), icuHas(codePage)) << codePage;
    }
    // Code pages no text screen was loaded with have no screen characters.
    EXPECT_FALSE(ScreenCharacters::of(1251).has_value());
    // Code page 0 also yields no table.
    EXPECT_FALSE(ScreenCharacters::of(0).has_value());
}

} // namespace
} // namespace vellumo
