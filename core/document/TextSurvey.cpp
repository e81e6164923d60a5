#include "core/document/TextSurvey.h"

#include <algorithm>
#include <string>

namespace vellumo {

Detection detectionFor(TextReading reading) noexcept {
    return reading == TextReading::Detect ? Detection::WholeText : Detection::ByteOrderMark;
}

TextEncoding formToRead(TextReading reading, TextEncoding detected) noexcept {
    const bool unicode = reading == TextReading::Unicode ||
                         (reading == TextReading::Detect && detected != TextEncoding::CodePage);
    if (!unicode) {
        return TextEncoding::CodePage;
    }
    return detected == TextEncoding::CodePage ? TextEncoding::Utf8 : detected;
}

TextSurvey surveyText(const ReadableFile& file, Detection detection, std::uint64_t maxBytes) {
    TextSurvey survey;
    const std::uint64_t size = file.size();
    if (size >= kSauceRecordSize) {
        const std::uint64_t tailStart =
            size - std::min<std::uint64_t>(size, kMostSauceTrailerBytes);
        std::string tail(static_cast<std::size_t>(size - tailStart), '\0');
        tail.resize(file.readAt(tail.data(), tail.size(), tailStart));
        // A file that shrank since it was opened has no trailer where its size said.
        if (tail.size() == size - tailStart) {
            survey.trailer = findSauceTrailer(tail, tailStart);
        }
    }

    const std::uint64_t textEnd = std::min(survey.textLimit(), maxBytes);
    const std::uint64_t wanted =
        detection == Detection::ByteOrderMark ? std::min<std::uint64_t>(textEnd, 3) : textEnd;
    TextEncodingDetector detector;
    // Small enough to stay in the processor's cache, large enough to make few system calls.
    std::string buffer(std::size_t{128} << 10, '\0');
    std::uint64_t at = 0;
    bool complete = true;
    while (at < wanted) {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), wanted - at));
        const std::size_t got = file.readAt(buffer.data(), count, at);
        if (got == 0) {
            break;
        }
        at += got;
        if (!detector.feed(std::string_view(buffer.data(), got))) {
            break;
        }
    }
    if (at == wanted && wanted < survey.textLimit() && wanted < size) {
        // The text may go on past what detection was allowed to see.
        complete = false;
    }
    survey.encoding = detector.result(complete);
    return survey;
}

} // namespace vellumo
