#include "core/charsets/DoubleByteUnits.h"

#include "core/charsets/CellWidth.h"
#include "core/charsets/IcuConverter.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unicode/utf16.h>
#include <vector>

namespace vellumo {

namespace {

struct Converted {
    std::vector<UChar> units;
    std::vector<int32_t> offsets;
};

// The bytes decoded in one go from a fresh state, with the offset of the byte that began the
// character of each unit.
Converted convert(UConverter* converter, std::string_view bytes, bool flush) {
    Converted out;
    out.units.resize(bytes.size() * 2 + 16);
    out.offsets.resize(out.units.size());
    ucnv_resetToUnicode(converter);
    UChar* target = out.units.data();
    const char* source = bytes.data();
    UErrorCode error = U_ZERO_ERROR;
    ucnv_toUnicode(converter, &target, out.units.data() + out.units.size(), &source,
                   bytes.data() + bytes.size(), out.offsets.data(), flush, &error);
    ucnv_resetToUnicode(converter);
    if (U_FAILURE(error)) {
        throw std::runtime_error(std::string("ICU decoding failed: ") + u_errorName(error));
    }
    const auto count = static_cast<std::size_t>(target - out.units.data());
    out.units.resize(count);
    out.offsets.resize(count);
    return out;
}

} // namespace

std::shared_ptr<const DoubleByteUnits> DoubleByteUnits::of(const char* icuName) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const DoubleByteUnits>> learned;
    const std::lock_guard lock(mutex);
    auto& units = learned[icuName];
    if (!units) {
        units = learn(icuName);
    }
    return units;
}

std::unique_ptr<DoubleByteUnits> DoubleByteUnits::learn(const char* icuName) {
    const IcuConverter converter = openIcuDecoder(icuName);
    if (ucnv_getMaxCharSize(converter.get()) > 2) {
        throw std::runtime_error(std::string("ICU converter ") + icuName +
                                 " takes more than two bytes for a character");
    }
    std::unique_ptr<DoubleByteUnits> units(new DoubleByteUnits);

    // A lead byte on its own, with more input to come, gives nothing yet.
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::string single(1, static_cast<char>(byte));
        units->leads_[byte] = convert(converter.get(), single, false).units.empty();
        // The cells of a character of this byte alone, as decoding counts them: the last code
        // point it gives decides (a lead byte alone gives U+FFFD).
        const Converted alone = convert(converter.get(), single, true);
        UChar32 last = 0xFFFD;
        for (std::size_t i = 0; i < alone.units.size();) {
            U16_NEXT(alone.units.data(), i, alone.units.size(), last);
        }
        units->singleWidth_[byte] =
            last == U'\t' && alone.units.size() == 1
                ? kTab
                : static_cast<std::uint8_t>(
                      cellWidth(static_cast<char32_t>(U_IS_SURROGATE(last) ? 0xFFFD : last)));
    }

    // Every lead byte before every byte, each pair followed by a space: a space is never a trail
    // byte, so each pair is decoded as it would be anywhere. The second byte begins a character
    // of its own exactly when the pair is not one character.
    std::string pairs;
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (!units->leads_[lead]) {
            continue;
        }
        for (unsigned trail = 0; trail < 256; ++trail) {
            pairs += static_cast<char>(lead);
            pairs += static_cast<char>(trail);
            pairs += ' ';
        }
    }
    const Converted decoded = convert(converter.get(), pairs, true);
    std::vector<bool> starts(pairs.size() + 1, false);
    for (const int32_t offset : decoded.offsets) {
        if (offset >= 0 && static_cast<std::size_t>(offset) < pairs.size()) {
            starts[static_cast<std::size_t>(offset)] = true;
        }
    }
    for (std::size_t at = 0; at < pairs.size(); at += 3) {
        if (!starts[at] || !starts[at + 2]) {
            throw std::runtime_error(std::string("ICU converter ") + icuName +
                                     " groups bytes in a way this program does not know");
        }
        const auto lead = static_cast<unsigned char>(pairs[at]);
        const auto trail = static_cast<unsigned char>(pairs[at + 1]);
        units->pairs_[lead][trail] = !starts[at + 1];
    }

    units->asciiIsOneCellEach_ = true;
    for (unsigned byte = 0; byte < 0x80; ++byte) {
        const std::uint8_t expected = byte == '\t' ? kTab : 1;
        if (units->leads_[byte] || units->singleWidth_[byte] != expected) {
            units->asciiIsOneCellEach_ = false;
        }
    }
    return units;
}

} // namespace vellumo
