// The facts read in pieces are those of the whole document, for every kind of file.
#include "core/document/DocumentFacts.h"

#include "ReadingRuleCases.h"
#include "core/document/DocumentReader.h"
#include "support/SauceBytes.h"
#include "support/TempFolder.h"
#include "support/UnicodeBytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using namespace std::string_literals;

// The name becomes the test's name and must be unique. The file holds every byte written, trailer
// included.
struct FactsCase {
    std::string name;
    std::string file;
};

// Reads the same file twice, once whole with readDocument and once with readDocumentFacts, and
// compares every fact. ASSERT on the SAUCE presence stops the test before the title and comments
// are dereferenced when only one side has a record.
void expectSameFacts(const std::filesystem::path& path) {
    const Document document = readDocument(path);
    const DocumentFacts facts = readDocumentFacts(path);
    EXPECT_EQ(facts.fileSize, document.fileSize());
    EXPECT_EQ(facts.encoding, document.encoding());
    EXPECT_EQ(facts.byteOrderMark, document.hasByteOrderMark());
    EXPECT_EQ(facts.textEnd.reason, document.textEnd().reason);
    EXPECT_EQ(facts.textEnd.offset, document.textEnd().offset);
    ASSERT_EQ(facts.sauce.has_value(), document.sauce().has_value());
    if (facts.sauce) {
        EXPECT_EQ(facts.sauce->title, document.sauce()->title);
        EXPECT_EQ(facts.sauce->comments, document.sauce()->comments);
    }
}

// Each reading-rule case is used in four forms: as it is, with a trailer, as UTF-16 LE behind its
// mark, and as UTF-16 BE with a bare record. This checks encoding detection and where the text
// ends, with and without a SAUCE record.
std::vector<FactsCase> factsCases() {
    const std::string trailer = test::sauceTrailer({}, {"Any comments go here."}, true);
    const std::string record = test::sauceRecord({});
    // Past the reader's first piece, so that what ends the text comes in a later one.
    const std::string far(300000, 'a');
    std::vector<FactsCase> cases;
    for (const auto& rule : testing_cases::readingRuleCases()) {
        const std::string name = rule.name;
        cases.push_back({name, rule.bytes});
        cases.push_back({name + "AndTrailer", rule.bytes + trailer});
        cases.push_back({name + "AsUtf16Le", test::kUtf16LeMark + test::utf16Le(rule.bytes)});
        cases.push_back(
            {name + "AsUtf16BeAndRecord", test::kUtf16BeMark + test::utf16Be(rule.bytes) + record});
    }
    // These extra cases cover lone marks, odd trailing bytes, and zero bytes that are not zero
    // units. They also cover a NUL or zero unit past the first piece at an even and an odd offset,
    // and a tail that starts with "SAUCE00" but is no record.
    const std::vector<FactsCase> more = {
        {"Utf8", "Grüße\r\n╔═╗"},
        {"Utf8Mark", test::kUtf8Mark + "A\r\nB"},
        {"Utf8MarkAndNul", test::kUtf8Mark + "A\0B"s},
        {"Utf8MarkAlone", test::kUtf8Mark},
        {"Utf16MarkAlone", test::kUtf16LeMark},
        {"Utf16MarkAndZeroUnit", test::kUtf16LeMark + "\0\0A\0"s},
        {"Utf16OddLastByte", test::kUtf16LeMark + test::utf16Le("A\nB") + "x"},
        {"Utf16ZeroByteThatIsNoZeroUnit", test::kUtf16LeMark + test::utf16Le("A\nB") + "\0x\0\0"s},
        {"ArtBehindAUtf16Mark", "\xFF\xFE\xDB\xB2\r\n\xB0\0\xB1"s},
        {"DosArtThatIsUtf8", "\xC9\xB0\xC9\xB0\r\n"},
        {"NulFarIn", far + "\0b"s},
        {"NulFarInAndTrailer", far + "\0b"s + trailer},
        {"ZeroUnitFarIn", test::kUtf16BeMark + test::utf16Be(far) + "\0\0b"s},
        {"ZeroUnitFarInAtAnOddOffset", test::kUtf16BeMark + test::utf16Be(far) + "b\0\0b"s},
        {"LongTextAndTrailer", far + "é" + trailer},
        {"OnlyTheRecord", record},
        {"TailThatOnlyLooksLikeARecord", "art\r\nSAUCE00" + std::string(121, 'x')},
        {"Empty", ""},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

class FactsOfFiles : public testing::TestWithParam<FactsCase> {};

TEST_P(FactsOfFiles, AreThoseOfTheWholeDocument) {
    const test::TempFolder folder;
    expectSameFacts(folder.write("a.nfo", GetParam().file));
}

// googletest takes these names as test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(DocumentFacts, FactsOfFiles, testing::ValuesIn(factsCases()),
                         [](const auto& test) { return test.param.name; });

// A file that reports no size is read to its end all the same.
TEST(DocumentFacts, OfAFileThatReportsNoSize) {
    // /proc/version reports a size of 0 yet has content, so it checks that the facts do not trust
    // the stated size.
    if (!std::filesystem::exists("/proc/version")) {
        GTEST_SKIP() << "no /proc";
    }
    expectSameFacts("/proc/version");
}

// A missing path and a folder both throw OpenError, as readDocument does.
TEST(DocumentFacts, FailAsReadingDoes) {
    const test::TempFolder folder;
    EXPECT_THROW(readDocumentFacts(folder / "missing.nfo"), OpenError);
    EXPECT_THROW(readDocumentFacts(folder.path()), OpenError);
}

} // namespace
} // namespace vellumo
