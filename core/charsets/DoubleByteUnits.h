#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace vellumo {

// How the bytes of a double-byte code page (Shift JIS, GBK, Hangeul, Big5) group into
// characters, exactly as ICU's converter groups them, and the cells each takes: enough to find
// character starts and columns in a long line without decoding it.
//
// In these code pages a character is one byte or a lead byte and a trail byte. A lead byte whose
// next byte cannot follow it stands alone (as U+FFFD) unless that byte cannot start a character
// either, in which case ICU takes the two together; which pairs go together is learned from ICU
// itself, so the grouping agrees with what it decodes, bad pairs included.
class DoubleByteUnits {
public:
    // The grouping of the ICU converter of that name, learned once per converter and shared.
    // Throws std::runtime_error when ICU has no such converter or it takes more than two bytes
    // for a character.
    static std::shared_ptr<const DoubleByteUnits> of(const char* icuName);

    // The number of bytes (1 or 2) of the character that starts at `at`, where at < line.size().
    std::size_t length(std::string_view line, std::size_t at) const noexcept {
        const auto first = static_cast<unsigned char>(line[at]);
        return leads_[first] && at + 1 < line.size() &&
                       pairs_[first][static_cast<unsigned char>(line[at + 1])]
                   ? 2
                   : 1;
    }

    // Whether a character of this one byte is a TAB, which reaches the next tab stop.
    bool isTab(unsigned char byte) const noexcept { return singleWidth_[byte] == kTab; }
    // The cells a character of one byte takes (a TAB aside). One of two bytes takes two.
    std::uint8_t singleWidth(unsigned char byte) const noexcept { return singleWidth_[byte]; }
    // Whether every byte below 0x80 is a character of one cell on its own (TAB aside), so that
    // runs of ASCII are counted without looking up each byte.
    bool asciiIsOneCellEach() const noexcept { return asciiIsOneCellEach_; }

private:
    static constexpr std::uint8_t kTab = 0xFF;

    DoubleByteUnits() = default;
    static std::unique_ptr<DoubleByteUnits> learn(const char* icuName);

    std::array<bool, 256> leads_{};
    std::array<std::bitset<256>, 256> pairs_{};
    std::array<std::uint8_t, 256> singleWidth_{};
    bool asciiIsOneCellEach_ = false;
};

} // namespace vellumo
