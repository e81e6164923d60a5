#include "core/document/Document.h"

#include "core/document/LineBreaks.h"
#include "core/document/Utf16Units.h"

#include <algorithm>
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

// The same for lines split by 16-bit units, where a break is one or two units.
std::size_t utf16BreakLengthBefore(const std::string& bytes, std::size_t begin, std::size_t end,
                                   bool bigEndian) noexcept {
    // Only the last line can end in an odd byte, and no break follows it.
    if (end - begin < 2 || (end - begin) % 2 != 0) {
        return 0;
    }
    const std::string_view text(bytes);
    const char16_t last = utf16UnitAt(text, end - 2, bigEndian);
    if (last == u'\n') {
        return end - 2 >= begin + 2 && utf16UnitAt(text, end - 4, bigEndian) == u'\r' ? 4 : 2;
    }
    return last == u'\r' ? 2 : 0;
}

// Drops spare room that a NUL early in a large file, or a buffer grown while reading, left.
void shrinkToText(std::string& bytes) {
    if (bytes.capacity() - bytes.size() > bytes.size() / 8 + 64) {
        bytes.shrink_to_fit();
    }
}

// The form a text is read in as Unicode: the one detected; for text that detection left to a code
// page, the form its mark names, else UTF-8 (so that mistaken bytes show as U+FFFD).
TextEncoding unicodeFormOf(std::string_view text, TextEncoding detected) noexcept {
    if (detected != TextEncoding::CodePage) {
        return detected;
    }
    return byteOrderMarkLength(text, TextEncoding::Utf16Le) > 0   ? TextEncoding::Utf16Le
           : byteOrderMarkLength(text, TextEncoding::Utf16Be) > 0 ? TextEncoding::Utf16Be
                                                                  : TextEncoding::Utf8;
}

} // namespace

Document Document::fromBytes(std::string bytes) {
    Document document;
    document.fileSize_ = bytes.size();
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size())) {
        bytes.resize(static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
        document.textEnd_ = {TextEnd::Reason::Nul, bytes.size()};
    } else {
        document.textEnd_ = {TextEnd::Reason::EndOfFile, bytes.size()};
    }
    shrinkToText(bytes);
    document.bytes_ = std::move(bytes);
    document.byteTextSize_ = document.bytes_.size();
    document.buildIndex(0, document.bytes_.size());
    return document;
}

Document Document::fromFile(std::string fileBytes) {
    Document document;
    document.fileSize_ = fileBytes.size();
    std::size_t textSize = fileBytes.size();
    if (std::optional<SauceTrailer> trailer = findSauceTrailer(fileBytes)) {
        textSize = static_cast<std::size_t>(trailer->start);
        document.sauce_ = std::move(trailer->record);
    }
    fileBytes.resize(textSize);
    document.encoding_ = detectTextEncoding(fileBytes);
    document.unicodeForm_ = unicodeFormOf(fileBytes, document.encoding_);
    // Read as bytes or as UTF-8, the text ends at the first NUL; UTF-16 needs the bytes after it.
    if (const void* nul = std::memchr(fileBytes.data(), '\0', fileBytes.size())) {
        document.byteTextSize_ =
            static_cast<std::size_t>(static_cast<const char*>(nul) - fileBytes.data());
    } else {
        document.byteTextSize_ = fileBytes.size();
    }
    if (!isUtf16(document.unicodeForm_)) {
        fileBytes.resize(document.byteTextSize_);
    }
    shrinkToText(fileBytes);
    document.bytes_ = std::move(fileBytes);
    if (document.sauce_) {
        document.trailerStart_ = textSize;
    }
    document.splitLines(document.encoding_ != TextEncoding::CodePage);
    return document;
}

Document::~Document() = default;

