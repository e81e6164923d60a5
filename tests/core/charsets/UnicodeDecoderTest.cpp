#include "core/charsets/UnicodeDecoder.h"

#include "core/document/Document.h"
#include "support/SauceBytes.h"
#include "support/UnicodeBytes.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unicode/utf8.h>
#include <vector>

namespace vellumo {
namespace {

using namespace std::string_literals;

std::string utf8Of(const std::u32string& text) {
    std::string out(text.size() * 4, '\0');
    std::size_t length = 0;
    for (const char32_t c : text) {
        U8_APPEND_UNSAFE(out.data(), length, static_cast<UChar32>(c));
    }
    out.resize(length);
    return out;
}

struct UnicodeCase {
    const char* name;
    TextEncoding form;
    std::string bytes;
    std::u32string text;
    std::vector<std::uint64_t> column;
};

class KnownUnicode : public testing::TestWithParam<UnicodeCase> {};

TEST_P(KnownUnicode, DecodesAsExpected) {
    const UnicodeCase& c = GetParam();
    const UnicodeDecoder decoder(c.form);
    DecodedLine line;
    decoder.decode(c.bytes, line);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.column, c.column);
    std::string utf8 = "kept:";
    decoder.appendUtf8(c.bytes, utf8);
    EXPECT_EQ(utf8, "kept:" + utf8Of(c.text));
    // Parts of any size give the same, characters cut between them included.
    for (const std::size_t partSize : {1, 2, 3}) {
        std::string parts;
        for (std::size_t at = 0; at < c.bytes.size(); at += partSize) {
            decoder.appendUtf8Part(std::string_view(c.bytes).substr(at, partSize),
                                   at + partSize < c.bytes.size(), parts);
        }
        EXPECT_EQ(parts, utf8Of(c.text)) << "parts of " << partSize;
    }
}

constexpr char32_t kBad = U'\uFFFD';
constexpr auto kUtf8 = TextEncoding::Utf8;
constexpr auto kLe = TextEncoding::Utf16Le;
constexpr auto kBe = TextEncoding::Utf16Be;

INSTANTIATE_TEST_SUITE_P(
    UnicodeDecoder, KnownUnicode,
    testing::Values(
        UnicodeCase{"Utf8Box", kUtf8, "╔═╗", U"╔═╗", {0, 1, 2, 3}},
        UnicodeCase{"Utf8WideTakesTwoCells", kUtf8, "漢A", U"漢A", {0, 2, 3}},
        UnicodeCase{"Utf8MarkTakesNoCell", kUtf8, "e\xCC\x81x", U"e\u0301x", {0, 1, 1, 2}},
        UnicodeCase{"Utf8Tab", kUtf8, "é\tx", U"é\tx", {0, 1, 8, 9}},
        UnicodeCase{"Utf8BeyondTheBmp", kUtf8, "\xF0\x9F\x98\x80", U"\U0001F600", {0, 2}},
        UnicodeCase{"Utf8Overlong",
                    kUtf8,
                    "\xC0\xAF"
                    "A",
                    {kBad, kBad, U'A'},
                    {0, 1, 2, 3}},
        UnicodeCase{"Utf8OverlongThree", kUtf8, "\xE0\x80\xAF", {kBad, kBad, kBad}, {0, 1, 2, 3}},
        UnicodeCase{"Utf8Surrogate", kUtf8, "\xED\xA0\x80", {kBad, kBad, kBad}, {0, 1, 2, 3}},
        UnicodeCase{"Utf8AboveTheLast",
                    kUtf8,
                    "\xF4\x90\x80\x80",
                    {kBad, kBad, kBad, kBad},
                    {0, 1, 2, 3, 4}},
        // One replacement for the maximal subpart, and the next character stays.
        UnicodeCase{"Utf8TruncatedBeforeAscii",
                    kUtf8,
                    "\xE2\x95"
                    "A",
                    {kBad, U'A'},
                    {0, 1, 2}},
        UnicodeCase{"Utf8TruncatedAtTheEnd", kUtf8, "A\xF0\x9F\x98", {U'A', kBad}, {0, 1, 2}},
        UnicodeCase{"Utf8StrayContinuation", kUtf8, "\x80\xBF", {kBad, kBad}, {0, 1, 2}},
        UnicodeCase{"Utf8TruncatedBeforeLead", kUtf8, "\xE2\xE2\x95\x94", {kBad, U'╔'}, {0, 1, 2}},
        UnicodeCase{"Utf8DosBytes", kUtf8, "\xC9\xCD\xDB", {kBad, kBad, kBad}, {0, 1, 2, 3}},
        UnicodeCase{"Utf16LeBox", kLe, test::utf16Le("╔═╗"), U"╔═╗", {0, 1, 2, 3}},
        UnicodeCase{"Utf16BeBox", kBe, test::utf16Be("╔═╗"), U"╔═╗", {0, 1, 2, 3}},
        UnicodeCase{"Utf16LePair",
                    kLe,
                    test::utf16Le("\xF0\x9F\x98\x80"
                                  "A"),
                    U"\U0001F600A",
                    {0, 2, 3}},
        UnicodeCase{"Utf16BeWide", kBe, test::utf16Be("漢\t"), U"漢\t", {0, 2, 8}},
        UnicodeCase{"Utf16LeLoneLead",
                    kLe,
                    "\x3D\xD8"
                    "A\0"s,
                    {kBad, U'A'},
                    {0, 1, 2}},
        UnicodeCase{"Utf16LeLoneTrail",
                    kLe,
                    "\x00\xDC"
                    "A\0"s,
                    {kBad, U'A'},
                    {0, 1, 2}},
        UnicodeCase{"Utf16BeLeadBeforeLead",
                    kBe,
                    "\xD8\x3D\xD8\x3D\xDE\x00"s,
                    U"\uFFFD\U0001F600",
                    {0, 1, 3}},
        UnicodeCase{"Utf16LeOddLastByte", kLe, "A\0x"s, {U'A', kBad}, {0, 1, 2}},
        UnicodeCase{"Utf16LeLeadThenOddByte", kLe, "\x3D\xD8x", {kBad, kBad}, {0, 1, 2}}),
    [](const auto& test) { return std::string(test.param.name); });

// Every form of output agrees, for random bytes that are mostly not well-formed.
TEST(UnicodeDecoder, EveryFormGivesTheSameText) {
    std::mt19937 random(14);
    const std::string alphabet = "A\t\xE2\x95\x94\xCC\x81\xF0\x9F\x98\x80\xD8\xDC\xC3\xA9\xFF";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string bytes;
    for (int i = 0; i < 3001; ++i) {
        bytes.push_back(alphabet[pick(random)]);
    }
    for (const TextEncoding form : {kUtf8, kLe, kBe}) {
        const UnicodeDecoder decoder(form);
        DecodedLine line;
        decoder.decode(bytes, line);
        EXPECT_EQ(line.byte.back(), bytes.size());
        std::u16string utf16;
        decoder.appendUtf16(bytes, utf16);
        std::string utf8;
        decoder.appendUtf8(bytes, utf8);
        EXPECT_EQ(utf8, utf8Of(line.text));
        EXPECT_EQ(utf16.size(), std::u32string_view(line.text).size() +
                                    static_cast<std::size_t>(
                                        std::count_if(line.text.begin(), line.text.end(),
                                                      [](char32_t c) { return c > 0xFFFF; })));
        for (const std::size_t partSize : {1, 2, 7}) {
            std::string parts;
            for (std::size_t at = 0; at < bytes.size(); at += partSize) {
                decoder.appendUtf8Part(bytes.substr(at, partSize), at + partSize < bytes.size(),
                                       parts);
            }
            EXPECT_EQ(parts, utf8) << "parts of " << partSize;
        }
    }
}

// Box art as it was drawn for DOS, and the same art written by a tool of today.
const std::string kDosArt = "\xC9\xCD\xCD\xCD\xBB\r\n"
                            "\xBA\xDB\xB2\xB1\xB0\xBA\tx\r\n"
                            "\xC8\xCD\xCD\xCD\xBC\r\n";

struct Cells {
    std::u32string text;
    std::vector<std::uint64_t> column;
    friend bool operator==(const Cells&, const Cells&) = default;
};

std::vector<Cells> cellsOf(const Document& document, const LineDecoder& decoder) {
    std::vector<Cells> cells;
    DecodedLine line;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        decoder.decode(document.line(i), line);
        cells.push_back({line.text, line.column});
    }
    return cells;
}

