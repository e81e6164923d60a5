#pragma once

#include <stdexcept>

namespace vellumo {

// Raised by a reader of an art format when a file holds too little of the format to show
// anything: its text says what is missing, for the error a viewer gives.
class ArtFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vellumo
