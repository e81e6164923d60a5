#include "core/document/SauceRecord.h"

#include "core/document/ReadableFile.h"

#include <iterator>

namespace vellumo {

namespace {

constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kCommentLineBytes = 64;
constexpr char kEndOfFile = '\x1A';

// A fixed-width field without the blanks and zeros that pad it.
std::string trimmed(std::string_view field) {
    while (!field.empty() && (field.back() == ' ' || field.back() == '\0')) {
        field.remove_suffix(1);
    }
    return std::string(field);
}

std::uint32_t littleEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

// A text field holds code page 437 characters, padded with blanks or zeros; control bytes mean
// the bytes are not a field at all.
bool isTextField(std::string_view field) {
    for (const char byte : field) {
        if (byte != '\0' && static_cast<unsigned char>(byte) < 0x20) {
            return false;
        }
    }
    return true;
}

// Digits, or blanks and zeros where a tool left the date out.
bool isDateField(std::string_view field) {
    for (const char byte : field) {
        if ((byte < '0' || byte > '9') && byte != ' ' && byte != '\0') {
            return false;
        }
    }
    return true;
}

// The highest file type of each data type, from none and character to executable. Binary text
// keeps half its width there, so any value is one.
constexpr std::uint8_t kLastFileType[] = {0, 8, 13, 3, 24, 255, 0, 9, 0};

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

std::optional<std::string> SauceRecord::isoDate() const {
    if (date.size() != 8) {
        return std::nullopt;
    }
    int digits[8] = {};
    for (std::size_t i = 0; i < 8; ++i) {
        if (date[i] < '0' || date[i] > '9') {
            return std::nullopt;
        }
        digits[i] = date[i] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) {
        return std::nullopt;
    }
    const int daysInMonth = kDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    if (day > daysInMonth) {
        return std::nullopt;
    }
    return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

bool isSauceRecord(std::string_view raw) {
    if (raw.size() != kSauceRecordSize || !raw.starts_with(kRecordId)) {
        return false;
    }
    const auto dataType = static_cast<unsigned char>(raw[94]);
    const auto fileType = static_cast<unsigned char>(raw[95]);
    return isTextField(raw.substr(7, 35 + 20 + 20)) && isDateField(raw.substr(82, 8)) &&
           dataType < std::size(kLastFileType) && fileType <= kLastFileType[dataType] &&
           isTextField(raw.substr(106, 22));
}

std::optional<SauceTrailer> findSauceTrailer(std::string_view tail, std::uint64_t tailStart) {
    if (tail.size() < kSauceRecordSize) {
        return std::nullopt;
    }
    const std::size_t recordAt = tail.size() - kSauceRecordSize;
    const std::string_view raw = tail.substr(recordAt);
    if (!isSauceRecord(raw)) {
        return std::nullopt;
    }
    SauceTrailer trailer;
    SauceRecord& record = trailer.record;
    record.title = trimmed(raw.substr(7, 35));
    record.author = trimmed(raw.substr(42, 20));
    record.group = trimmed(raw.substr(62, 20));
    record.date = trimmed(raw.substr(82, 8));
    record.fileSize = littleEndian(raw.substr(90, 4));
    record.dataType = static_cast<std::uint8_t>(raw[94]);
    record.fileType = static_cast<std::uint8_t>(raw[95]);
    for (std::size_t i = 0; i < 4; ++i) {
        record.info[i] = static_cast<std::uint16_t>(littleEndian(raw.substr(96 + 2 * i, 2)));
    }
    record.commentCount = static_cast<std::uint8_t>(raw[104]);
    record.flags = static_cast<std::uint8_t>(raw[105]);
    record.fontName = trimmed(raw.substr(106, 22));

    std::size_t start = recordAt;
    const std::size_t blockSize = kCommentId.size() + kCommentLineBytes * record.commentCount;
    if (record.commentCount > 0 && blockSize <= recordAt &&
        tail.substr(recordAt - blockSize, kCommentId.size()) == kCommentId) {
        start = recordAt - blockSize;
        for (std::size_t line = 0; line < record.commentCount; ++line) {
            record.comments.push_back(trimmed(tail.substr(
                start + kCommentId.size() + line * kCommentLineBytes, kCommentLineBytes)));
        }
    }
    if (start > 0 && tail[start - 1] == kEndOfFile) {
        --start;
    }
    trailer.start = tailStart + start;
    return trailer;
}

std::optional<SauceTrailer> readSauceTrailer(const ReadableFile& file) {
    const std::uint64_t size = file.size();
    const std::uint64_t tailStart =
        size > kMostSauceTrailerBytes ? size - kMostSauceTrailerBytes : 0;
    std::string tail(static_cast<std::size_t>(size - tailStart), '\0');
    tail.resize(file.readAt(tail.data(), tail.size(), tailStart));
    return findSauceTrailer(tail, tailStart);
}

} // namespace vellumo
