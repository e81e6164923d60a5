#include "core/document/Document.h"

#include "core/document/LineBreaks.h"

#include <cstring>

namespace vellumo {

namespace {

// Length of the line break that ends just before `end`, within a line that starts at `begin`.
// Lines hold no CR or LF themselves, so the bytes just before the next line's start tell.
std::size_t breakLengthBefore(const std::string& bytes, std::size_t begin,
                              std::size_t end) noexcept {
    if (end == begin) {
        return 0;
    }
    const char last = bytes[end - 1];
    if (last == '\n') {
        return end - 1 > begin && bytes[end - 2] == '\r' ? 2 : 1;
    }
    return last == '\r' ? 1 : 0;
}

} // namespace

Document Document::fromBytes(std::string bytes) {
    Document document;
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size())) {
        bytes.resize(static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
    }
    // Neither a NUL early in a large file nor a buffer grown while reading may keep memory the
    // text does not use.
    if (bytes.capacity() - bytes.size() > bytes.size() / 8 + 64) {
        bytes.shrink_to_fit();
    }
    if (bytes.empty()) {
        return document;
    }

    // Each line's start, then one more entry just past the text: line i runs from starts[i] to
    // starts[i + 1] less the break between them.
    std::vector<std::size_t>& starts = document.lineStarts_;
    starts.reserve(bytes.size() / 64 + 2);
    starts.push_back(0);
    const char* const data = bytes.data();
    const char* const end = data + bytes.size();
    for (const char* p = findLineBreak(data, end); p != end; p = findLineBreak(p, end)) {
        p += *p == '\r' && p + 1 != end && p[1] == '\n' ? 2 : 1;
        starts.push_back(static_cast<std::size_t>(p - data));
    }
    // A break at the very end of the text already placed the end entry.
    if (starts.back() != bytes.size()) {
        starts.push_back(bytes.size());
    }
    if (starts.capacity() - starts.size() > starts.size() / 4) {
        starts.shrink_to_fit();
    }
    document.bytes_ = std::move(bytes);
    return document;
}

std::size_t Document::lineCount() const noexcept {
    return lineStarts_.empty() ? 0 : lineStarts_.size() - 1;
}

std::string_view Document::line(std::size_t index) const noexcept {
    const std::size_t begin = lineStarts_[index];
    const std::size_t next = lineStarts_[index + 1];
    const std::size_t end = next - breakLengthBefore(bytes_, begin, next);
    return std::string_view(bytes_).substr(begin, end - begin);
}

std::size_t Document::memoryUsage() const noexcept {
    return bytes_.capacity() + lineStarts_.capacity() * sizeof(std::size_t);
}

} // namespace vellumo
