#include "core/document/TextEncoding.h"

#include "support/UnicodeBytes.h"

#include <gtest/gtest.h>
#include <string>

namespace vellumo {
namespace {

using namespace std::string_literals;

struct DetectionCase {
    const char* name;
    std::string text;
    TextEncoding expected;
};

// Box drawing in the DOS code page: ╔═╗ and a block, as art packs hold them.
const std::string kDosBox = "\xC9\xCD\xCD\xBB\r\n\xBA\xDB\xB0\xBA\r\n\xC8\xCD\xCD\xBC";
// The same box in UTF-8.
const std::string kUtf8Box = "╔══╗\r\n║█░║\r\n╚══╝";

std::string repeated(std::string_view text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

std::vector<DetectionCase> detectionCases() {
    return {
        {"Utf8Mark", test::kUtf8Mark + "plain", TextEncoding::Utf8},
        {"Utf8MarkAlone", test::kUtf8Mark, TextEncoding::Utf8},
        {"Utf8MarkBeforeBadBytes", test::kUtf8Mark + "\xC9\xCD", TextEncoding::Utf8},
        {"Utf16LeMark", test::kUtf16LeMark + test::utf16Le("A"), TextEncoding::Utf16Le},
        {"Utf16BeMark", test::kUtf16BeMark + test::utf16Be("A"), TextEncoding::Utf16Be},
        {"Utf16LeMarkAlone", test::kUtf16LeMark, TextEncoding::Utf16Le},
        {"WellFormedBoxes", kUtf8Box, TextEncoding::Utf8},
        {"TwoByteLetter", "caf\xC3\xA9", TextEncoding::Utf8},
        {"FourByteCharacter", "\xF0\x9F\x98\x80", TextEncoding::Utf8},
        // Well-formed, though no text holds it: in a text that is plainly German, it passes.
        {"LargestCodePoint", "Grüße aus Köln, schöne Grüße \xF4\x8F\xBF\xBF", TextEncoding::Utf8},
        {"OverlongTwoBytes", "caf\xC3\xA9 \xC0\xAF", TextEncoding::CodePage},
        {"OverlongThreeBytes", "caf\xC3\xA9 \xE0\x80\xAF", TextEncoding::CodePage},
        {"Surrogate", "caf\xC3\xA9 \xED\xA0\x80", TextEncoding::CodePage},
        {"AboveLargestCodePoint", "caf\xC3\xA9 \xF4\x90\x80\x80", TextEncoding::CodePage},
        {"TruncatedAtTheEnd", "caf\xC3\xA9 \xE2\x95", TextEncoding::CodePage},
        {"StrayContinuation", "caf\xC3\xA9 \x80", TextEncoding::CodePage},
        {"TruncatedBeforeAscii", "caf\xC3\xA9 \xE2\x95x", TextEncoding::CodePage},
        {"AsciiOnly", "Plain text\r\nof a release\r\n", TextEncoding::CodePage},
        {"Empty", "", TextEncoding::CodePage},
        {"DosBoxArt", kDosBox, TextEncoding::CodePage},
        {"DosBlocks", "\xDB\xDB\xB2\xB1\xB0\xDC\xDF", TextEncoding::CodePage},
        // Two DOS bytes that happen to form one UTF-8 character, then more art that does not.
        {"DosBytesThatLookLikeUtf8ForAWhile", "\xC3\xA9\xC9\xCD\xBB", TextEncoding::CodePage},
        // The text ends at the first NUL: what follows it is not looked at.
        {"BadBytesAfterNul", "caf\xC3\xA9\0\xC9\xCD"s, TextEncoding::Utf8},
        {"MultiByteOnlyAfterNul", "plain\0caf\xC3\xA9"s, TextEncoding::CodePage},
        {"TruncatedBeforeNul", "caf\xC3\xA9\xE2\0"s, TextEncoding::CodePage},
        // DOS art whose high bytes happen to be well-formed UTF-8 stays DOS art.
        {"DosCornersAndShades", "\xC9\xB0\xC9\xB0", TextEncoding::CodePage},
        {"DosLinesAndShadesBetweenBlanks", "  \xC4\xB0  \xC4\xB1 ", TextEncoding::CodePage},
        {"DosBlocksAndShades", "\xDB\xB2\xDB\xB2\r\n\xDC\xB1", TextEncoding::CodePage},
        {"DosLineAndCorner", "\xC4\xBF", TextEncoding::CodePage},
        {"DosTeeAndCorner", "\xC2\xBB\r\n", TextEncoding::CodePage},
        {"DosFrame", "\xD5\xB8\r\n\xD4\xBE", TextEncoding::CodePage},
        {"DosFrameWithTitle", "\xC9\xBA Title \xC8\xBC", TextEncoding::CodePage},
        // ...and so does art that begins with the bytes of a UTF-16 mark.
        {"Utf16LeMarkBeforeArt", "\xFF\xFE\xDB\xDB\xB2\xB1\xB0\r\n\xC9\xCD\xBB",
         TextEncoding::CodePage},
        {"Utf16BeMarkBeforeArt", "\xFE\xFF  \xB0\xB1\xB2\xDB\r\n", TextEncoding::CodePage},
        {"Utf16LeMarkBeforeShades", "\xFF\xFE\xB0\xB1\xB2\xB0\xB1\xB2 \xB0 \r\n\xB0\xB1",
         TextEncoding::CodePage},
        {"Utf16LeMarkBeforeBlanks", "\xFF\xFE        \r\n", TextEncoding::CodePage},
        {"Utf16BeMarkBeforeABar", "\xFE\xFF|\r\n", TextEncoding::CodePage},
        {"Utf16LeMarkBeforeShadesAndLetters",
         "\xFF\xFE\xB0\xB1\xB2\xB0"
         "ab",
         TextEncoding::CodePage},
        {"Utf16LeMarkBeforeOneBlock", "\xFF\xFE\xDB\xB2", TextEncoding::CodePage},
        {"Utf16LeMarkBeforeAnOddByte", "\xFF\xFE\xB1\xB0\xB2\xB0\xB2", TextEncoding::CodePage},
        // Notes people write stay Unicode, in any script.
        {"German", "Grüße aus Köln", TextEncoding::Utf8},
        {"French", "Déjà vu", TextEncoding::Utf8},
        {"TurkishDottedCapitalI", "İstanbul", TextEncoding::Utf8},
        {"Russian", "Привет, мир", TextEncoding::Utf8},
        {"Greek", "Καλημέρα", TextEncoding::Utf8},
        {"Hebrew", "שלום", TextEncoding::Utf8},
        {"Arabic", "مرحبا", TextEncoding::Utf8},
        {"Japanese", "こんにちは", TextEncoding::Utf8},
        {"Chinese", "你好", TextEncoding::Utf8},
        {"Korean", "안녕", TextEncoding::Utf8},
        {"CurlyApostrophe", "It\xE2\x80\x99s", TextEncoding::Utf8},
        {"CopyrightSignInWords", "\xC2\xA9 1996 Société Générale", TextEncoding::Utf8},
        // A sign of two bytes alone proves nothing: © is also ┬⌐ of DOS art.
        {"CopyrightSignAlone", "\xC2\xA9 1996 The Group", TextEncoding::CodePage},
        {"Utf16LeRussian", test::kUtf16LeMark + test::utf16Le("Привет\r\nмир"),
         TextEncoding::Utf16Le},
        {"Utf16BeChineseWithoutAscii", test::kUtf16BeMark + test::utf16Be("你好，世界。"),
         TextEncoding::Utf16Be},
        {"Utf16LeLongChineseParagraph",
         test::kUtf16LeMark + test::utf16Le(repeated("中文", 1000) + "\r\n"),
         TextEncoding::Utf16Le},
        {"Utf16LeThaiWithoutAscii", test::kUtf16LeMark + test::utf16Le("ขอบคุณครับ"),
         TextEncoding::Utf16Le},
        {"Utf16BeKoreanWithoutAscii", test::kUtf16BeMark + test::utf16Be("감사합니다"),
         TextEncoding::Utf16Be},
        {"Utf16LeJapaneseWithoutAscii", test::kUtf16LeMark + test::utf16Le("東京へ行きます。"),
         TextEncoding::Utf16Le},
        {"Utf16BeBoxDrawingWithoutAscii", test::kUtf16BeMark + test::utf16Be("╔══╗"),
         TextEncoding::Utf16Be},
        {"Utf16LeEmoji", test::kUtf16LeMark + test::utf16Le("Hi \xF0\x9F\x98\x80"),
         TextEncoding::Utf16Le},
        {"LongAsciiThenOneLetter", std::string(100000, 'a') + "\xC3\xA9", TextEncoding::Utf8},
        {"LongAsciiThenBadByte", std::string(100000, 'a') + "\xC3\xA9\xFF", TextEncoding::CodePage},
    };
}

class Detection : public testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, TellsTheEncoding) {
    EXPECT_EQ(detectTextEncoding(GetParam().text), GetParam().expected);
}

// In pieces of any size, characters cut between pieces included, the verdict is the same.
TEST_P(Detection, TellsTheSameInPieces) {
    const std::string& text = GetParam().text;
    for (const std::size_t pieceSize : {1, 2, 3, 5, 4096}) {
        TextEncodingDetector detector;
        for (std::size_t at = 0; at < text.size(); at += pieceSize) {
            if (!detector.feed(std::string_view(text).substr(at, pieceSize))) {
                break;
            }
        }
        EXPECT_EQ(detector.result(), GetParam().expected) << "pieces of " << pieceSize;
    }
}

INSTANTIATE_TEST_SUITE_P(TextEncoding, Detection, testing::ValuesIn(detectionCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Every pair of DOS bytes that is one character of UTF-8 (a box or block piece, then a shade,
// box piece or accented letter), alone or twice, between blanks or bars, is art.
TEST(TextEncodingDetection, EveryDosPairThatIsUtf8StaysACodePage) {
    for (int lead = 0xC2; lead <= 0xDF; ++lead) {
        for (int trail = 0x80; trail <= 0xBF; ++trail) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            for (const std::string& text :
                 {" " + pair + " ", "|" + pair + pair + "|\r\n", pair + "\r\n" + pair}) {
                EXPECT_EQ(detectTextEncoding(text), TextEncoding::CodePage)
                    << std::hex << lead << " " << trail;
            }
        }
    }
}

// Detection judges by the first characters beyond ASCII; the rest only has to be well-formed.
TEST(TextEncodingDetection, JudgesALongTextByItsBeginning) {
    const std::string words = repeated("Grüße aus Köln ", 20000);
    const std::string rareLetters = repeated(" \xC9\xB0 ", 40000); // ɰ, what ╔░ makes
    EXPECT_EQ(detectTextEncoding(words + rareLetters), TextEncoding::Utf8);
    EXPECT_EQ(detectTextEncoding(rareLetters + words), TextEncoding::CodePage);
    EXPECT_EQ(detectTextEncoding(words + rareLetters + "\xC9"), TextEncoding::CodePage);
}

// A reader that stops early cannot tell whether a character cut at its end goes on.
TEST(TextEncodingDetector, TakesACharacterCutByTheReadersLimitAsWellFormed) {
    TextEncodingDetector detector;
    detector.feed("caf\xC3\xA9 \xE2\x95");
    EXPECT_EQ(detector.result(false), TextEncoding::Utf8);
    EXPECT_EQ(detector.result(true), TextEncoding::CodePage);
}

TEST(TextEncoding, ByteOrderMarkLengths) {
    EXPECT_EQ(byteOrderMarkLength(test::kUtf8Mark + "A", TextEncoding::Utf8), 3u);
    EXPECT_EQ(byteOrderMarkLength("A", TextEncoding::Utf8), 0u);
    EXPECT_EQ(byteOrderMarkLength(test::kUtf16LeMark, TextEncoding::Utf16Le), 2u);
    EXPECT_EQ(byteOrderMarkLength(test::kUtf16LeMark, TextEncoding::Utf16Be), 0u);
    EXPECT_EQ(byteOrderMarkLength(test::kUtf16BeMark, TextEncoding::Utf16Be), 2u);
    EXPECT_EQ(byteOrderMarkLength(test::kUtf8Mark, TextEncoding::CodePage), 0u);
}

} // namespace
} // namespace vellumo
