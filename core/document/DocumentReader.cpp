#include "core/document/DocumentReader.h"

#include "core/document/AvailableMemory.h"
#include "core/document/LinePartSplitter.h"
#include "core/document/LineSplitter.h"
#include "core/document/MappedFile.h"
#include "core/document/ReadableFile.h"
#include "core/document/TextSurvey.h"
#include "core/document/Utf16Transcoder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/mman.h>

namespace vellumo {

namespace {

constexpr const char* kNoMemory = "Not enough memory to hold the file";

// Whether a text of this many bytes, with its line index, fits in memory.
bool fitsInMemory(std::uint64_t bytes) {
    if (bytes > std::numeric_limits<std::size_t>::max() / 2) {
        return false;
    }
    return bytes + bytes / 8 <= availableMemory();
}

// Asks for huge pages for a large buffer before it is first touched: filling it then takes a
// few hundred page faults instead of one for every 4 KiB, which matters most in virtual
// machines. Only a hint; nothing depends on it being taken.
void adviseHugePages(char* data, std::size_t size) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
}

std::string readAll(const std::filesystem::path& path, const ReadableFile& file) {
    // One byte more than announced, so that reaching the end needs no second buffer when the
    // size stays as it was.
    const auto expected = static_cast<std::size_t>(file.size()) + 1;
    std::string bytes;
    bytes.reserve(expected);
    adviseHugePages(bytes.data(), bytes.capacity());
    bytes.resize(expected);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // The file grew while it was read (or reports no size, as /proc files do).
            const std::size_t grown = bytes.size() < 65536 ? 65536 : bytes.size() * 2;
            if (!fitsInMemory(grown)) {
                throwOpenError(path, kNoMemory);
            }
            bytes.resize(grown);
        }
        const std::size_t count = file.read(bytes.data() + filled, bytes.size() - filled);
        if (count == 0) {
            break;
        }
        filled += count;
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace

Document readDocument(const std::filesystem::path& path) {
    const ReadableFile file(path);
    if (!fitsInMemory(file.size())) {
        throwOpenError(path, kNoMemory);
    }
    try {
        return Document::fromFile(readAll(path, file));
    } catch (const std::bad_alloc&) {
        throwOpenError(path, kNoMemory);
    } catch (const std::length_error&) {
        throwOpenError(path, kNoMemory);
    }
}

Document openDocument(const std::filesystem::path& path, IndexOptions options) {
    auto file = std::make_shared<const MappedFile>(path);
    if (file->bytes().empty()) {
        // Nothing to map, or a file that states no size (as those under /proc) but has bytes
        // all the same: read to its end.
        return readDocument(path);
    }
    return Document::fromMappedFile(std::move(file), std::move(options));
}

namespace {

// Feeds a file's text to a splitter (LineSplitter or LinePartSplitter) until it wants no more:
// the bytes up to a SAUCE trailer, or for Unicode the same as UTF-8.
template <typename Splitter, typename OnLine>
bool splitFile(const std::filesystem::path& path, TextReading reading,
               const std::function<void(bool unicode)>& onForm, Splitter& splitter,
               const OnLine& onLine) {
    const ReadableFile file(path);
    const TextSurvey survey = surveyText(file, detectionFor(reading));
    const TextEncoding form = formToRead(reading, survey.encoding);
    const bool unicode = form != TextEncoding::CodePage;
    if (onForm) {
        onForm(unicode);
    }
    std::optional<Utf16Transcoder> transcoder;
    if (isUtf16(form)) {
        transcoder.emplace(form == TextEncoding::Utf16Be);
    }
    std::string converted;
    std::uint64_t left = survey.textLimit();
    bool first = true;
    // Small enough to stay in the processor's cache, large enough to make few system calls.
    std::string buffer(std::size_t{128} << 10, '\0');
    for (;;) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left));
        const std::size_t count = wanted == 0 ? 0 : file.read(buffer.data(), wanted);
        left -= count;
        std::string_view piece(buffer.data(), count);
        if (first && count > 0) {
            first = false;
            piece.remove_prefix(std::min(piece.size(), byteOrderMarkLength(piece, form)));
        }
        if (transcoder) {
            converted.clear();
            transcoder->append(piece, count == 0, converted);
            piece = converted;
        }
        if (count == 0) {
            if (!piece.empty()) {
                // What the last piece left cut, now a replacement character.
                splitter.feed(piece, onLine);
            }
            return splitter.finish(onLine);
        }
        if (!splitter.feed(piece, onLine)) {
            // The end of the text at a NUL, or a caller that wants no more.
            return splitter.finish(onLine);
        }
    }
}

} // namespace

bool readDocumentLines(const std::filesystem::path& path,
                       const std::function<bool(std::string_view line)>& onLine) {
    LineSplitter splitter;
    return splitFile(path, TextReading::CodePage, {}, splitter, onLine);
}

bool readDocumentLineParts(
    const std::filesystem::path& path,
    const std::function<bool(std::string_view part, bool lineEnds)>& onPart) {
    LinePartSplitter splitter;
    return splitFile(path, TextReading::CodePage, {}, splitter, onPart);
}

bool readDocumentLineParts(
    const std::filesystem::path& path, TextReading reading,
    const std::function<void(bool unicode)>& onForm,
    const std::function<bool(std::string_view part, bool lineEnds)>& onPart) {
    LinePartSplitter splitter;
    return splitFile(path, reading, onForm, splitter, onPart);
}

} // namespace vellumo
