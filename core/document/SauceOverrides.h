#pragma once

#include "core/document/SauceRecord.h"

#include <cstdint>
#include <optional>

namespace vellumo {

// What the user says of art in place of its SAUCE record, for art whose record lacks a flag or
// that has no record at all: an editor that wrote no record leaves a file of 160 columns or
// iCE colours drawn as 80 columns and blinking. Unset values leave the record as it is.
struct SauceOverrides {
    std::optional<bool> iceColors = std::nullopt;
    // 8 or 9 pixels.
    std::optional<int> letterSpacing = std::nullopt;
    // The art's width, for the formats whose record gives it: ANSI (and the BBS codes read as
    // ANSI) and BinaryText, which holds half of it in its file type.
    std::optional<std::uint16_t> columns = std::nullopt;

    bool any() const noexcept { return iceColors || letterSpacing || columns; }
};

// Where a format's record keeps its width.
enum class SauceWidthField { CharacterColumns, BinaryTextHalfColumns };

// The record that reading goes by: `record` as the overrides amend it. A file without one gets a
// blank record of the format's data type first (character art, or BinaryText), but only when an
// override is given: without any, the result is `record` as it was.
std::optional<SauceRecord> amendedSauceRecord(std::optional<SauceRecord> record,
                                              const SauceOverrides& overrides,
                                              SauceWidthField widthField);

} // namespace vellumo
