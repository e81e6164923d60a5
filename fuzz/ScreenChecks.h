#pragma once

#include "FuzzCheck.h"
#include "core/ansi/AnsiScreen.h"

#include <cstddef>

// Whether two screens hold the same cells in the same looks, and are cut alike.
inline bool sameScreens(const vellumo::AnsiScreen& a, const vellumo::AnsiScreen& b) {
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

// A screen keeps its width and its rows, and every cell names a look it has.
inline void checkScreenShape(const vellumo::AnsiScreen& screen, std::size_t width,
                             std::size_t mostRows) {
    FUZZ_CHECK(screen.width() == width);
    FUZZ_CHECK(screen.height() <= mostRows);
    for (std::size_t row = 0; row < screen.height(); ++row) {
        FUZZ_CHECK(screen.rowBytes(row).size() == width);
        FUZZ_CHECK(screen.rowLooks(row).size() == width);
        for (const vellumo::AnsiScreen::LookId look : screen.rowLooks(row)) {
            FUZZ_CHECK(look < screen.lookCount());
        }
    }
}
