// The first byte picks a charset (or a code no entry has); the rest is one line. Decoding must
// keep the cell columns in order, and appendUtf8 must give exactly the decoded characters as
// valid UTF-8.
#include "FuzzCheck.h"
#include "document/LineDecoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unicode/utf8.h>

namespace {

// Decoders are made once and kept, as the viewer does.
const vellumo::LineDecoder& decoderFor(std::uint8_t choice) {
    const auto table = vellumo::charsets();
    static std::array<std::unique_ptr<vellumo::LineDecoder>, 17> decoders;
    const std::size_t index = choice % decoders.size();
    if (!decoders[index]) {
        const vellumo::CharsetCode code = index < table.size() ? table[index].code : 44;
        decoders[index] = vellumo::makeLineDecoder(code);
    }
    return *decoders[index];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const vellumo::LineDecoder& decoder = decoderFor(data[0]);
    const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);

    static vellumo::DecodedLine decoded;
    decoder.decode(line, decoded);
    FUZZ_CHECK(decoded.column.size() == decoded.text.size() + 1);
    FUZZ_CHECK(decoded.column.front() == 0);
    FUZZ_CHECK(decoded.text.size() <= line.size());
    FUZZ_CHECK(decoded.text.size() * 2 >= line.size());
    std::string expected;
    for (std::size_t i = 0; i < decoded.text.size(); ++i) {
        const auto c = static_cast<UChar32>(decoded.text[i]);
        FUZZ_CHECK(c >= 0 && c <= 0x10FFFF && !U_IS_SURROGATE(c));
        const std::uint32_t step = decoded.column[i + 1] - decoded.column[i];
        FUZZ_CHECK(decoded.column[i + 1] >= decoded.column[i]);
        FUZZ_CHECK(c == '\t' ? decoded.column[i + 1] % 8 == 0 && step >= 1 : step <= 2);
        char buffer[4];
        std::size_t length = 0;
        U8_APPEND_UNSAFE(buffer, length, c);
        expected.append(buffer, length);
    }

    std::string utf8 = "x";
    decoder.appendUtf8(line, utf8);
    FUZZ_CHECK(utf8.compare(1, std::string::npos, expected) == 0);
    return 0;
}
