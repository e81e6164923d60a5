#pragma once

#include "core/ansi/AnsiArtReading.h"
#include "core/ansi/ArtScreen.h"
#include "core/document/SauceRecord.h"
#include "core/formats/ArtFormat.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace vellumo {

// How a format's reader is called: the file's bytes before its SAUCE record (no more than the
// reader's mostBytes), the record when there is one, and the most rows the screen may keep. It
// throws ArtFormatError when the bytes hold too little to show; readArtScreen() turns that
// into the OpenError every caller handles.
struct ArtFormatReader {
    std::size_t mostBytes;
    ArtScreen (*read)(std::string_view bytes, const SauceRecord* sauce, std::size_t mostRows);
};

// The reader of a format, or nullopt for a format read the way it always was: ANSI by the
// interpreter, any other file as text unless its name or record says ANSI.
std::optional<ArtFormatReader> artFormatReader(ArtFormat format);

// A file opened to be shown: ANSI art as a reading that goes on while its top is shown, art of
// any other format read whole as readArtScreen() reads it, text as neither.
struct OpenedArtFile {
    std::unique_ptr<AnsiArtReading> reading;
    std::optional<ArtScreen> whole;
};
// Throws OpenError as readArtScreen() does.
OpenedArtFile openArtFile(const std::filesystem::path& file);

} // namespace vellumo
