#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// A file's text as it will be shown: its bytes up to the first NUL, split into lines.
//
// The bytes live in one buffer and each line is found through one offset, so a document costs
// about its file size plus eight bytes a line however many lines it has.
//
// Line breaks: CR, LF and the pair CR LF each end a line (LF CR is two breaks); a break at the
// very end adds no further line; an empty text gives no lines. Every other byte is kept as is.
class Document {
public:
    Document() = default;

    // Takes ownership of a file's raw bytes and applies the line rule above.
    static Document fromBytes(std::string bytes);

    std::size_t lineCount() const noexcept;
    // The bytes of one line, without its break. index < lineCount().
    std::string_view line(std::size_t index) const noexcept;
    bool empty() const noexcept { return lineCount() == 0; }

    // Bytes held for the text and the line index together.
    std::size_t memoryUsage() const noexcept;

private:
    std::string bytes_;
    std::vector<std::size_t> lineStarts_;
};

} // namespace vellumo
