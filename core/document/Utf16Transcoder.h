#pragma once

#include <string>
#include <string_view>

namespace vellumo {

// Turns UTF-16 text that arrives in pieces into UTF-8, for readers that split and decode lines
// as bytes: CR, LF and U+0000 become the bytes the reading rule looks for, so the lines come out
// as the same characters. A character cut between two pieces is kept until the next; a lone
// surrogate and an odd last byte each become U+FFFD.
class Utf16Transcoder {
public:
    explicit Utf16Transcoder(bool bigEndian) : bigEndian_(bigEndian) {}

    // Appends the piece as UTF-8; `last` when no piece follows.
    void append(std::string_view piece, bool last, std::string& out);

private:
    bool bigEndian_;
    std::string carry_; // the start of a character the last piece cut
};

} // namespace vellumo
