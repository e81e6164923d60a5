#pragma once

#include "core/view/ShownLineCache.h"
#include "core/view/TextPosition.h"
#include "core/view/TextSelection.h"

#include <cstddef>
#include <optional>

namespace vellumo {

// The caret and the selection of a view of text, in the text's own terms: lines and byte
// offsets, never pixels or keys. The caret stands at a character start (a byte offset in its
// line) or at a line's end, and passes over zero-width marks with the character they sit on;
// the anchor is the selection's other end, left behind by moves that extend the selection.
//
// Moves up and down keep to the column the caret was in when the first of them began (the
// preferred column), so that passing a short line does not pull the caret left for good; any
// other move forgets it.
//
// Every place it is given is first made valid for the text (the last line at most, the line's
// end at most), so places past the end ({SIZE_MAX, SIZE_MAX} for the text's end) are welcome.
// It reads the text and the columns of its lines through the cache, which must outlive it.
class CaretModel {
public:
    explicit CaretModel(ShownLineCache& lines) noexcept : lines_(lines) {}

    // Always a place in the text, provided reset() follows every change of it.
    TextPosition caret() const { return caret_; }
    // From the earlier of the caret and the anchor to the later: empty when they meet.
    TextSelection selection() const;
    // The cell column, from the line's start, that the caret stands before. May throw
    // std::bad_alloc, as may every move.
    std::size_t caretColumn() const;

    // Back to the text's start with nothing selected, as for a text just loaded.
    void reset() noexcept;
    // For a text now decoded with another charset, where characters start at other bytes: the
    // caret goes back to the start of the character it falls in, and the selection is dropped.
    void settleOnCharacterStart();

    // Puts the caret at `position`. With `extend` the anchor stays where it is, so the
    // selection grows or shrinks; without it, nothing is selected.
    void moveTo(TextPosition position, bool extend);
    // One character back, from a line's start to the end of the line before.
    void moveLeft(bool extend);
    // One character on, from a line's end to the start of the line after.
    void moveRight(bool extend);
    void moveToLineStart(bool extend);
    void moveToLineEnd(bool extend);
    void moveToTextStart(bool extend);
    void moveToTextEnd(bool extend);
    // `lines` lines down (up when negative), stopping at the first and the last line, to the
    // caret stop nearest the preferred column. Does nothing in an empty text.
    void moveLines(long long lines, bool extend);
    // Everything selected, the caret at the text's end.
    void selectAll();

    // Where a click puts the caret: the caret stop of `line` nearest a point `column` cells
    // from the line's start (a fraction between two cells' edges). The line must be in the
    // text.
    TextPosition nearestStop(std::size_t line, double column) const;

private:
    // A place made valid for the text: the last line at most, and at most that line's end. The
    // start in an empty text.
    TextPosition clamped(TextPosition position) const;
    std::size_t columnOf(TextPosition position) const;
    void place(TextPosition position, bool extend, bool keepPreferredColumn = false);

    ShownLineCache& lines_;
    TextPosition caret_;
    TextPosition anchor_;
    std::optional<std::size_t> preferredColumn_;
};

} // namespace vellumo
