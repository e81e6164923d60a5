#pragma once

#include "core/document/ReadableFile.h"
#include "core/document/SauceRecord.h"
#include "core/document/TextEncoding.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace vellumo {

// What a reader needs to know of a file before it reads the text in pieces: where the text
// stops (a SAUCE trailer) and how it is written.
struct TextSurvey {
    std::optional<SauceTrailer> trailer;
    TextEncoding encoding = TextEncoding::CodePage;

    // The offset where the text stops at the latest: the trailer's start, else no limit.
    std::uint64_t textLimit() const noexcept {
        return trailer ? trailer->start : std::numeric_limits<std::uint64_t>::max();
    }
};

// How much of the text detection looks at.
enum class Detection : std::uint8_t {
    ByteOrderMark, // the first bytes alone: enough to tell which Unicode form a file is in
    WholeText,     // everything before the trailer, as far as `maxBytes` allows
};

// How much detection a way of reading needs: a reader told the form looks at the mark alone.
Detection detectionFor(TextReading reading) noexcept;

// The form the text is read in: a code page's bytes (TextEncoding::CodePage), or a Unicode form
// when the reading asks for Unicode or detection found one; Unicode asked of a file that has no
// mark is read as UTF-8.
TextEncoding formToRead(TextReading reading, TextEncoding detected) noexcept;

// Reads the file's last bytes for a trailer and its text for the encoding, through readAt, so
// that read() still starts at the beginning. When the text goes on past `maxBytes`, detection
// judges what it has seen.
TextSurvey surveyText(const ReadableFile& file, Detection detection,
                      std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

} // namespace vellumo
