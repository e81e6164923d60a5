#include "core/document/ArtExcerpt.h"

#include "core/document/LineBreaks.h"
#include "core/document/ReadableFile.h"
#include "core/document/TextSurvey.h"
#include "core/document/Utf16Transcoder.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace vellumo {

namespace {

// Splits pieces of text into lines as LineSplitter does, keeping only the allowed part.
class ExcerptBuilder {
public:
    explicit ExcerptBuilder(const ExcerptLimits& limits) : limits_(limits) {}

    // Takes the next piece; false once nothing more is wanted.
    bool feed(const char* begin, const char* end) {
        if (const void* nul = std::memchr(begin, '\0', static_cast<std::size_t>(end - begin))) {
            end = static_cast<const char*>(nul);
            ended_ = true;
        }
        if (afterCr_ && begin != end) {
            afterCr_ = false;
            if (*begin == '\n') {
                ++begin;
            }
        }
        while (begin != end) {
            if (kept_.size() >= limits_.maxKeptBytes && lineSeen_ == 0) {
                // Not one more line can be kept.
                excerpt_.moreText = true;
                return false;
            }
            if (lines_ == limits_.maxLines) {
                // One more line starts here.
                excerpt_.moreText = true;
                return false;
            }
            const char* brk = findLineBreak(begin, end);
            take(begin, brk);
            if (brk == end) {
                break;
            }
            endLine();
            begin = brk + 1;
            if (*brk == '\r') {
                if (begin == end) {
                    afterCr_ = true;
                } else if (*begin == '\n') {
                    ++begin;
                }
            }
        }
        return !ended_;
    }

    // The text was cut short of its end by the reading limit.
    void stopEarly() { excerpt_.moreText = true; }

    ArtExcerpt finish() {
        if (lineSeen_ > 0 && lines_ < limits_.maxLines) {
            endLine();
        }
        excerpt_.document = Document::fromBytes(std::move(kept_));
        return std::move(excerpt_);
    }

private:
    void take(const char* begin, const char* end) {
        const auto size = static_cast<std::size_t>(end - begin);
        const std::size_t lineRoom =
            limits_.maxLineBytes - std::min(limits_.maxLineBytes, lineKept_);
        const std::size_t allRoom =
            limits_.maxKeptBytes - std::min(limits_.maxKeptBytes, kept_.size());
        const std::size_t taken = std::min({size, lineRoom, allRoom});
        kept_.append(begin, taken);
        lineKept_ += taken;
        lineSeen_ += size;
        if (taken < size) {
            excerpt_.cutLines = true;
        }
    }

    void endLine() {
        // The kept lines joined by LF give the same lines again by the document's rule.
        kept_.push_back('\n');
        ++lines_;
        lineKept_ = 0;
        lineSeen_ = 0;
    }

    const ExcerptLimits& limits_;
    ArtExcerpt excerpt_;
    std::string kept_;
    std::size_t lines_ = 0;
    std::size_t lineKept_ = 0;
    std::size_t lineSeen_ = 0;
    bool afterCr_ = false;
    bool ended_ = false;
};

} // namespace

ArtExcerpt readArtExcerpt(const std::filesystem::path& path, const ExcerptLimits& limits,
                          TextReading reading) {
    const ReadableFile file(path);
    const TextSurvey survey = surveyText(file, detectionFor(reading), limits.maxReadBytes);
    const TextEncoding form = formToRead(reading, survey.encoding);
    const bool unicode = form != TextEncoding::CodePage;
    std::optional<Utf16Transcoder> transcoder;
    if (isUtf16(form)) {
        transcoder.emplace(form == TextEncoding::Utf16Be);
    }
    ExcerptBuilder builder(limits);
    std::string buffer(std::size_t{64} << 10, '\0');
    std::string converted;
    const std::uint64_t textLimit = survey.textLimit();
    std::uint64_t budget = limits.maxReadBytes;
    std::uint64_t at = 0;
    // Feeds a piece of the file's text, converted as the form wants; false once no more is wanted.
    const auto feed = [&](std::string_view piece, bool last) {
        if (at == piece.size()) {
            piece.remove_prefix(std::min(piece.size(), byteOrderMarkLength(piece, form)));
        }
        if (transcoder) {
            converted.clear();
            transcoder->append(piece, last, converted);
            piece = converted;
        }
        // Nothing to add (the end, or a piece that was all byte-order mark) asks for more.
        return piece.empty() || builder.feed(piece.data(), piece.data() + piece.size());
    };
    for (;;) {
        if (at >= textLimit) {
            feed({}, true);
            break;
        }
        if (budget == 0) {
            // Whether anything lies beyond what may be looked at.
            char probe = 0;
            if (file.read(&probe, 1) > 0 && (probe != '\0' || isUtf16(form))) {
                builder.stopEarly();
            }
            break;
        }
        const std::size_t wanted = static_cast<std::size_t>(
            std::min({budget, textLimit - at, static_cast<std::uint64_t>(buffer.size())}));
        const std::size_t count = file.read(buffer.data(), wanted);
        at += count;
        if (count == 0) {
            feed({}, true);
            break;
        }
        if (!feed(std::string_view(buffer.data(), count), false)) {
            break;
        }
        budget -= count;
    }
    ArtExcerpt excerpt = builder.finish();
    excerpt.unicode = unicode;
    return excerpt;
}

} // namespace vellumo
