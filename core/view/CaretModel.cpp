#include "core/view/CaretModel.h"

#include <algorithm>
#include <cstdint>

namespace vellumo {

TextPosition CaretModel::clamped(TextPosition position) const {
    const TextLines& text = lines_.text();
    if (text.empty()) {
        return {};
    }
    position.line = std::min(position.line, text.lineCount() - 1);
    position.index = std::min(position.index, text.line(position.line).size());
    return position;
}

TextSelection CaretModel::selection() const {
    const TextPosition anchor = clamped(anchor_);
    const TextPosition caret = clamped(caret_);
    return anchor < caret ? TextSelection{anchor, caret} : TextSelection{caret, anchor};
}

std::size_t CaretModel::columnOf(TextPosition position) const {
    position = clamped(position);
    if (lines_.text().empty()) {
        return 0;
    }
    return static_cast<std::size_t>(
        lines_.columns(position.line).placeOfByte(position.index).column);
}

std::size_t CaretModel::caretColumn() const {
    return columnOf(caret_);
}

TextPosition CaretModel::nearestStop(std::size_t line, double column) const {
    return {line, static_cast<std::size_t>(lines_.columns(line).stopNearest(column).byte)};
}

void CaretModel::reset() noexcept {
    caret_ = {};
    anchor_ = {};
    preferredColumn_.reset();
}

void CaretModel::settleOnCharacterStart() {
    caret_ = clamped(caret_);
    if (!lines_.text().empty()) {
        caret_.index =
            static_cast<std::size_t>(lines_.columns(caret_.line).stopAtOrBefore(caret_.index).byte);
    }
    anchor_ = caret_;
    preferredColumn_.reset();
}

void CaretModel::place(TextPosition position, bool extend, bool keepPreferredColumn) {
    caret_ = clamped(position);
    if (!extend) {
        anchor_ = caret_;
    }
    if (!keepPreferredColumn) {
        preferredColumn_.reset();
    }
}

void CaretModel::moveTo(TextPosition position, bool extend) {
    place(position, extend);
}

void CaretModel::moveLeft(bool extend) {
    const TextPosition caret = clamped(caret_);
    if (caret.index > 0) {
        const LinePlace stop = lines_.columns(caret.line).stopAtOrBefore(caret.index - 1);
        place({caret.line, static_cast<std::size_t>(stop.byte)}, extend);
    } else if (caret.line > 0) {
        place({caret.line - 1, SIZE_MAX}, extend);
    } else {
        place(caret, extend);
    }
}

void CaretModel::moveRight(bool extend) {
    const TextPosition caret = clamped(caret_);
    const TextLines& text = lines_.text();
    if (text.empty()) {
        place(caret, extend);
    } else if (caret.index < text.line(caret.line).size()) {
        const LinePlace stop = lines_.columns(caret.line).stopAfter(caret.index);
        place({caret.line, static_cast<std::size_t>(stop.byte)}, extend);
    } else if (caret.line + 1 < text.lineCount()) {
        place({caret.line + 1, 0}, extend);
    } else {
        place(caret, extend);
    }
}

void CaretModel::moveToLineStart(bool extend) {
    place({clamped(caret_).line, 0}, extend);
}

void CaretModel::moveToLineEnd(bool extend) {
    place({clamped(caret_).line, SIZE_MAX}, extend);
}

void CaretModel::moveToTextStart(bool extend) {
    place({0, 0}, extend);
}

void CaretModel::moveToTextEnd(bool extend) {
    place({SIZE_MAX, SIZE_MAX}, extend);
}

void CaretModel::moveLines(long long lines, bool extend) {
    const TextLines& text = lines_.text();
    if (text.empty()) {
        return;
    }
    const TextPosition caret = clamped(caret_);
    if (!preferredColumn_) {
        preferredColumn_ = columnOf(caret);
    }
    const long long last = static_cast<long long>(text.lineCount()) - 1;
    const auto line =
        static_cast<std::size_t>(std::clamp(static_cast<long long>(caret.line) + lines, 0LL, last));
    place(nearestStop(line, static_cast<double>(*preferredColumn_)), extend, true);
}

void CaretModel::selectAll() {
    anchor_ = {};
    caret_ = clamped({SIZE_MAX, SIZE_MAX});
    preferredColumn_.reset();
}

} // namespace vellumo
