#pragma once

#include "core/view/TextLines.h"

#include <string>
#include <utility>
#include <vector>

namespace vellumo::test {

// A view's text made of lines the test writes.
class LinesOfText final : public TextLines {
public:
    explicit LinesOfText(std::vector<std::string> lines = {}) : lines_(std::move(lines)) {}

    std::size_t lineCount() const override { return lines_.size(); }
    std::string_view line(std::size_t index) const override { return lines_.at(index); }

    void replace(std::vector<std::string> lines) { lines_ = std::move(lines); }

private:
    std::vector<std::string> lines_;
};

} // namespace vellumo::test
