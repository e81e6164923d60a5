#pragma once

#include "core/document/Document.h"
#include "core/document/OpenError.h"
#include "core/document/TextEncoding.h"

#include <filesystem>
#include <functional>

namespace vellumo {

// Reads a whole file for display (see Document::fromFile). Opens read-only and never writes. Only
// regular files are read: a directory, FIFO, socket or device is refused at once without blocking.
// A file too large for memory is refused with an OpenError, never a crash.
Document readDocument(const std::filesystem::path& path);

// Opens a file for display without reading it first: it is mapped, and its lines are learnt
// in the background as Document::fromMappedFile says, so that a file of any size shows at
// once. The same checks and errors as readDocument; never writes.
Document openDocument(const std::filesystem::path& path, IndexOptions options = {});

// Reads a file a piece at a time and hands over its lines by the same rule, as bytes, up to a
// SAUCE trailer, with the same
// checks and errors as readDocument, for callers that pass the text on rather than keep it:
// memory stays small whatever the file's size. onLine returns false to stop early; the view it
// gets is valid only during the call. Returns false when onLine stopped the reading.
bool readDocumentLines(const std::filesystem::path& path,
                       const std::function<bool(std::string_view line)>& onLine);

// The same reading, with each line handed over in parts as the file's pieces cut it (see
// LinePartSplitter), so that not even one line is ever held whole: for callers that pass lines
// on, whatever their length. onPart returns false to stop early.
bool readDocumentLineParts(const std::filesystem::path& path,
                           const std::function<bool(std::string_view part, bool lineEnds)>& onPart);

// The same, reading the text as `reading` says. Before the first part, onForm learns whether the
// text is read as Unicode: the parts are then UTF-8 (UTF-16 converted, a byte-order mark left
// out), otherwise the file's bytes for a code page.
bool readDocumentLineParts(const std::filesystem::path& path, TextReading reading,
                           const std::function<void(bool unicode)>& onForm,
                           const std::function<bool(std::string_view part, bool lineEnds)>& onPart);

} // namespace vellumo