Document Document::fromMappedFile(std::shared_ptr<const MappedFile> file, IndexOptions options) {
    Document document;
    const std::string_view bytes = file->bytes();
    document.fileSize_ = bytes.size();
    std::size_t textSize = bytes.size();
    if (std::optional<SauceTrailer> trailer = findSauceTrailer(bytes)) {
        textSize = static_cast<std::size_t>(trailer->start);
        document.sauce_ = std::move(trailer->record);
        document.trailerStart_ = textSize;
    }
    const std::string_view text = bytes.substr(0, textSize);
    TextEncodingDetector detector;
    detector.feed(text.substr(
        0, static_cast<std::size_t>(std::min<std::uint64_t>(text.size(), kEncodingSampleBytes))));
    document.encoding_ = detector.result(text.size() <= kEncodingSampleBytes);
    document.unicodeForm_ = unicodeFormOf(text, document.encoding_);
    document.mapped_ = std::move(file);
    document.mappedTextSize_ = textSize;
    document.faultsSeen_ = document.mapped_->faults();
    document.indexOptions_ = std::move(options);
    document.asUnicode_ = document.encoding_ != TextEncoding::CodePage;
    document.indexMapped();
    return document;
}

std::string_view Document::text() const noexcept {
    return mapped_ ? mapped_->bytes().substr(0, mappedTextSize_) : std::string_view(bytes_);
}

void Document::indexMapped() {
    // The old indexing stops before the new one starts.
    index_.reset();
    const bool utf16 = asUnicode_ && isUtf16(unicodeForm_);
    IndexedText indexed;
    indexed.bytes = text();
    indexed.owner = mapped_;
    indexed.begin = asUnicode_ ? byteOrderMarkLength(indexed.bytes, unicodeForm_) : 0;
    indexed.limit = indexed.bytes.size();
    indexed.units = LineUnits{utf16, unicodeForm_ == TextEncoding::Utf16Be};
    indexed.atLimit = trailerStart_ && mappedTextSize_ == *trailerStart_
                          ? TextEnd::Reason::SauceTrailer
                          : TextEnd::Reason::EndOfFile;
    index_ = std::make_unique<LineIndex>(std::move(indexed), indexOptions_.atOnceUpTo,
                                         indexOptions_.pacer);
    known_ = index_->progress();
}

bool Document::catchUpWithIndex() {
    if (!index_) {
        return false;
    }
    const IndexProgress now = index_->progress();
    const bool changed = now.lines != known_.lines || now.done != known_.done;
    known_ = now;
    return changed;
}

void Document::waitUntilIndexed() {
    if (index_) {
        index_->waitUntilDone();
        catchUpWithIndex();
    }
}

std::optional<std::uint64_t> Document::lineBytesBefore(std::size_t line) const {
    if (!index_) {
        return std::nullopt;
    }
    if (line == known_.lines) {
        return known_.lineBytes;
    }
    if (line < known_.lines && line % LineIndex::kLinesPerCheckpoint == 0) {
        return index_->lineBytesBefore(line);
    }
    return std::nullopt;
}

bool Document::shrunk() const noexcept {
    return mapped_ && mapped_->faults() != faultsSeen_;
}

void Document::readWhatRemains() {
    if (!mapped_) {
        return;
    }
    faultsSeen_ = mapped_->faults();
    mappedTextSize_ =
        static_cast<std::size_t>(std::min<std::uint64_t>(mappedTextSize_, mapped_->currentSize()));
    indexMapped();
}

TextEnd Document::textEnd() const noexcept {
    if (!index_) {
        return textEnd_;
    }
    if (known_.done) {
        return known_.end;
    }
    return {trailerStart_ && mappedTextSize_ == *trailerStart_ ? TextEnd::Reason::SauceTrailer
                                                               : TextEnd::Reason::EndOfFile,
            mappedTextSize_};
}

