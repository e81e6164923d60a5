#pragma once

#include "core/ansi/AnsiScreen.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vellumo {

// The rows of a screen with the blanks at their ends left off.
inline std::vector<std::string> trimmedRows(const AnsiScreen& screen) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < screen.height(); ++row) {
        std::string bytes(screen.rowBytes(row));
        bytes.erase(bytes.find_last_not_of(' ') + 1);
        rows.push_back(bytes);
    }
    return rows;
}

// Whether two screens hold the same cells in the same looks.
inline bool sameCells(const AnsiScreen& a, const AnsiScreen& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.wasCut() != b.wasCut()) {
        return false;
    }
    for (std::size_t row = 0; row < a.height(); ++row) {
        for (std::size_t column = 0; column < a.width(); ++column) {
            if (!(a.cell(row, column) == b.cell(row, column))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace vellumo