std::string withTrailer(const std::string& file, int kind) {
    switch (kind) {
    case 1:
        return file + test::sauceRecord({});
    case 2:
        return file + test::sauceTrailer({}, {}, true);
    case 3:
        return file + test::sauceTrailer({}, {"Any comments go here.", "And here."}, true);
    default:
        return file;
    }
}

// The same art in code page 437, UTF-8, UTF-8 with a mark and UTF-16 in both orders, with or
// without a SAUCE trailer of any kind, draws the same cells when each is shown as detection
// tells.
TEST(UnicodeDecoder, TheSameArtInEveryFormDrawsTheSameCells) {
    const auto dos = makeLineDecoder(kOemCharset);
    const std::vector<Cells> expected = cellsOf(Document::fromFile(kDosArt), *dos);
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(expected[0].text, U"╔═══╗");
    // Line by line: the DOS code page shows CR and LF as pictures.
    const Document dosLines = Document::fromFile(kDosArt);
    std::string utf8;
    for (std::size_t i = 0; i < dosLines.lineCount(); ++i) {
        dos->appendUtf8(dosLines.line(i), utf8);
        utf8 += "\r\n";
    }
    const std::vector<std::pair<const char*, std::string>> forms = {
        {"UTF-8", utf8},
        {"UTF-8 with a mark", test::kUtf8Mark + utf8},
        {"UTF-16LE", test::kUtf16LeMark + test::utf16Le(utf8)},
        {"UTF-16BE", test::kUtf16BeMark + test::utf16Be(utf8)},
    };
    for (int trailer = 0; trailer < 4; ++trailer) {
        SCOPED_TRACE(trailer);
        EXPECT_EQ(cellsOf(Document::fromFile(withTrailer(kDosArt, trailer)), *dos), expected);
        for (const auto& [name, file] : forms) {
            const Document document = Document::fromFile(withTrailer(file, trailer));
            EXPECT_TRUE(document.splitAsUnicode()) << name;
            const UnicodeDecoder decoder(document.unicodeForm());
            EXPECT_EQ(cellsOf(document, decoder), expected) << name;
        }
    }
}

} // namespace
} // namespace vellumo
