/*
 * Runs Document::fromBytes over the shared reading-rule cases and compares the lines it yields. It
 * then checks three more things: a document's memory stays near its text size plus one offset per
 * line, a NUL lets the bytes after it go, and a default document has no lines.
 */
#include "core/document/Document.h"

#include "ReadingRuleCases.h"
#include "support/DocumentLines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using test::linesOf;
using testing_cases::LineCase;

class ReadingRule : public testing::TestWithParam<LineCase> {};

TEST_P(ReadingRule, SplitsBytesIntoLines) {
    const LineCase& c = GetParam();
    const Document document = Document::fromBytes(c.bytes);
    EXPECT_EQ(linesOf(document), c.lines);
    // Texts with no lines, such as EmptyText or LeadingNul, must report empty.
    EXPECT_EQ(document.empty(), c.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Document, ReadingRule,
                         testing::ValuesIn(testing_cases::readingRuleCases()),
                         [](const testing::TestParamInfo<LineCase>& test) {
                             return test.param.name;
                         });

TEST(DocumentMemory, CostsItsSizePlusAnOffsetPerLine) {
    std::string bytes;
    const std::string line(78, '\xDB');
    constexpr std::size_t kLines = 20000;
    for (std::size_t i = 0; i < kLines; ++i) {
        bytes += line + "\r\n";
    }
    const std::size_t size = bytes.size();
    const Document document = Document::fromBytes(std::move(bytes));
    ASSERT_EQ(document.lineCount(), kLines);
    EXPECT_EQ(document.line(kLines - 1), line);
    EXPECT_GE(document.memoryUsage(), size);
    // With 20000 lines of 80 bytes and an 8-byte size_t, this allows 200064 bytes over the 1600000
    // of text: one offset per line plus a quarter, plus 64.
    EXPECT_LE(document.memoryUsage(), size + kLines * sizeof(std::size_t) * 5 / 4 + 64);
}

TEST(DocumentMemory, NulNearTheStartReleasesTheRest) {
    std::string bytes = "A\r\nB";
    bytes.push_back('\0');
    bytes.append(1 << 20, 'x');
    const Document document = Document::fromBytes(std::move(bytes));
    // The NUL ends the text after "B", so only "A" and "B" are lines, and the megabyte that
    // follows must not be kept.
    EXPECT_EQ(document.lineCount(), 2u);
    EXPECT_LT(document.memoryUsage(), 4096u);
}

TEST(DocumentMemory, DefaultDocumentIsEmpty) {
    const Document document;
    EXPECT_TRUE(document.empty());
    EXPECT_EQ(document.lineCount(), 0u);
}

} // namespace
} // namespace vellumo
