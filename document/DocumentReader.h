#pragma once

#include "document/Document.h"

#include <filesystem>
#include <stdexcept>

namespace vellumo {

// Raised when a file cannot be shown. The text reads
//   Cannot open file "<absolute path>". <system description>
// and carries no closing full stop of its own.
class OpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a whole file for display. Opens read-only and never writes. Only regular files are
// read: a directory, FIFO, socket or device is refused at once without blocking. A file too
// large for memory is refused with an OpenError, never a crash.
Document readDocument(const std::filesystem::path& path);

} // namespace vellumo
