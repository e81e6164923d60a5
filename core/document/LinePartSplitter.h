#pragma once

#include "core/document/LineBreaks.h"

#include <cstring>
#include <string_view>

namespace vellumo {

// Splits text that arrives in pieces into lines by the same rule as Document (CR, LF and the
// pair CR LF each end a line, LF CR is two breaks, the text ends at the first NUL, and a break
// at the very end adds no further line), without ever holding a line: each line is handed over
// in the parts the pieces cut it into, so memory stays that of one piece however long a line.
//
// onPart(std::string_view part, bool lineEnds) -> bool is called with the parts of each line in
// order, without its break; the last part of a line comes with lineEnds (it may be empty), and
// no other part is empty. Returning false stops the splitting. The view is valid only during the
// call.
class LinePartSplitter {
public:
    // Takes the next piece. Returns false when no more input is wanted: the text has ended at a
    // NUL, or onPart asked to stop.
    template <typename OnPart> bool feed(std::string_view piece, OnPart&& onPart);

    // Ends the last line when the text did not end with a break. Returns false when onPart has
    // asked to stop, now or before.
    template <typename OnPart> bool finish(OnPart&& onPart);

private:
    template <typename OnPart> bool deliver(std::string_view part, bool lineEnds, OnPart& onPart);

    bool inLine_ = false;  // a part of a line has been handed over, and not yet its end
    bool afterCr_ = false; // the previous piece ended with CR: a leading LF belongs to it
    bool ended_ = false;
    bool stopped_ = false;
};

template <typename OnPart>
bool LinePartSplitter::deliver(std::string_view part, bool lineEnds, OnPart& onPart) {
    inLine_ = !lineEnds;
    if (!onPart(part, lineEnds)) {
        ended_ = true;
        stopped_ = true;
        return false;
    }
    return true;
}

template <typename OnPart> bool LinePartSplitter::feed(std::string_view piece, OnPart&& onPart) {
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
        if (!deliver(std::string_view(start, static_cast<std::size_t>(brk - start)), true,
                     onPart)) {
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
    if (start != end &&
        !deliver(std::string_view(start, static_cast<std::size_t>(end - start)), false, onPart)) {
        return false;
    }
    return !ended_;
}

template <typename OnPart> bool LinePartSplitter::finish(OnPart&& onPart) {
    if (inLine_ && !stopped_) {
        deliver(std::string_view(), true, onPart);
    }
    return !stopped_;
}

} // namespace vellumo