void Document::splitLines(bool asUnicode) {
    if (mapped_) {
        asUnicode_ = asUnicode;
        indexMapped();
        return;
    }
    asUnicode_ = asUnicode;
    const std::uint64_t textSize = trailerStart_.value_or(fileSize_);
    const TextEnd::Reason atEnd =
        trailerStart_ ? TextEnd::Reason::SauceTrailer : TextEnd::Reason::EndOfFile;
    if (asUnicode && isUtf16(unicodeForm_)) {
        const std::size_t end = buildUtf16Index(byteOrderMarkLength(bytes_, unicodeForm_),
                                                unicodeForm_ == TextEncoding::Utf16Be);
        textEnd_ =
            end < bytes_.size() ? TextEnd{TextEnd::Reason::Nul, end} : TextEnd{atEnd, textSize};
        return;
    }
    const std::size_t end = byteTextSize_;
    textEnd_ = end < textSize ? TextEnd{TextEnd::Reason::Nul, end} : TextEnd{atEnd, textSize};
    buildIndex(asUnicode ? byteOrderMarkLength(bytes_, unicodeForm_) : 0, end);
}

void Document::buildIndex(std::size_t begin, std::size_t end) {
    lineStarts_.clear();
    if (begin >= end) {
        lineStarts_.shrink_to_fit();
        return;
    }
    // Each line's start, then one more entry just past the text: line i runs from starts[i] to
    // starts[i + 1] less the break between them.
    std::vector<std::size_t>& starts = lineStarts_;
    starts.reserve((end - begin) / 64 + 2);
    starts.push_back(begin);
    const char* const data = bytes_.data();
    const char* const stop = data + end;
    for (const char* p = findLineBreak(data + begin, stop); p != stop; p = findLineBreak(p, stop)) {
        p += *p == '\r' && p + 1 != stop && p[1] == '\n' ? 2 : 1;
        starts.push_back(static_cast<std::size_t>(p - data));
    }
    // A break at the very end of the text already placed the end entry.
    if (starts.back() != end) {
        starts.push_back(end);
    }
    if (starts.capacity() - starts.size() > starts.size() / 4) {
        starts.shrink_to_fit();
    }
}

std::size_t Document::buildUtf16Index(std::size_t begin, bool bigEndian) {
    lineStarts_.clear();
    const std::string_view text(bytes_);
    std::vector<std::size_t>& starts = lineStarts_;
    starts.reserve((text.size() - std::min(begin, text.size())) / 128 + 2);
    starts.push_back(begin);
    std::size_t at = begin;
    for (; at + 1 < text.size(); at += 2) {
        const char16_t unit = utf16UnitAt(text, at, bigEndian);
        if (unit == u'\0') {
            break;
        }
        if (unit == u'\n') {
            starts.push_back(at + 2);
        } else if (unit == u'\r') {
            const bool pair = at + 3 < text.size() && utf16UnitAt(text, at + 2, bigEndian) == u'\n';
            if (pair) {
                at += 2;
            }
            starts.push_back(at + 2);
        }
    }
    // An odd last byte belongs to the last line, where it shows as a replacement character.
    const std::size_t end = at + 1 == text.size() ? text.size() : at;
    if (starts.back() != end) {
        starts.push_back(end);
    }
    if (starts.size() == 1) {
        starts.clear();
    }
    if (starts.capacity() - starts.size() > starts.size() / 4) {
        starts.shrink_to_fit();
    }
    return end;
}

std::size_t Document::lineCount() const noexcept {
    if (index_) {
        return known_.lines;
    }
    return lineStarts_.empty() ? 0 : lineStarts_.size() - 1;
}

std::string_view Document::line(std::size_t index) const noexcept {
    if (index_) {
        const auto [begin, end] = index_->line(index, known_);
        return text().substr(begin, end - begin);
    }
    const std::size_t begin = lineStarts_[index];
    const std::size_t next = lineStarts_[index + 1];
    const std::size_t end =
        next -
        (asUnicode_ && isUtf16(unicodeForm_)
             ? utf16BreakLengthBefore(bytes_, begin, next, unicodeForm_ == TextEncoding::Utf16Be)
             : breakLengthBefore(bytes_, begin, next));
    return std::string_view(bytes_).substr(begin, end - begin);
}

std::size_t Document::memoryUsage() const noexcept {
    if (index_) {
        return index_->memoryUsage();
    }
    return bytes_.capacity() + lineStarts_.capacity() * sizeof(std::size_t);
}

} // namespace vellumo
