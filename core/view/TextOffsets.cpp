#include "core/view/TextOffsets.h"

#include <algorithm>
#include <utility>

namespace vellumo {

std::uint64_t TextOffsets::nextCharacter(std::string_view line, std::uint64_t from) const {
    return decoder_->advance(line, {from, 0}, {from + 1, kNoLimit}).byte;
}

std::uint64_t TextOffsets::pieceEnd(std::string_view line, std::uint64_t from,
                                    std::uint64_t to) const {
    if (to - from <= kPieceBytes) {
        return to;
    }
    return std::min(to, decoder_->advance(line, {from, 0}, {from + kPieceBytes, kNoLimit}).byte);
}

void TextOffsets::appendText(std::string_view line, std::uint64_t from, std::uint64_t to,
                             std::u16string& out) {
    while (from < to) {
        const std::uint64_t end = pieceEnd(line, from, to);
        decoder_->appendUtf16(line.substr(from, end - from), out);
        from = end;
    }
}

std::uint64_t TextOffsets::unitsOf(std::string_view line, std::uint64_t from, std::uint64_t to) {
    std::uint64_t units = 0;
    while (from < to) {
        const std::uint64_t end = pieceEnd(line, from, to);
        scratch_.clear();
        decoder_->appendUtf16(line.substr(from, end - from), scratch_);
        units += scratch_.size();
        from = end;
    }
    scratch_.clear();
    return units;
}

std::uint64_t TextOffsets::byteAt(std::string_view line, std::uint64_t units) {
    std::uint64_t byte = 0;
    std::uint64_t counted = 0;
    // Whole pieces while the place lies beyond them, then character by character.
    while (byte < line.size() && counted < units) {
        const std::uint64_t end = pieceEnd(line, byte, line.size());
        const std::uint64_t pieceUnits = unitsOf(line, byte, end);
        if (counted + pieceUnits <= units) {
            counted += pieceUnits;
            byte = end;
            continue;
        }
        while (true) {
            const std::uint64_t next = nextCharacter(line, byte);
            const std::uint64_t characterUnits = unitsOf(line, byte, next);
            if (counted + characterUnits > units) {
                return byte;
            }
            counted += characterUnits;
            byte = next;
        }
    }
    return byte;
}

std::size_t TextOffsets::blockCount() const {
    return (lineCount() + kLinesPerBlock - 1) / kLinesPerBlock;
}

std::size_t TextOffsets::lineCount() const {
    const std::size_t lines = text_->lineCount();
    return limited_ && needsCounting() ? std::min(countLine_, lines) : lines;
}

bool TextOffsets::needsCounting() const {
    return !decoder_->oneUtf16UnitPerByte() || !text_->lineBytesBefore(text_->lineCount());
}

bool TextOffsets::allCounted() const {
    return !needsCounting() || countLine_ >= text_->lineCount();
}

bool TextOffsets::countMore(std::uint64_t bytes) {
    if (!needsCounting()) {
        return true;
    }
    const std::size_t lines = text_->lineCount();
    // Questions may have learnt whole blocks further on.
    const std::size_t learnt = (blockStarts_.size() - 1) * kLinesPerBlock;
    if (learnt > countLine_) {
        countLine_ = learnt;
        countByte_ = 0;
        countUnits_ = 0;
        countLineStart_ = blockStarts_.back();
    }
    const std::size_t linesBefore = countLine_;
    std::uint64_t decoded = 0;
    while (countLine_ < lines && decoded < bytes) {
        if (countByte_ == 0 && countLine_ % kLinesPerBlock == 0 &&
            blockStarts_.size() == countLine_ / kLinesPerBlock) {
            blockStarts_.push_back(countLineStart_);
        }
        const std::string_view line = text_->line(countLine_);
        const std::uint64_t end = pieceEnd(line, countByte_, line.size());
        countUnits_ += unitsOf(line, countByte_, end);
        decoded += std::max<std::uint64_t>(end - countByte_, 1);
        countByte_ = end;
        if (countByte_ == line.size()) {
            countLineStart_ += countUnits_ + 1;
            ++countLine_;
            countByte_ = 0;
            countUnits_ = 0;
        }
    }
    if (limited_ && countLine_ != linesBefore) {
        // The last block and the size were worked out for fewer lines.
        cachedBlock_.reset();
        size_.reset();
    }
    return allCounted();
}

void TextOffsets::linesAdded() noexcept {
    cachedBlock_.reset();
    size_.reset();
}

std::optional<std::uint64_t> TextOffsets::countedBlockStart(std::size_t block) const {
    if (!decoder_->oneUtf16UnitPerByte()) {
        return std::nullopt;
    }
    const std::size_t line = block * kLinesPerBlock;
    const std::optional<std::uint64_t> bytes = text_->lineBytesBefore(line);
    // Each line before it adds its line feed.
    return bytes ? std::optional<std::uint64_t>(*bytes + line) : std::nullopt;
}

std::uint64_t TextOffsets::blockStart(std::size_t block) {
    if (const std::optional<std::uint64_t> counted = countedBlockStart(block)) {
        return *counted;
    }
    while (blockStarts_.size() <= block) {
        blockLineStarts(blockStarts_.size() - 1);
    }
    return blockStarts_[block];
}

const std::vector<std::uint64_t>& TextOffsets::blockLineStarts(std::size_t block) {
    if (cachedBlock_ == block) {
        return cachedLineStarts_;
    }
    const std::size_t first = block * kLinesPerBlock;
    const std::size_t end = std::min(lineCount(), first + kLinesPerBlock);
    std::vector<std::uint64_t> starts;
    starts.reserve(end - first + 1);
    starts.push_back(blockStart(block));
    for (std::size_t index = first; index < end; ++index) {
        const std::string_view line = text_->line(index);
        starts.push_back(starts.back() + unitsOf(line, 0, line.size()) + 1);
    }
    if (blockStarts_.size() == block + 1 && block + 1 < blockCount()) {
        blockStarts_.push_back(starts.back());
    }
    cachedLineStarts_ = std::move(starts);
    cachedBlock_ = block;
    return cachedLineStarts_;
}

std::size_t TextOffsets::blockHolding(std::uint64_t offset) {
    const std::size_t lastBlock = std::max<std::size_t>(blockCount(), 1) - 1;
    if (countedBlockStart(0)) {
        // The last block that starts at or before the offset, found by halving.
        std::size_t low = 0;
        std::size_t high = std::max<std::size_t>(blockCount(), 1);
        while (high - low > 1) {
            const std::size_t middle = low + (high - low) / 2;
            if (blockStart(middle) <= offset) {
                low = middle;
            } else {
                high = middle;
            }
        }
        return low;
    }
    while (blockStarts_.back() <= offset && blockStarts_.size() < blockCount()) {
        blockLineStarts(blockStarts_.size() - 1);
    }
    const auto after = std::upper_bound(blockStarts_.begin(), blockStarts_.end(), offset);
    // Counting may know where the block after the last one asked about starts.
    return std::min(lastBlock, static_cast<std::size_t>(after - blockStarts_.begin()) - 1);
}

std::uint64_t TextOffsets::lineStart(std::size_t line) {
    const std::size_t block = line / kLinesPerBlock;
    return blockLineStarts(block)[line - block * kLinesPerBlock];
}

std::uint64_t TextOffsets::lineLength(std::size_t line) {
    const std::size_t block = line / kLinesPerBlock;
    lineStart(line);
    const std::vector<std::uint64_t>& starts = blockLineStarts(block);
    const std::size_t index = line - block * kLinesPerBlock;
    return starts[index + 1] - starts[index] - 1;
}

std::uint64_t TextOffsets::size() {
    const std::size_t lines = lineCount();
    if (decoder_->oneUtf16UnitPerByte()) {
        if (const std::optional<std::uint64_t> bytes = text_->lineBytesBefore(lines)) {
            return lines == 0 ? 0 : *bytes + lines - 1;
        }
    }
    if (limited_ && needsCounting() && countLine_ <= lines) {
        return countLine_ == 0 ? 0 : countLineStart_ - 1;
    }
    if (!size_) {
        size_ = lines == 0 ? 0 : lineStart(lines - 1) + lineLength(lines - 1);
    }
    return *size_;
}

std::uint64_t TextOffsets::offsetOf(TextPosition position) {
    if (position.line >= lineCount()) {
        return size();
    }
    const std::string_view line = text_->line(position.line);
    const std::uint64_t byte = std::min<std::uint64_t>(position.index, line.size());
    return lineStart(position.line) + unitsOf(line, 0, byte);
}

TextPosition TextOffsets::positionOf(std::uint64_t offset) {
    if (lineCount() == 0) {
        return {};
    }
    const std::size_t block = blockHolding(offset);
    const std::vector<std::uint64_t>& starts = blockLineStarts(block);
    // The last line whose start is at or before the offset; starts.back() starts no line.
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, offset);
    const auto index = static_cast<std::size_t>(after - starts.begin()) - 1;
    const std::size_t lineIndex = block * kLinesPerBlock + index;
    const std::uint64_t units = offset - starts[index];
    const std::uint64_t length = starts[index + 1] - starts[index] - 1;
    const std::string_view line = text_->line(lineIndex);
    if (units >= length) {
        return {lineIndex, line.size()};
    }
    return {lineIndex, static_cast<std::size_t>(byteAt(line, units))};
}

