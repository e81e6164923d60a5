#include "core/formats/CellPairWriter.h"

#include "core/formats/TextModeAttribute.h"

#include <algorithm>

namespace vellumo {

CellPairWriter::CellPairWriter(AnsiScreen& screen, bool iceColors)
    : screen_(screen), iceColors_(iceColors) {}

AnsiScreen::LookId CellPairWriter::lookOf(std::uint8_t attribute) {
    if (!known_[attribute]) {
        looks_[attribute] = screen_.lookId(lookOfAttribute(attribute, iceColors_));
        known_.set(attribute);
    }
    return looks_[attribute];
}

void CellPairWriter::markCut() {
    // A cell below the last row marks the screen as cut, and goes nowhere.
    screen_.put(row_, 0, " ", AnsiScreen::kPlainLook);
}

void CellPairWriter::putInRow(std::string_view characters, std::uint8_t attribute) {
    screen_.put(row_, column_, characters, lookOf(attribute));
    column_ += characters.size();
    if (column_ == screen_.width()) {
        column_ = 0;
        ++row_;
    }
}

void CellPairWriter::put(std::string_view pairs) {
    std::size_t at = 0;
    while (at + 1 < pairs.size()) {
        if (full()) {
            markCut();
            return;
        }
        // The cells up to the row's end, put a stretch of one attribute at a time: art keeps
        // its colour for many cells, and each put costs the same for one cell as for many.
        const std::size_t cells = std::min((pairs.size() - at) / 2, screen_.width() - column_);
        const std::string_view row = pairs.substr(at, cells * 2);
        at += cells * 2;
        std::size_t from = 0;
        while (from < cells) {
            const auto attribute = static_cast<std::uint8_t>(row[from * 2 + 1]);
            run_.clear();
            std::size_t to = from;
            for (; to < cells && static_cast<std::uint8_t>(row[to * 2 + 1]) == attribute; ++to) {
                run_.push_back(row[to * 2]);
            }
            putInRow(run_, attribute);
            from = to;
        }
    }
}

void CellPairWriter::repeat(std::uint8_t character, std::uint8_t attribute, std::size_t times) {
    while (times > 0) {
        if (full()) {
            markCut();
            return;
        }
        const std::size_t cells = std::min(times, screen_.width() - column_);
        run_.assign(cells, static_cast<char>(character));
        putInRow(run_, attribute);
        times -= cells;
    }
}

} // namespace vellumo
