// Avatar art, its width and iCE colours picked by the first byte (see BoardArtFuzz.h).
#include "BoardArtFuzz.h"
#include "core/formats/AvatarArt.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzBoardArt(data, size, vellumo::readAvatarArt, vellumo::avatarArtOptions);
}
