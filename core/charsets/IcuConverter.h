#pragma once

#include <memory>
#include <unicode/ucnv.h>

namespace vellumo {

struct IcuConverterCloser {
    void operator()(UConverter* converter) const noexcept { ucnv_close(converter); }
};

using IcuConverter = std::unique_ptr<UConverter, IcuConverterCloser>;

// Opens an ICU converter by name for decoding. A byte sequence that is invalid, unmapped or cut
// off at the end of the input gives one U+FFFD, whatever the code page's own substitute is, and
// bytes after it that can start a character are decoded in their own right.
// Throws std::runtime_error when ICU has no such converter.
IcuConverter openIcuDecoder(const char* name);

} // namespace vellumo
