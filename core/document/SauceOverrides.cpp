#include "core/document/SauceOverrides.h"

namespace vellumo {

namespace {

constexpr std::uint8_t kCharacterData = 1;
constexpr std::uint8_t kAnsiFile = 1;
constexpr std::uint8_t kBinaryTextData = 5;
constexpr std::uint8_t kDefaultBinaryTextHalfColumns = 80;

// The flag bits: 0 iCE colours, 1-2 letter spacing (01 eight pixels, 10 nine).
constexpr std::uint8_t kIceColors = 0x01;
constexpr std::uint8_t kLetterSpacingMask = 0x06;
constexpr std::uint8_t kEightPixels = 0x02;
constexpr std::uint8_t kNinePixels = 0x04;

SauceRecord blankRecord(SauceWidthField widthField) {
    SauceRecord record;
    if (widthField == SauceWidthField::BinaryTextHalfColumns) {
        record.dataType = kBinaryTextData;
        record.fileType = kDefaultBinaryTextHalfColumns;
    } else {
        record.dataType = kCharacterData;
        record.fileType = kAnsiFile;
    }
    return record;
}

} // namespace

std::optional<SauceRecord> amendedSauceRecord(std::optional<SauceRecord> record,
                                              const SauceOverrides& overrides,
                                              SauceWidthField widthField) {
    if (!overrides.any()) {
        return record;
    }
    if (!record) {
        record = blankRecord(widthField);
    }
    if (overrides.iceColors) {
        record->flags = static_cast<std::uint8_t>(
            *overrides.iceColors ? record->flags | kIceColors : record->flags & ~kIceColors);
    }
    if (overrides.letterSpacing) {
        const std::uint8_t spacing = *overrides.letterSpacing == 9 ? kNinePixels : kEightPixels;
        record->flags = static_cast<std::uint8_t>((record->flags & ~kLetterSpacingMask) | spacing);
    }
    if (overrides.columns) {
        if (widthField == SauceWidthField::BinaryTextHalfColumns) {
            record->fileType = static_cast<std::uint8_t>(*overrides.columns / 2);
        } else {
            record->info[0] = *overrides.columns;
        }
    }
    return record;
}

} // namespace vellumo
