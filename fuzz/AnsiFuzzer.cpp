// The first byte picks the width (from a table that includes the edges) and whether iCE colors
// start on; the rest is ANSI art. The screen keeps its width, stays within its rows, holds no
// byte that the interpreter acts on, and comes out the same when the art arrives in two pieces
// cut anywhere.
#include "FuzzCheck.h"
#include "core/ansi/AnsiInterpreter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool sameScreens(const vellumo::AnsiScreen& a, const vellumo::AnsiScreen& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.wasCut() != b.wasCut()) {
        return false;
    }
    for (std::size_t row = 0; row < a.height(); ++row) {
        if (a.rowBytes(row) != b.rowBytes(row)) {
            return false;
        }
        for (std::size_t column = 0; column < a.width(); ++column) {
            if (!(a.cell(row, column) == b.cell(row, column))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    constexpr std::array<std::size_t, 11> kWidths = {1, 2, 7, 8, 9, 16, 80, 132, 1000, 0, 1001};
    const std::size_t requested = kWidths[(data[0] & 0x7F) % kWidths.size()];
    const std::size_t width = vellumo::ansiWidth(requested);
    // Few rows, so that the limit is reached often.
    const vellumo::AnsiOptions options{
        .width = requested, .iceColors = (data[0] & 0x80) != 0, .mostCells = width * 40};
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const vellumo::AnsiScreen screen = vellumo::interpretAnsi(text, options);
    FUZZ_CHECK(screen.width() == width);
    FUZZ_CHECK(screen.height() <= 40);
    for (std::size_t row = 0; row < screen.height(); ++row) {
        const std::string_view bytes = screen.rowBytes(row);
        FUZZ_CHECK(bytes.size() == width);
        FUZZ_CHECK(bytes.find_first_of("\r\n\t\x1A\x1B") == std::string_view::npos);
        FUZZ_CHECK(screen.rowLooks(row).size() == width);
        for (const vellumo::AnsiScreen::LookId look : screen.rowLooks(row)) {
            FUZZ_CHECK(look < screen.lookCount());
        }
    }

    vellumo::AnsiInterpreter pieces(options);
    const std::size_t cut = text.empty() ? 0 : data[size - 1] % (text.size() + 1);
    pieces.feed(text.substr(0, cut));
    pieces.feed(text.substr(cut));
    FUZZ_CHECK(sameScreens(pieces.screen(), screen));
    return 0;
}
