#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vellumo {

// The text a view shows, as lines of raw bytes by index. What the view keeps of the text and
// where its caret may stand are worked out through this alone, so that they need nothing of
// where the lines come from (the view's document, or a test's few lines).
class TextLines {
public:
    virtual ~TextLines() = default;

    virtual std::size_t lineCount() const = 0;
    // The bytes of one line, without its break. index < lineCount().
    virtual std::string_view line(std::size_t index) const = 0;

    // The bytes of the lines before `line`, their breaks left out, when the text knows them
    // without reading the lines (a mapped document's index does for its first line, every
    // 256th and lineCount()); nullopt otherwise.
    virtual std::optional<std::uint64_t> lineBytesBefore(std::size_t /*line*/) const {
        return std::nullopt;
    }

    bool empty() const { return lineCount() == 0; }
};

} // namespace vellumo
