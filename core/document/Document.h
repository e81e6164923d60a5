#pragma once

#include "core/document/SauceRecord.h"
#include "core/document/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// Where a file's text ends, and why.
struct TextEnd {
    enum class Reason : std::uint8_t { EndOfFile, Nul, SauceTrailer };
    Reason reason = Reason::EndOfFile;
    std::uint64_t offset = 0; // the byte offset in the file where the text stops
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
class Document {
public:
    Document() = default;

    // Takes ownership of a file's raw bytes and applies the line rule above.
    static Document fromBytes(std::string bytes);

    // Takes ownership of a whole file: leaves out its SAUCE trailer, tells its encoding, and
    // splits its lines by its Unicode form when it is Unicode, by bytes otherwise. Bytes after
    // the first NUL are kept only when the file starts with a UTF-16 mark, whose form needs them.
    static Document fromFile(std::string fileBytes);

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
    bool hasByteOrderMark() const noexcept { return byteOrderMarkLength(bytes_, encoding_) > 0; }
    // Whether the lines are split by the Unicode form (else by bytes).
    bool splitAsUnicode() const noexcept { return asUnicode_; }
    // Splits the same bytes again, by the Unicode form or by bytes. Nothing is read again.
    void splitLines(bool asUnicode);

    // The file's SAUCE record, when it has one.
    const std::optional<SauceRecord>& sauce() const noexcept { return sauce_; }
    // Bytes in the file, the trailer included.
    std::uint64_t fileSize() const noexcept { return fileSize_; }
    // Where the text ends as the lines are split now.
    TextEnd textEnd() const noexcept { return textEnd_; }

    // Bytes held for the text and the line index together.
    std::size_t memoryUsage() const noexcept;

private:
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
};

} // namespace vellumo
