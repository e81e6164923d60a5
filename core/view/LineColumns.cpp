#include "core/view/LineColumns.h"

#include <algorithm>
#include <cmath>

namespace vellumo {

LinePlace LineColumns::lastCheckpoint() const {
    return checkpoints_.empty() ? LinePlace{} : checkpoints_.back();
}

bool LineColumns::worthAnotherCheckpoint() const {
    return line_.size() - lastCheckpoint().byte > kSpacing;
}

void LineColumns::addCheckpoint() {
    const LinePlace last = lastCheckpoint();
    const LinePlace next = decoder_->advance(line_, last, {last.byte + kSpacing, kNoLimit});
    checkpoints_.push_back(pastMarks(next));
}

LinePlace LineColumns::checkpointAtOrBeforeByte(std::uint64_t byte) {
    while (lastCheckpoint().byte + kSpacing <= byte && worthAnotherCheckpoint()) {
        addCheckpoint();
    }
    const auto after =
        std::upper_bound(checkpoints_.begin(), checkpoints_.end(), byte,
                         [](std::uint64_t b, const LinePlace& place) { return b < place.byte; });
    return after == checkpoints_.begin() ? LinePlace{} : *(after - 1);
}

LinePlace LineColumns::checkpointAtOrBeforeColumn(std::uint64_t column) {
    while (lastCheckpoint().column <= column && worthAnotherCheckpoint()) {
        addCheckpoint();
    }
    const auto after =
        std::upper_bound(checkpoints_.begin(), checkpoints_.end(), column,
                         [](std::uint64_t c, const LinePlace& place) { return c < place.column; });
    return after == checkpoints_.begin() ? LinePlace{} : *(after - 1);
}

LinePlace LineColumns::pastMarks(LinePlace place) const {
    // Only a character of no width fits within its own column.
    return decoder_->advance(line_, place, {kNoLimit, place.column});
}

LinePlace LineColumns::nextStop(LinePlace stop) const {
    if (stop.byte >= line_.size()) {
        return stop;
    }
    return pastMarks(decoder_->advance(line_, stop, {stop.byte + 1, kNoLimit}));
}

LinePlace LineColumns::end() {
    while (worthAnotherCheckpoint()) {
        addCheckpoint();
    }
    return decoder_->advance(line_, lastCheckpoint(), {kNoLimit, kNoLimit});
}

LinePlace LineColumns::placeOfByte(std::uint64_t byte) {
    return decoder_->advance(line_, checkpointAtOrBeforeByte(byte), {byte, kNoLimit});
}

LinePlace LineColumns::placeAtColumn(std::uint64_t column) {
    return decoder_->advance(line_, checkpointAtOrBeforeColumn(column), {kNoLimit, column});
}

LinePlace LineColumns::stopAfter(std::uint64_t byte) {
    if (byte >= line_.size()) {
        return placeOfByte(line_.size());
    }
    return pastMarks(placeOfByte(byte + 1));
}

LinePlace LineColumns::stopAtOrBefore(std::uint64_t byte) {
    byte = std::min<std::uint64_t>(byte, line_.size());
    LinePlace stop = checkpointAtOrBeforeByte(byte);
    for (;;) {
        const LinePlace next = nextStop(stop);
        if (next.byte > byte || next == stop) {
            return stop;
        }
        stop = next;
    }
}

LinePlace LineColumns::stopNearest(double column) {
    if (!(column > 0)) {
        return {};
    }
    // Far beyond any line's width, and still exact as a whole number.
    constexpr double kFarRight = 9.0e15;
    const auto whole = static_cast<std::uint64_t>(std::floor(std::min(column, kFarRight)));
    const LinePlace covering = placeAtColumn(whole);
    if (covering.byte >= line_.size()) {
        return covering;
    }
    const LinePlace next = nextStop(covering);
    const double before = column - static_cast<double>(covering.column);
    const double after = static_cast<double>(next.column) - column;
    return before < after ? covering : next;
}

void LineColumns::decodeStretch(std::uint64_t fromColumn, std::uint64_t toColumn,
                                DecodedLine& out) {
    decoder_->decodeStretch(line_, placeAtColumn(fromColumn), toColumn, out);
}

} // namespace vellumo
