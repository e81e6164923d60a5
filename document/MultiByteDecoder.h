#pragma once

#include "document/IcuConverter.h"
#include "document/LineDecoder.h"

#include <vector>

namespace vellumo {

// Decodes a double-byte code page (Shift JIS, Hangeul, GBK, Big5) through an ICU converter
// that stays open for the decoder's life and is reset for every line.
//
// A character takes as many cells as the bytes that encoded it, as on the fixed-pitch screens
// this text was written for: a two-byte box-drawing character or a two-byte letter spans two
// cells, a one-byte half-width katakana one, so art mixing them keeps its columns.
//
// The converter and a scratch buffer are reused between calls, so one decoder must not be used
// from two threads at once.
class MultiByteDecoder final : public LineDecoder {
public:
    explicit MultiByteDecoder(const char* icuName);

    void decode(std::string_view bytes, DecodedLine& out) const override;
    void appendUtf8(std::string_view bytes, std::string& out) const override;

private:
    // The line as UTF-16, in scratch_; valid until the next call. offsets_[i] is the index of
    // the byte that began the character of unit i.
    std::u16string_view toUtf16(std::string_view bytes) const;

    IcuConverter converter_;
    mutable std::vector<UChar> scratch_;
    mutable std::vector<int32_t> offsets_;
};

} // namespace vellumo
