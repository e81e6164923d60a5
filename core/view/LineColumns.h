#pragma once

#include "core/charsets/LineDecoder.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vellumo {

// Finds columns and character starts along one line of any length for a view that shows a few
// dozen columns of it, without decoding the line.
//
// It keeps checkpoints, known places about every kSpacing bytes, made as far along the line as
// it has been asked about: a question costs a scan from the nearest checkpoint, never from the
// line's start, and the checkpoints of a 200 MB line take about 50 KB. A line shorter than
// kSpacing needs none.
//
// Every checkpoint is a caret stop: the line's start, its end, and the start of each character
// that takes a cell. A zero-width mark is no stop: it belongs to the cell of the character
// before it, and the caret passes over it with that character.
//
// Holds the line and the decoder by reference: both must outlive it unchanged.
class LineColumns {
public:
    static constexpr std::uint64_t kSpacing = std::uint64_t{64} << 10;

    LineColumns(const LineDecoder& decoder, std::string_view line) noexcept
        : decoder_(&decoder), line_(line) {}

    // The line's end: its length in bytes and its width in cells.
    LinePlace end();

    // The first character start at or after `byte` (the end for a byte at or past it).
    LinePlace placeOfByte(std::uint64_t byte);

    // The character that covers `column` (it may start before it, as a wide character or a TAB
    // does), or the end when the line is no wider than that.
    LinePlace placeAtColumn(std::uint64_t column);

    // The first caret stop after `byte` (the end when there is none), and the last one at or
    // before it.
    LinePlace stopAfter(std::uint64_t byte);
    LinePlace stopAtOrBefore(std::uint64_t byte);

    // The caret stop nearest to a point `column` cells from the line's start (a fraction
    // between two cells' edges); when two are as near, the later.
    LinePlace stopNearest(double column);

    // The characters that show in columns [fromColumn, toColumn), with the marks on the last
    // of them, as LineDecoder::decodeStretch gives them.
    void decodeStretch(std::uint64_t fromColumn, std::uint64_t toColumn, DecodedLine& out);

private:
    // The stop a character start leads to: itself, or past the marks that start there.
    LinePlace pastMarks(LinePlace place) const;
    // The stop after a stop.
    LinePlace nextStop(LinePlace stop) const;
    // The last checkpoint at or before a byte, or at or before a column.
    LinePlace checkpointAtOrBeforeByte(std::uint64_t byte);
    LinePlace checkpointAtOrBeforeColumn(std::uint64_t column);
    // The last checkpoint made (the line's start before the first).
    LinePlace lastCheckpoint() const;
    // Whether more than kSpacing bytes lie past the last checkpoint: a scan of less than that
    // is left to each question.
    bool worthAnotherCheckpoint() const;
    void addCheckpoint();

    const LineDecoder* decoder_;
    std::string_view line_;
    // Checkpoints after the line's start, in order.
    std::vector<LinePlace> checkpoints_;
};

} // namespace vellumo
