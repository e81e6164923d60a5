#include "ReadingRuleCases.h"
#include "core/document/Document.h"
#include "core/document/DocumentReader.h"
#include "support/DocumentLines.h"
#include "support/SauceBytes.h"
#include "support/TempFolder.h"
#include "support/UnicodeBytes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vellumo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::linesOf;
using test::TempFolder;

// `count` numbered lines, each ended by `brk`.
std::string numberedLines(std::size_t count, const std::string& brk) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "line " + std::to_string(i) + brk;
    }
    return text;
}

struct FileCase {
    const char* name;
    std::string bytes;
};

// Files whose lines a mapped document must find exactly as a document read whole does: every
// reading-rule case in a code page and in both UTF-16 orders, with and without a trailer, and
// texts that cross the index's checkpoints and the pieces it looks at.
std::vector<FileCase> fileCases() {
    std::vector<FileCase> cases;
    for (const testing_cases::LineCase& rule : testing_cases::readingRuleCases()) {
        const std::string name = rule.name;
        cases.push_back({rule.name, rule.bytes});
        static std::vector<std::string> names;
        names.push_back(name + "Utf16Le");
        cases.push_back(
            {names.back().c_str(), test::kUtf16LeMark + test::utf16Bytes(rule.bytes, false)});
        names.push_back(name + "Utf16Be");
        cases.push_back(
            {names.back().c_str(), test::kUtf16BeMark + test::utf16Bytes(rule.bytes, true)});
        names.push_back(name + "WithTrailer");
        cases.push_back({names.back().c_str(),
                         rule.bytes + test::sauceTrailer({}, {"Any comments go here."}, true)});
    }
    const std::size_t piece = std::size_t{1} << 20;
    cases.push_back({"Utf8Mark", test::kUtf8Mark + "A\r\nB\n\xC3\xA9"});
    cases.push_back({"ExactlyOneCheckpoint", numberedLines(256, "\r\n")});
    cases.push_back({"OneLinePastACheckpoint", numberedLines(257, "\n")});
    cases.push_back({"ManyCheckpoints", numberedLines(3000, "\r")});
    cases.push_back({"ManyCheckpointsUtf16",
                     test::kUtf16LeMark + test::utf16Bytes(numberedLines(3000, "\r\n"), false)});
    cases.push_back({"HugeLine", "A\n" + std::string(3 * piece, '\xB1') + "\nB"});
    cases.push_back({"HugeLinesInARow", std::string(piece, 'a') + "\r\n" +
                                            std::string(piece + 1, 'b') + "\r" +
                                            std::string(piece + 2, 'c')});
    cases.push_back(
        {"HugeLineUtf16",
         test::kUtf16BeMark + test::utf16Bytes(std::string(piece, 'x') + "\r\nA", true)});
    cases.push_back({"CrLfAcrossPieces", std::string(piece - 1, 'x') + "\r\nB\r\n"});
    cases.push_back({"NulPastTheFirstPiece", std::string(piece + 10, 'x') + "\nA\0B\n"s});
    cases.push_back({"EmptyLinesOnly", std::string(2000, '\n')});
    std::string mixed;
    for (unsigned i = 0; mixed.size() < 20000; ++i) {
        // Breaks of every kind, close together and at every place in sixteen bytes.
        static const char* const kPieces[] = {"\r", "\n", "\r\n", "\n\r", "a", "bc", "\r\r\n"};
        mixed += kPieces[(i * 7 + i / 5) % 7];
    }
    cases.push_back({"BreaksOfEveryKindCloseTogether", mixed});
    cases.push_back({"Utf16OddLastByte", test::kUtf16LeMark + test::utf16Le("A\r\nB") + "C"});
    cases.push_back({"Utf16NulEndsTheText", test::kUtf16BeMark + test::utf16Bytes("A\nB", true) +
                                                "\0\0"s + test::utf16Bytes("C\n", true)});
    return cases;
}

void expectSameDocument(Document& mapped, const Document& whole) {
    EXPECT_EQ(mapped.encoding(), whole.encoding());
    EXPECT_EQ(mapped.unicodeForm(), whole.unicodeForm());
    EXPECT_EQ(mapped.splitAsUnicode(), whole.splitAsUnicode());
    EXPECT_EQ(mapped.hasByteOrderMark(), whole.hasByteOrderMark());
    EXPECT_EQ(mapped.sauce().has_value(), whole.sauce().has_value());
    EXPECT_EQ(mapped.fileSize(), whole.fileSize());
    EXPECT_EQ(linesOf(mapped), linesOf(whole));
    EXPECT_EQ(mapped.textEnd(), whole.textEnd());
}

