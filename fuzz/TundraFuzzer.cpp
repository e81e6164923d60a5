// The input is a whole TundraDraw file. Art with the header keeps its 80 columns, stays within
// its rows and comes out the same when the file arrives in two pieces cut anywhere; without
// the header it is no art.
#include "FuzzCheck.h"
#include "ScreenChecks.h"
#include "core/formats/TundraArt.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Few rows, so that the limit is reached often.
    constexpr std::size_t kMostRows = 40;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::optional<vellumo::ArtScreen> art =
        vellumo::readTundraArt(file, std::nullopt, {.mostRows = kMostRows});
    FUZZ_CHECK(art.has_value() == file.starts_with(vellumo::kTundraHeader));
    if (!art) {
        return 0;
    }
    checkScreenShape(art->cells, vellumo::kTundraWidth, kMostRows);

    vellumo::TundraInterpreter pieces(kMostRows * vellumo::kTundraWidth);
    const std::size_t cut = data[size - 1] % (size + 1);
    pieces.feed(file.substr(0, cut));
    pieces.feed(file.substr(cut));
    FUZZ_CHECK(pieces.hasHeader());
    FUZZ_CHECK(sameScreens(pieces.takeScreen(), art->cells));
    return 0;
}
