#include "core/document/DocumentFacts.h"

#include "core/document/ReadableFile.h"
#include "core/document/TextSurvey.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace vellumo {

namespace {

// Where the text would end read by bytes (its first NUL) and, when it starts with a UTF-16 mark,
// read as UTF-16 (its first zero unit), found as the text goes by in pieces.
class TextEndFinder {
public:
    void feed(std::string_view piece) {
        if (seen_ == 0) {
            units_ = piece.starts_with("\xFF\xFE") || piece.starts_with("\xFE\xFF");
        }
        if (!nul_) {
            if (const void* nul = std::memchr(piece.data(), '\0', piece.size())) {
                nul_ = seen_ +
                       static_cast<std::uint64_t>(static_cast<const char*>(nul) - piece.data());
            }
        }
        // Units start after the two bytes of the mark, at even offsets.
        for (std::size_t i = 0; units_ && !zeroUnit_ && i < piece.size(); ++i) {
            const std::uint64_t offset = seen_ + i;
            if (offset < 2) {
                continue;
            }
            if (offset % 2 == 0) {
                unitStartsZero_ = piece[i] == '\0';
            } else if (unitStartsZero_ && piece[i] == '\0') {
                zeroUnit_ = offset - 1;
            }
        }
        seen_ += piece.size();
    }

    // Whether more text can move neither end.
    bool found() const noexcept { return nul_ && (zeroUnit_ || !units_); }

    std::optional<std::uint64_t> nul() const noexcept { return nul_; }
    std::optional<std::uint64_t> zeroUnit() const noexcept { return zeroUnit_; }

private:
    std::uint64_t seen_ = 0;
    bool units_ = false;
    bool unitStartsZero_ = false;
    std::optional<std::uint64_t> nul_;
    std::optional<std::uint64_t> zeroUnit_;
};

} // namespace

DocumentFacts readDocumentFacts(const std::filesystem::path& path) {
    const ReadableFile file(path);
    // The trailer, from the file's last bytes; the encoding is judged below, with the text.
    const TextSurvey survey = surveyText(file, Detection::ByteOrderMark);
    const std::uint64_t textLimit = survey.textLimit();

    TextEncodingDetector detector;
    TextEndFinder ends;
    std::string head; // the first bytes of the text, for the byte-order marks
    bool detecting = true;
    bool reachedEnd = false;
    std::uint64_t at = 0;
    // Small enough to stay in the processor's cache, large enough to make few system calls.
    std::string buffer(std::size_t{128} << 10, '\0');
    while (at < textLimit && (detecting || !ends.found())) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), textLimit - at));
        const std::size_t count = file.readAt(buffer.data(), wanted, at);
        if (count == 0) {
            reachedEnd = true;
            break;
        }
        const std::string_view piece(buffer.data(), count);
        if (head.size() < 3) {
            head.append(piece.substr(0, 3 - head.size()));
        }
        if (detecting) {
            detecting = detector.feed(piece);
        }
        ends.feed(piece);
        at += count;
    }

    DocumentFacts facts;
    if (survey.trailer) {
        facts.fileSize = file.size();
    } else {
        // Read to its end, a file that reports no size (as /proc files do) tells it all the same.
        facts.fileSize = reachedEnd ? at : std::max(at, file.size());
    }
    facts.encoding = detector.result();
    facts.byteOrderMark = byteOrderMarkLength(head, facts.encoding) > 0;
    const TextEnd::Reason atEnd =
        survey.trailer ? TextEnd::Reason::SauceTrailer : TextEnd::Reason::EndOfFile;
    const std::uint64_t textSize = survey.trailer ? textLimit : facts.fileSize;
    const std::optional<std::uint64_t> stop =
        isUtf16(facts.encoding) ? ends.zeroUnit() : ends.nul();
    facts.textEnd =
        stop && *stop < textSize ? TextEnd{TextEnd::Reason::Nul, *stop} : TextEnd{atEnd, textSize};
    if (survey.trailer) {
        facts.sauce = survey.trailer->record;
    }
    return facts;
}

} // namespace vellumo
