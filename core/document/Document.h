#pragma once

#include "core/document/IndexPacer.h"
#include "core/document/LineIndex.h"
#include "core/document/MappedFile.h"
#include "core/document/SauceRecord.h"
#include "core/document/TextEncoding.h"
#include "core/document/TextEnd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// How a mapped file's lines are indexed (see Document::fromMappedFile).
struct IndexOptions {
    // The first bytes indexed before the document is handed over, the whole file when it is no
    // larger: a few MiB take milliseconds, so small files behave as if read whole. The first
    // piece the indexer looks at (a MiB) is always indexed at once, unless a pacer holds it.
    std::uint64_t atOnceUpTo = std::uint64_t{4} << 20;
    // Holds the indexing where a test wants it.
    std::shared_ptr<IndexPacer> pacer;
};

// A file's text as it will be shown: its bytes up to the first NUL, split into lines.
//
// The bytes live in one buffer and each line is found through one offset, so a document costs
// about its file size plus eight bytes a line however many lines it has.
//
// Line breaks: CR, LF and the pair CR LF each end a line (LF CR is two breaks); a break at the
// very end adds no further line; an empty text gives no lines. Every other byte is kept as is.
//
// A document made from a whole file leaves out a SAUCE trailer, and knows whether the text is
// Unicode. Its lines can be split two ways over the same bytes: by bytes, for the code pages,
// and by the characters of its Unicode form, where the same rule applies to characters (for
// UTF-16 the breaks are 16-bit units, U+0000 ends the text) and a byte-order mark is not part of
// the first line. A line is always the bytes the file holds.
//
// A document made from a mapped file holds no copy of the bytes and learns its lines on a
// thread of its own (see LineIndex), so that it can be shown at once whatever the file's size.
// Until that is done it has the lines found so far, all of them whole, and takes what more has
// been found only when catchUpWithIndex() is called, so that its lines never change under a
// caller between two such calls. Its encoding is told from its first kEncodingSampleBytes bytes
// (the whole text when it is no longer), so that nothing reads a huge file before it is shown.
class Document {
public:
    static constexpr std::uint64_t kEncodingSampleBytes = std::uint64_t{8} << 20;

    Document() = default;
    Document(Document&&) noexcept = default;
    Document& operator=(Document&&) noexcept = default;
    ~Document();

    // Takes ownership of a file's raw bytes and applies the line rule above.
    static Document fromBytes(std::string bytes);

    // Takes ownership of a whole file: leaves out its SAUCE trailer, tells its encoding, and
    // splits its lines by its Unicode form when it is Unicode, by bytes otherwise. Bytes after
    // the first NUL are kept only when the file starts with a UTF-16 mark, whose form needs them.
    static Document fromFile(std::string fileBytes);

    // The same for a mapped file, read in place: the first bytes are indexed at once, the rest
    // on a thread of its own as `options` say.
    static Document fromMappedFile(std::shared_ptr<const MappedFile> file,
                                   IndexOptions options = {});

    // Whether lines are still being looked for (only ever for a mapped file).
    bool indexing() const noexcept { return index_ && !known_.done; }
    // Takes the lines found since the last call; returns whether there are more, or the text's
    // end became known. Lines already known stay as they are.
    bool catchUpWithIndex();
    // Waits until every line is known, and takes them.
    void waitUntilIndexed();

    // Whether the mapped file has been cut short by another program since it was opened or
    // last read again: pages past its new end were found missing (and read as zeros).
    bool shrunk() const noexcept;
    // Splits again what the file still holds, as the lines are split now, in the background
    // as when it was opened.
    void readWhatRemains();

    std::size_t lineCount() const noexcept;
    // The bytes of one line, without its break. index < lineCount().
    std::string_view line(std::size_t index) const noexcept;
    bool empty() const noexcept { return lineCount() == 0; }

    // What detection found; TextEncoding::CodePage for text that is not Unicode.
    TextEncoding encoding() const noexcept { return encoding_; }
    // The form the lines are read in as Unicode: the detected one; for text that is not
    // Unicode, the form its UTF-16 mark names (detection may find what follows the mark no
    // UTF-16 text), else UTF-8 (so that mistaken bytes show as U+FFFD).
    TextEncoding unicodeForm() const noexcept { return unicodeForm_; }
    // Whether the text starts with the byte-order mark of its encoding.
    bool hasByteOrderMark() const noexcept { return byteOrderMarkLength(text(), encoding_) > 0; }
    // Whether the lines are split by the Unicode form (else by bytes).
    bool splitAsUnicode() const noexcept { return asUnicode_; }
    // Splits the same bytes again, by the Unicode form or by bytes. Nothing is read again; a
    // mapped file's lines are looked for again in the background.
    void splitLines(bool asUnicode);

    // The file's SAUCE record, when it has one.
    const std::optional<SauceRecord>& sauce() const noexcept { return sauce_; }
    // The bytes of the lines before `line`, their breaks left out, when they are known without
    // reading the lines: for a mapped file's first line, every 256th, and lineCount().
    std::optional<std::uint64_t> lineBytesBefore(std::size_t line) const;

    // Bytes in the file, the trailer included.
    std::uint64_t fileSize() const noexcept { return fileSize_; }
    // Where the text ends as the lines are split now. While lines are still looked for, where
    // it ends at the latest (a NUL may yet end it earlier).
    TextEnd textEnd() const noexcept;

    // Bytes held for the text and the line index together; a mapped file's bytes are the
    // file's, not the program's, and are not counted.
    std::size_t memoryUsage() const noexcept;

private:
    // The text's bytes: those held, or the mapped file's up to its trailer.
    std::string_view text() const noexcept;
    // Looks for a mapped file's lines afresh, as split now.
    void indexMapped();
    // Indexes the lines of bytes_[begin, end) split by bytes.
    void buildIndex(std::size_t begin, std::size_t end);
    // Indexes the lines from `begin` split by 16-bit units; returns where the text ends.
    std::size_t buildUtf16Index(std::size_t begin, bool bigEndian);

    std::string bytes_;
    // Where the text ends when split by bytes: the first NUL, else the end of bytes_.
    std::size_t byteTextSize_ = 0;
    std::vector<std::size_t> lineStarts_;
    TextEncoding encoding_ = TextEncoding::CodePage;
    TextEncoding unicodeForm_ = TextEncoding::Utf8;
    bool asUnicode_ = false;
    std::optional<SauceRecord> sauce_;
    std::uint64_t fileSize_ = 0;
    // Where the SAUCE trailer starts, when there is one.
    std::optional<std::uint64_t> trailerStart_;
    TextEnd textEnd_;

    // A mapped file, its text's size (less once it was found cut short), and its lines.
    std::shared_ptr<const MappedFile> mapped_;
    std::size_t mappedTextSize_ = 0;
    std::uint64_t faultsSeen_ = 0;
    IndexOptions indexOptions_;
    std::unique_ptr<LineIndex> index_;
    IndexProgress known_;
};

} // namespace vellumo
