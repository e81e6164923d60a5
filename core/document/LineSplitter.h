#pragma once

#include "core/document/LinePartSplitter.h"

#include <string>
#include <string_view>

namespace vellumo {

// Splits text that arrives in pieces into whole lines, by the same rule as Document: CR, LF and
// the pair CR LF each end a line (LF CR is two breaks), the text ends at the first NUL, and a
// break at the very end adds no further line. A break or a line may straddle two pieces; a line
// that does is gathered before it is handed over.
//
// onLine(std::string_view line) -> bool is called for every line, without its break; returning
// false stops the splitting. The view is valid only during the call.
class LineSplitter {
public:
    // Takes the next piece. Returns false when no more input is wanted: the text has ended at a
    // NUL, or onLine asked to stop.
    template <typename OnLine> bool feed(std::string_view piece, OnLine&& onLine) {
        return parts_.feed(piece, gather(onLine));
    }

    // Delivers the last line when the text did not end with a break. Returns false when onLine
    // has asked to stop, now or before.
    template <typename OnLine> bool finish(OnLine&& onLine) {
        return parts_.finish(gather(onLine));
    }

private:
    template <typename OnLine> auto gather(OnLine& onLine) {
        return [this, &onLine](std::string_view part, bool lineEnds) -> bool {
            if (!lineEnds) {
                partial_.append(part);
                return true;
            }
            if (partial_.empty()) {
                return onLine(part);
            }
            partial_.append(part);
            const bool more = onLine(std::string_view(partial_));
            partial_.clear();
            return more;
        };
    }

    LinePartSplitter parts_;
    std::string partial_; // the start of a line begun in an earlier piece
};

} // namespace vellumo
