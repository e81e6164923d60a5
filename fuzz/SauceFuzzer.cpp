// Any bytes as the end of a file: a trailer is found exactly when the last 128 bytes are a
// record whose fields make sense; it starts within the file and no earlier than the most a
// trailer can take; read from a tail of the file at an offset it says the same; and the text
// before it never loses a byte that the record does not account for.
#include "FuzzCheck.h"
#include "core/document/SauceRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto trailer = vellumo::findSauceTrailer(file);
    if (!trailer) {
        FUZZ_CHECK(size < vellumo::kSauceRecordSize ||
                   !vellumo::isSauceRecord(file.substr(size - vellumo::kSauceRecordSize)));
        return 0;
    }
    FUZZ_CHECK(vellumo::isSauceRecord(file.substr(size - vellumo::kSauceRecordSize)));
    FUZZ_CHECK(trailer->start <= size - vellumo::kSauceRecordSize);
    FUZZ_CHECK(size - trailer->start <= vellumo::kMostSauceTrailerBytes);
    const std::size_t taken = size - static_cast<std::size_t>(trailer->start);
    const std::size_t comments = trailer->record.comments.size();
    // The record, its comment block when found, and one 0x1A: nothing more.
    const std::size_t block = comments == 0 ? 0 : 5 + 64 * comments;
    FUZZ_CHECK(taken == vellumo::kSauceRecordSize + block ||
               taken == vellumo::kSauceRecordSize + block + 1);
    FUZZ_CHECK(comments == 0 || comments == trailer->record.commentCount);
    FUZZ_CHECK(trailer->record.title.size() <= 35 && trailer->record.fontName.size() <= 22);

    const std::string padded = std::string(1000, ' ') + std::string(file);
    const std::size_t tailStart =
        padded.size() - std::min(padded.size(), vellumo::kMostSauceTrailerBytes);
    const auto fromTail =
        vellumo::findSauceTrailer(std::string_view(padded).substr(tailStart), tailStart);
    FUZZ_CHECK(fromTail.has_value());
    // Blanks before the file can complete no comment block and add no 0x1A.
    FUZZ_CHECK(fromTail->start == trailer->start + 1000);
    return 0;
}
