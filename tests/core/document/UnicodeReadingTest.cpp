// The readers that pass text on in pieces (lines in parts, bounded excerpts) read Unicode and
// SAUCE-tagged files as a whole Document does.
#include "core/document/ArtExcerpt.h"
#include "core/document/DocumentReader.h"
#include "support/DocumentLines.h"
#include "support/SauceBytes.h"
#include "support/TempFolder.h"
#include "support/UnicodeBytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using namespace std::string_literals;
using test::linesOf;
using test::TempFolder;

// Art with box drawing, blocks, a wide character and a letter outside the BMP.
const std::string kArt = "╔══╗ 漢\r\n║█░║ \xF0\x9F\x98\x80\n╚══╝";
const std::vector<std::string> kArtLines = {"╔══╗ 漢", "║█░║ \xF0\x9F\x98\x80", "╚══╝"};

// A UTF-16 mark, "A", a lead surrogate without its trail, "B", a break and an odd last byte.
const std::string kLoneSurrogate = test::kUtf16LeMark + "A\0\x00\xD8"
                                                        "B\0\n\0x"s;

struct FormCase {
    const char* name;
    std::string file;
    bool unicode;
    // The lines as the readers hand them over: UTF-8 for Unicode, else the file's bytes.
    std::vector<std::string> lines;
};

std::vector<FormCase> formCases() {
    const std::string trailer = test::sauceTrailer({}, {"Any comments go here."}, true);
    const std::string record = test::sauceRecord({});
    return {
        {"CodePage", "\xC9\xCD\xBB\r\n\xC8\xCD\xBC", false, {"\xC9\xCD\xBB", "\xC8\xCD\xBC"}},
        {"CodePageAndTrailer",
         "\xC9\xCD\xBB\r\n\xC8\xCD\xBC" + trailer,
         false,
         {"\xC9\xCD\xBB", "\xC8\xCD\xBC"}},
        {"CodePageAndRecord", "\xC9\xCD\xBB\r\n" + record, false, {"\xC9\xCD\xBB"}},
        {"Utf8", kArt, true, kArtLines},
        {"Utf8AndTrailer", kArt + trailer, true, kArtLines},
        {"Utf8Mark", test::kUtf8Mark + kArt, true, kArtLines},
        {"Utf8MarkAndTrailer", test::kUtf8Mark + kArt + trailer, true, kArtLines},
        {"Utf16Le", test::kUtf16LeMark + test::utf16Le(kArt), true, kArtLines},
        {"Utf16Be", test::kUtf16BeMark + test::utf16Be(kArt), true, kArtLines},
        {"Utf16LeAndTrailer", test::kUtf16LeMark + test::utf16Le(kArt) + trailer, true, kArtLines},
        {"Utf16BeAndRecord", test::kUtf16BeMark + test::utf16Be(kArt) + record, true, kArtLines},
        {"Utf16EndsAtZeroUnit",
         test::kUtf16LeMark + test::utf16Le("A\nB") + "\0\0C\0"s,
         true,
         {"A", "B"}},
        // A surrogate without its partner is not UTF-16 as any program writes it: the mark was
        // a code page's bytes, and the text ends at the first NUL.
        {"Utf16LoneSurrogateAndOddByte",
         kLoneSurrogate,
         false,
         {"\xFF\xFE"
          "A"}},
    };
}

class TextForms : public testing::TestWithParam<FormCase> {};

TEST_P(TextForms, ExcerptReadsAsDetected) {
    const TempFolder folder;
    const ArtExcerpt excerpt = readArtExcerpt(folder.write("a.nfo", GetParam().file), {});
    EXPECT_EQ(excerpt.unicode, GetParam().unicode);
    EXPECT_EQ(linesOf(excerpt.document), GetParam().lines);
    EXPECT_FALSE(excerpt.moreText);
}

TEST_P(TextForms, LinePartsReadAsDetected) {
    const TempFolder folder;
    const auto path = folder.write("a.nfo", GetParam().file);
    std::optional<bool> unicode;
    std::vector<std::string> lines;
    std::string line;
    readDocumentLineParts(
        path, TextReading::Detect, [&](bool isUnicode) { unicode = isUnicode; },
        [&](std::string_view part, bool lineEnds) {
            EXPECT_TRUE(unicode.has_value()) << "the form is told before the first part";
            line.append(part);
            if (lineEnds) {
                lines.push_back(line);
                line.clear();
            }
            return true;
        });
    EXPECT_EQ(unicode, GetParam().unicode);
    EXPECT_EQ(lines, GetParam().lines);
}