class MappedLinesOfFiles : public testing::TestWithParam<FileCase> {};

// Held halfway, the lines known are whole lines of the file; let go, the document has every
// line of the file, split both ways, as the document read whole has.
TEST_P(MappedLinesOfFiles, MatchTheWholeFilesLines) {
    const TempFolder folder;
    const std::string& bytes = GetParam().bytes;
    const fs::path path = folder.write("case.nfo", bytes);
    auto pacer = std::make_shared<IndexPacer>();
    pacer->holdAt(bytes.size() / 2);
    Document mapped = openDocument(path, {0, pacer});
    Document whole = Document::fromFile(bytes);

    // An empty file has nothing to index.
    if (mapped.indexing()) {
        pacer->waitUntilHeld();
    }
    mapped.catchUpWithIndex();
    const std::vector<std::string> all = linesOf(whole);
    const std::vector<std::string> known = linesOf(mapped);
    ASSERT_LE(known.size(), all.size());
    EXPECT_EQ(known, std::vector<std::string>(all.begin(), all.begin() + known.size()));

    pacer->release();
    mapped.waitUntilIndexed();
    EXPECT_FALSE(mapped.indexing());
    expectSameDocument(mapped, whole);

    for (const bool asUnicode : {!whole.splitAsUnicode(), whole.splitAsUnicode()}) {
        whole.splitLines(asUnicode);
        mapped.splitLines(asUnicode);
        mapped.waitUntilIndexed();
        expectSameDocument(mapped, whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Document, MappedLinesOfFiles, testing::ValuesIn(fileCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// A file of a few MiB is indexed before it is handed over, as when it was read whole.
TEST(MappedDocument, SmallFileIsIndexedAtOnce) {
    const TempFolder folder;
    const std::string bytes = numberedLines(10000, "\r\n");
    const Document mapped = openDocument(folder.write("small.nfo", bytes));
    EXPECT_FALSE(mapped.indexing());
    EXPECT_EQ(linesOf(mapped), linesOf(Document::fromFile(bytes)));
}

// Lines become known only when taken, and only as far as the indexer has looked; the end of a
// text is told once it has been reached.
TEST(MappedDocument, PacerHoldsTheIndexWhereATestWants) {
    const TempFolder folder;
    const std::string bytes = numberedLines(1000, "\n") + "last";
    const fs::path path = folder.write("paced.nfo", bytes);
    auto pacer = std::make_shared<IndexPacer>();
    const std::size_t hold = bytes.find("line 600\n");
    pacer->holdAt(hold);
    Document document = openDocument(path, {0, pacer});
    pacer->waitUntilHeld();
    EXPECT_TRUE(document.indexing());
    document.catchUpWithIndex();
    EXPECT_EQ(document.lineCount(), 600u);
    EXPECT_EQ(document.line(599), "line 599");
    EXPECT_EQ(document.textEnd().offset, bytes.size());

    // Moved while the indexer waits: it holds the file, never the document.
    Document moved = std::move(document);
    pacer->release();
    moved.waitUntilIndexed();
    EXPECT_FALSE(moved.indexing());
    EXPECT_EQ(moved.lineCount(), 1001u);
    EXPECT_EQ(moved.line(1000), "last");
    EXPECT_FALSE(moved.catchUpWithIndex());
}

// A document given up while its indexer is held stops it: nothing waits for the hold.
TEST(MappedDocument, DroppedWhileHeldStopsTheIndexer) {
    const TempFolder folder;
    const fs::path path = folder.write("dropped.nfo", numberedLines(1000, "\n"));
    auto pacer = std::make_shared<IndexPacer>();
    pacer->holdAt(100);
    {
        Document document = openDocument(path, {0, pacer});
        pacer->waitUntilHeld();
        document.splitLines(true);
        pacer->waitUntilHeld();
    }
    SUCCEED();
}

// The index keeps a checkpoint every few hundred lines and the lines of the blocks last asked
// about: its memory does not follow the file's size.
TEST(MappedDocument, IndexMemoryStaysSmall) {
    const TempFolder folder;
    const std::string bytes(std::size_t{3} << 20, '\n');
    Document document = openDocument(folder.write("breaks.nfo", bytes), {0, nullptr});
    document.waitUntilIndexed();
    ASSERT_EQ(document.lineCount(), bytes.size());
    EXPECT_EQ(document.line(bytes.size() - 1), "");
    EXPECT_EQ(document.line(12345), "");
    EXPECT_LE(document.memoryUsage(), bytes.size() / 256 * 16 + 64 * 1024);
}

// Another program cuts the file short while it is shown: reading lines past its new end never
// ends the program, the document says it shrank, and read again it has what remains.
TEST(MappedDocument, FileCutShortWhileMapped) {
    const TempFolder folder;
    const std::string bytes = numberedLines(20000, "\r\n");
    const fs::path path = folder.write("cut.nfo", bytes);
    Document document = openDocument(path);
    ASSERT_EQ(document.lineCount(), 20000u);
    EXPECT_EQ(document.line(19999), "line 19999");
    EXPECT_FALSE(document.shrunk());

    const std::size_t kept = 10000;
    fs::resize_file(path, kept);
    std::size_t readable = 0;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        readable += document.line(i).size();
    }
    EXPECT_GT(readable, 0u);
    EXPECT_TRUE(document.shrunk());

    document.readWhatRemains();
    document.waitUntilIndexed();
    EXPECT_FALSE(document.shrunk());
    EXPECT_EQ(linesOf(document), linesOf(Document::fromFile(bytes.substr(0, kept))));
    EXPECT_EQ(document.textEnd().offset, kept);
}

// The same while the indexer is still at work: it reads zeros where the file was, and the text
// ends there.
TEST(MappedDocument, FileCutShortWhileIndexing) {
    const TempFolder folder;
    const std::string bytes = numberedLines(400000, "\n");
    const fs::path path = folder.write("cut.nfo", bytes);
    auto pacer = std::make_shared<IndexPacer>();
    pacer->holdAt(bytes.size() / 2);
    Document document = openDocument(path, {0, pacer});
    pacer->waitUntilHeld();
    fs::resize_file(path, 100000);
    pacer->release();
    document.waitUntilIndexed();
    EXPECT_TRUE(document.shrunk());
    EXPECT_EQ(document.textEnd().reason, TextEnd::Reason::Nul);
    document.readWhatRemains();
    document.waitUntilIndexed();
    EXPECT_EQ(linesOf(document), linesOf(Document::fromFile(bytes.substr(0, 100000))));
}

// Beyond its first MiBs, the encoding is told from them alone, so that a huge file is not read
// before it is shown.
TEST(MappedDocument, EncodingIsToldFromTheFirstBytesOfAHugeFile) {
    const TempFolder folder;
    const auto sample = static_cast<std::size_t>(Document::kEncodingSampleBytes);
    const std::string utf8Start = "caf\xC3\xA9 na\xC3\xAFve r\xC3\xA9sum\xC3\xA9\n";
    const std::string late = "\xB0\xB1\xB2\n";
    std::string bytes;
    while (bytes.size() + utf8Start.size() + late.size() <= sample) {
        bytes += utf8Start;
    }
    // Up to the bound, the whole text tells, as for a file read whole.
    const Document shortFile = openDocument(folder.write("short.nfo", bytes + late));
    EXPECT_EQ(shortFile.encoding(), TextEncoding::CodePage);
    EXPECT_EQ(shortFile.encoding(), Document::fromFile(bytes + late).encoding());
    const Document huge =
        openDocument(folder.write("huge.nfo", bytes + std::string(sample, 'x') + late));
    EXPECT_EQ(huge.encoding(), TextEncoding::Utf8);
}

TEST(MappedFile, RefusesWhatIsNotARegularFile) {
    const TempFolder folder;
    const fs::path fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [path, description] : std::vector<std::pair<fs::path, std::string>>{
             {folder.path(), "Is a directory"},
             {fifo, "Not a regular file"},
             {"/dev/null", "Not a regular file"},
             {folder / "missing", "No such file or directory"}}) {
        try {
            const MappedFile file(path);
            ADD_FAILURE() << path << " was mapped";
        } catch (const OpenError& error) {
            EXPECT_NE(std::string(error.what()).find(description), std::string::npos)
                << error.what();
        }
    }
    const MappedFile empty(folder.write("empty.nfo", ""));
    EXPECT_TRUE(empty.bytes().empty());
}

} // namespace
} // namespace vellumo
