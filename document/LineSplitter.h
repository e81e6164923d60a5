#pragma once

#include "document/LineBreaks.h"

#include <cstring>
#include <string>
#include <string_view>

namespace vellumo {

// Splits text that arrives in pieces into lines, by the same rule as Document: CR, LF and the
// pair CR LF each end a line (LF CR is two breaks), the text ends at the first NUL, and a break
// at the very end adds no further line. A break or a line may straddle two pieces.
//
// onLine(std::string_view line) -> bool is called for every line, without its break; returning
// false stops the splitting. The view is valid only during the call.
class LineSplitter {
public:
    // Takes the next piece. Returns false when no more input is wanted: the text has ended at a
    // NUL, or onLine asked to stop.
    template <typename OnLine> bool feed(std::string_view piece, OnLine&& onLine);

    // Delivers the last line when the text did not end with a break. Returns false when onLine
    // has asked to stop, now or before.
    template <typename OnLine> bool finish(OnLine&& onLine);

private:
    template <typename OnLine> bool deliver(std::string_view line, OnLine& onLine);

    std::string partial_;  // the start of a line begun in an earlier piece
    bool afterCr_ = false; // the previous piece ended with CR: a leading LF belongs to it
    bool ended_ = false;
    bool stopped_ = false;
};

template <typename OnLine> bool LineSplitter::deliver(std::string_view line, OnLine& onLine) {
    if (partial_.empty()) {
        return onLine(line);
    }
    partial_.append(line);
    const bool more = onLine(std::string_view(partial_));
    partial_.clear();
    return more;
}

template <typename OnLine> bool LineSplitter::feed(std::string_view piece, OnLine&& onLine) {
    if (ended_) {
        return false;
    }
    if (const void* nul = std::memchr(piece.data(), '\0', piece.size())) {
        piece =
            piece.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - piece.data()));
        ended_ = true;
    }
    if (afterCr_ && !piece.empty()) {
        afterCr_ = false;
        if (piece.front() == '\n') {
            piece.remove_prefix(1);
        }
    }

    const char* const data = piece.data();
    const char* const end = data + piece.size();
    const char* start = data;
    for (const char* brk = findLineBreak(start, end); brk != end; brk = findLineBreak(start, end)) {
        if (!deliver(std::string_view(start, static_cast<std::size_t>(brk - start)), onLine)) {
            ended_ = true;
            stopped_ = true;
            return false;
        }
        start = brk + 1;
        if (*brk == '\r') {
            if (start == end) {
                afterCr_ = true;
            } else if (*start == '\n') {
                ++start;
            }
        }
    }
    partial_.append(start, end);
    return !ended_;
}

template <typename OnLine> bool LineSplitter::finish(OnLine&& onLine) {
    if (!partial_.empty() && !stopped_) {
        stopped_ = !onLine(std::string_view(partial_));
        partial_.clear();
    }
    return !stopped_;
}

} // namespace vellumo
