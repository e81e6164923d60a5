#pragma once

#include <cstdint>

namespace vellumo {

// Where a file's text ends, and why.
struct TextEnd {
    enum class Reason : std::uint8_t { EndOfFile, Nul, SauceTrailer };
    Reason reason = Reason::EndOfFile;
    std::uint64_t offset = 0; // the byte offset in the file where the text stops

    friend bool operator==(const TextEnd&, const TextEnd&) = default;
};

} // namespace vellumo
