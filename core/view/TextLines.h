#pragma once

#include <cstddef>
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

    bool empty() const { return lineCount() == 0; }
};

} // namespace vellumo
