#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// The metadata that art tools append to a file after the DOS end-of-file byte: an optional
// comment block ("COMNT" and lines of 64 bytes) and a record of 128 bytes that starts
// "SAUCE00". Text fields hold code page 437 bytes with their trailing blanks and zeros trimmed;
// nothing here is trusted, so any value may be nonsense.
struct SauceRecord {
    std::string title;  // 35 bytes
    std::string author; // 20 bytes
    std::string group;  // 20 bytes
    std::string date;   // 8 bytes, meant as CCYYMMDD
    std::uint32_t fileSize = 0;
    std::uint8_t dataType = 0;
    std::uint8_t fileType = 0;
    std::uint16_t info[4] = {};
    std::uint8_t commentCount = 0; // as the record gives it
    std::uint8_t flags = 0;
    std::string fontName; // 22 bytes
    // The comment block's lines, trimmed; empty when the record names none or none was found.
    std::vector<std::string> comments;

    // The date as YYYY-MM-DD when it is a real calendar date, else nullopt.
    std::optional<std::string> isoDate() const;
};

inline constexpr std::size_t kSauceRecordSize = 128;
// The most bytes a trailer can take: 0x1A, "COMNT" and 255 comment lines, and the record.
inline constexpr std::size_t kMostSauceTrailerBytes = 1 + 5 + 64 * 255 + kSauceRecordSize;

// Where a trailer starts and what it holds.
struct SauceTrailer {
    std::uint64_t start = 0; // the offset in the file of its first byte
    SauceRecord record;
};

// Whether 128 bytes are a record whose fields make sense, so that hiding them hides no text:
// "SAUCE00", title, author, group and font name of printable bytes, blanks or zeros, a date of
// digits, blanks or zeros, a known data type and a file type it has. Tools leave fields blank
// or zero freely, and the numbers, flags and comment count may hold anything.
bool isSauceRecord(std::string_view record);

// Looks for a trailer at the end of a file. `tail` is the file's last bytes (at least the last
// kMostSauceTrailerBytes of it, or the whole file when smaller) and `tailStart` the offset of its
// first byte in the file. Only a record that isSauceRecord is one. A comment block or 0x1A byte
// that is not where the record says stays part of the text: no field can hide more than the trailer
// itself.
std::optional<SauceTrailer> findSauceTrailer(std::string_view tail, std::uint64_t tailStart = 0);

class ReadableFile;

// Reads the last bytes of an open file, as many as a trailer can take, and looks for one there.
std::optional<SauceTrailer> readSauceTrailer(const ReadableFile& file);

} // namespace vellumo
