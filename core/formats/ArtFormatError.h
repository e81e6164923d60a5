#pragma once

#include <stdexcept>

namespace vellumo {

// Raised by a reader of an art format when the bytes cannot be read as that format at all: a
// header cut short, a size no screen can hold. The text says what is wrong, in words a user
// can act on, with no path and no closing full stop, so that a caller can put it after the
// file's name (as OpenError does).
class ArtFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vellumo