std::u16string TextOffsets::text(std::uint64_t from, std::uint64_t to) {
    std::u16string out;
    if (from >= to || lineCount() == 0) {
        return out;
    }
    const TextPosition first = positionOf(from);
    const std::uint64_t firstOffset = offsetOf(first);
    TextPosition last = positionOf(to);
    if (offsetOf(last) < to) {
        // `to` falls inside a character or on a line feed: take all of it, then cut.
        const std::string_view lastLine = text_->line(last.line);
        if (last.index < lastLine.size()) {
            last.index = static_cast<std::size_t>(nextCharacter(lastLine, last.index));
        } else if (last.line + 1 < lineCount()) {
            last = {last.line + 1, 0};
        }
    }
    for (std::size_t index = first.line; index <= last.line; ++index) {
        const std::string_view line = text_->line(index);
        const std::uint64_t begin = index == first.line ? first.index : 0;
        const std::uint64_t end = index == last.line ? last.index : line.size();
        appendText(line, begin, end, out);
        if (index < last.line) {
            out.push_back(u'\n');
        }
    }
    const std::uint64_t skip = std::min<std::uint64_t>(from - firstOffset, out.size());
    out.erase(0, static_cast<std::size_t>(skip));
    if (out.size() > to - from) {
        out.resize(static_cast<std::size_t>(to - from));
    }
    return out;
}

} // namespace vellumo
