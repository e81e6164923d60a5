#pragma once

#include "core/document/Document.h"
#include "core/document/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>

namespace vellumo {

// How much of a file a picture of it can show.
struct ExcerptLimits {
    std::size_t maxLines = std::numeric_limits<std::size_t>::max();
    // Bytes kept of each line; the rest of a longer line is passed over.
    std::size_t maxLineBytes = std::numeric_limits<std::size_t>::max();
    // Bytes kept of all lines together; the text is taken to end where they run out.
    std::size_t maxKeptBytes = std::numeric_limits<std::size_t>::max();
    // Bytes of the file looked at, at most.
    std::uint64_t maxReadBytes = std::numeric_limits<std::uint64_t>::max();
};

// The start of a file's text, split into lines by the document's rule (CR, LF and CR LF end a
// line, the text ends at the first NUL or at a SAUCE trailer) and bounded by the limits.
struct ArtExcerpt {
    Document document;
    // The text goes on after the lines kept.
    bool moreText = false;
    // Some line kept had its end left out.
    bool cutLines = false;
    // The text was read as Unicode and is kept as UTF-8 (UTF-16 converted, a byte-order mark
    // left out): decode it as UTF-8. Otherwise it is the file's bytes for a code page.
    bool unicode = false;
};

// Reads a file a piece at a time and keeps only what the limits allow, so that neither a huge
// file nor a huge line is ever held whole. Opens read-only and only regular files, with the same
// checks and OpenError texts as readDocument.
// Detection sees the text as far as limits.maxReadBytes allows.
ArtExcerpt readArtExcerpt(const std::filesystem::path& path, const ExcerptLimits& limits,
                          TextReading reading = TextReading::Detect);

} // namespace vellumo
