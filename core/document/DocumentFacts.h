#pragma once

#include "core/document/Document.h"
#include "core/document/SauceRecord.h"
#include "core/document/TextEncoding.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vellumo {

// What a Document made from a file would tell of it, without its lines.
struct DocumentFacts {
    std::uint64_t fileSize = 0;
    TextEncoding encoding = TextEncoding::CodePage;
    bool byteOrderMark = false;
    TextEnd textEnd;
    std::optional<SauceRecord> sauce;
};

// Reads a file a piece at a time for the same facts as Document::fromFile (its SAUCE record from
// the last bytes, its encoding and where its text ends from the text), with the same checks and
// errors as readDocument. Memory stays the same whatever the file's size, and reading stops once
// the text has ended.
DocumentFacts readDocumentFacts(const std::filesystem::path& path);

} // namespace vellumo