// The whole document has the same lines: raw bytes of the file, which a decoder of its form
// shows as the same characters.
TEST_P(TextForms, DocumentLeavesOutTheTrailer) {
    const TempFolder folder;
    const Document document = readDocument(folder.write("a.nfo", GetParam().file));
    EXPECT_EQ(document.splitAsUnicode(), GetParam().unicode);
    EXPECT_EQ(document.lineCount(), GetParam().lines.size());
}

INSTANTIATE_TEST_SUITE_P(UnicodeReading, TextForms, testing::ValuesIn(formCases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(UnicodeReading, ACodePageIsReadAsBytesWhateverTheFile) {
    const TempFolder folder;
    const auto path = folder.write("a.nfo", test::kUtf16LeMark + test::utf16Le("AB\r\nC"));
    const ArtExcerpt excerpt = readArtExcerpt(path, {}, TextReading::CodePage);
    EXPECT_FALSE(excerpt.unicode);
    EXPECT_EQ(linesOf(excerpt.document), (std::vector<std::string>{"\xFF\xFE"
                                                                   "A"}));
}

TEST(UnicodeReading, UnicodeWhenAskedIsUtf8WithoutAMark) {
    const TempFolder folder;
    const auto path = folder.write("a.nfo", "\xC9\xCD\xBB\r\nA");
    const ArtExcerpt excerpt = readArtExcerpt(path, {}, TextReading::Unicode);
    EXPECT_TRUE(excerpt.unicode);
    EXPECT_EQ(linesOf(excerpt.document), (std::vector<std::string>{"\xC9\xCD\xBB", "A"}));
    const auto utf16 = folder.write("b.nfo", test::kUtf16BeMark + test::utf16Be("é"));
    EXPECT_EQ(linesOf(readArtExcerpt(utf16, {}, TextReading::Unicode).document),
              (std::vector<std::string>{"é"}));
}

// Asked for Unicode, a reader takes the form the mark names whatever follows it, and shows what
// breaks that form as replacement characters.
TEST(UnicodeReading, UnicodeWhenAskedShowsALoneSurrogateAndAnOddByteAsReplacements) {
    const TempFolder folder;
    const auto path = folder.write("a.nfo", kLoneSurrogate);
    const ArtExcerpt excerpt = readArtExcerpt(path, {}, TextReading::Unicode);
    EXPECT_TRUE(excerpt.unicode);
    const std::vector<std::string> lines = {"A\xEF\xBF\xBD"
                                            "B",
                                            "\xEF\xBF\xBD"};
    EXPECT_EQ(linesOf(excerpt.document), lines);
    std::vector<std::string> parts;
    std::string line;
    readDocumentLineParts(path, TextReading::Unicode, {}, [&](std::string_view part, bool ends) {
        line.append(part);
        if (ends) {
            parts.push_back(line);
            line.clear();
        }
        return true;
    });
    EXPECT_EQ(parts, lines);
}

// A character whose units the reader's pieces cut in two comes out whole.
TEST(UnicodeReading, CharactersAcrossPiecesComeOutWhole) {
    const TempFolder folder;
    for (const std::size_t before : {std::size_t{65533}, std::size_t{65534}, std::size_t{131069}}) {
        const std::string text = std::string(before / 2, 'a') + "\xF0\x9F\x98\x80" + "b";
        const auto path = folder.write("a.nfo", test::kUtf16LeMark + test::utf16Le(text));
        EXPECT_EQ(linesOf(readArtExcerpt(path, {}).document), std::vector<std::string>{text});
        std::string joined;
        readDocumentLineParts(path, TextReading::Detect, {}, [&](std::string_view part, bool) {
            joined.append(part);
            return true;
        });
        EXPECT_EQ(joined, text);
    }
}

// A picture reads only so far, and detection judges what it has read.
TEST(UnicodeReading, ExcerptDetectsWithinItsReadingLimit) {
    const TempFolder folder;
    const auto path = folder.write("a.nfo", "Café\n" + std::string(200000, 'a') + "\xFF");
    ExcerptLimits limits;
    limits.maxReadBytes = 1000;
    EXPECT_TRUE(readArtExcerpt(path, limits).unicode);
    EXPECT_FALSE(readArtExcerpt(path, {}).unicode);
}

} // namespace
} // namespace vellumo
