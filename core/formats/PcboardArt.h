#pragma once

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/AnsiInterpreter.h"
#include "core/ansi/ArtScreen.h"
#include "core/document/SauceRecord.h"

#include <optional>
#include <string_view>

namespace vellumo {

// How PCBoard art is interpreted: as ANSI art with PCBoard's codes read too. An interpreter
// made with these options can be fed a file a piece at a time.
AnsiOptions pcboardArtOptions(const std::optional<SauceRecord>& sauce,
                              const AnsiReadLimits& limits = {});

// PCBoard art as a screen: `text` is what the file holds before its SAUCE trailer, `sauce`
// the trailer's record. Everything before the limits is read; codes cut off at the end are
// given as far as they go.
ArtScreen readPcboardArt(std::string_view text, const std::optional<SauceRecord>& sauce,
                         const AnsiReadLimits& limits = {});

} // namespace vellumo
