#pragma once

// A document's lines as strings, for comparing with what a test expects.

#include "core/document/Document.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vellumo::test {

inline std::vector<std::string> linesOf(const Document& document) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        lines.emplace_back(document.line(i));
    }
    return lines;
}

} // namespace vellumo::test
