#pragma once

#include "core/view/TextPosition.h"

namespace vellumo {

// The characters from start up to, not including, end. Empty when start == end.
struct TextSelection {
    TextPosition start;
    TextPosition end;
    bool empty() const { return !(start < end); }
};

} // namespace vellumo
