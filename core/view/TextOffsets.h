#pragma once

#include "core/charsets/LineDecoder.h"
#include "core/view/TextLines.h"
#include "core/view/TextPosition.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// The text as one string, the way assistive technology reads it: the lines decoded, joined by
// line feeds, and counted in UTF-16 code units (as QString and Qt's accessibility interfaces
// count). Maps offsets in that string to places in the text and back, and gives stretches of it,
// without decoding more than the question needs.
//
// Where lines start is learnt as far as it has been asked about and kept: every kLinesPerBlock
// lines the offset of the block's first line (8 bytes a block: about 300 KB for 10 million
// lines), and the offsets of every line in the block last asked about. The first question about
// a place deep in the text decodes everything before it once; later ones decode at most one
// block of lines and, in a long line, the part of it before the place, a piece at a time. size()
// decodes the whole text the first time and nothing after.
//
// When every byte is one code unit (the charsets of one byte a character) and the text knows
// the bytes of its lines at every block's start (a mapped document's index), the block starts
// and size() are worked out from those without decoding anything, so no question costs more
// than a block however large the text.
//
// Otherwise a caller that must not wait for a whole-text pass (a window answering a screen
// reader) counts the text in slices with countMore() and limits questions to what is counted
// with limitToCounted(): the lines counted so far then answer as the whole text, as the lines
// found so far do while a document is being indexed, and a place past them is the text's end.
//
// Holds the text and the decoder by reference: both must outlive it unchanged, so one is made
// afresh for each text and charset.
class TextOffsets {
public:
    static constexpr std::size_t kLinesPerBlock = 256;
    // Bytes of a line decoded at a time: scratch memory stays small however long the line.
    static constexpr std::uint64_t kPieceBytes = std::uint64_t{64} << 10;

    TextOffsets(const TextLines& text, const LineDecoder& decoder) noexcept
        : text_(&text), decoder_(&decoder) {}

    // Code units in the whole text, the line feeds between lines included.
    std::uint64_t size();

    // The lines questions are answered about: all of the text's, or only those counted so far
    // once limitToCounted() has been called.
    std::size_t lineCount() const;

    // Whether working out offsets needs the lines decoded (so counting them is worth doing).
    bool needsCounting() const;
    // Whether the start of every line is known without decoding more.
    bool allCounted() const;
    // Counts on where the last call stopped, a piece of a line at a time, until about `bytes`
    // bytes (a piece more at most, an empty line counting as one) have been decoded or every
    // line is counted. Returns allCounted().
    bool countMore(std::uint64_t bytes);
    // From now on, questions see only the lines counted so far (all of them once counted).
    void limitToCounted() noexcept { limited_ = true; }
    // The text has gained lines at its end; those it had stay as they were.
    void linesAdded() noexcept;

    // Where a line starts, and how many code units it has (its line feed not counted).
    // line < lineCount().
    std::uint64_t lineStart(std::size_t line);
    std::uint64_t lineLength(std::size_t line);

    // The offset of a place: a character start or a line's end (a place past the line's end
    // counts as its end, a line past the last as the text's end).
    std::uint64_t offsetOf(TextPosition position);

    // The place of an offset: the start of the character it falls in, the line's end for the
    // line feed after it, and the text's end for an offset at or past size(). The start in an
    // empty text.
    TextPosition positionOf(std::uint64_t offset);

    // The code units [from, to) of the text (both clamped to size()), cut exactly there even
    // inside a character. May throw std::bad_alloc for a stretch too long to hold.
    std::u16string text(std::uint64_t from, std::uint64_t to);

private:
    // The code units of bytes [from, to) of a line, both character starts.
    std::uint64_t unitsOf(std::string_view line, std::uint64_t from, std::uint64_t to);
    // Appends bytes [from, to) of a line, both character starts, decoded a piece at a time.
    void appendText(std::string_view line, std::uint64_t from, std::uint64_t to,
                    std::u16string& out);
    // Where the piece of line[from, to) that starts at `from` ends: at `to`, or at the first
    // character start kPieceBytes or more on. Both are character starts.
    std::uint64_t pieceEnd(std::string_view line, std::uint64_t from, std::uint64_t to) const;
    // The character start after the one at `from`.
    std::uint64_t nextCharacter(std::string_view line, std::uint64_t from) const;
    // The byte of the character start `units` code units into a line (rounded down into a
    // character), or the line's end.
    std::uint64_t byteAt(std::string_view line, std::uint64_t units);

    std::size_t blockCount() const;
    // A block's start worked out without decoding, when the text and the decoder allow.
    std::optional<std::uint64_t> countedBlockStart(std::size_t block) const;
    // A block's start: counted, or learnt by decoding the blocks before it.
    std::uint64_t blockStart(std::size_t block);
    // The starts of every line in a block, and where the line after it would start.
    const std::vector<std::uint64_t>& blockLineStarts(std::size_t block);
    // Learns block starts until the block holding `offset` is known, or the last.
    std::size_t blockHolding(std::uint64_t offset);

    const TextLines* text_;
    const LineDecoder* decoder_;
    // blockStarts_[k]: the offset of line k * kLinesPerBlock, known for the first blocks.
    std::vector<std::uint64_t> blockStarts_{0};
    std::optional<std::size_t> cachedBlock_;
    std::vector<std::uint64_t> cachedLineStarts_;
    std::optional<std::uint64_t> size_;
    bool limited_ = false;
    // How far countMore() has gone: lines before countLine_ are counted, and of that line its
    // first countByte_ bytes, countUnits_ code units; it starts at offset countLineStart_.
    std::size_t countLine_ = 0;
    std::uint64_t countByte_ = 0;
    std::uint64_t countUnits_ = 0;
    std::uint64_t countLineStart_ = 0;
    std::u16string scratch_;
};

} // namespace vellumo
