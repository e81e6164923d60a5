#pragma once

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/AnsiInterpreter.h"
#include "core/document/SauceRecord.h"

#include <optional>

namespace vellumo {

// How a stream of ANSI-like art is interpreted as its SAUCE record describes it: as wide as
// the record says (else 80 columns), with iCE colours when its flags ask for them, and no more
// rows than the limits allow.
AnsiOptions sauceAnsiOptions(const std::optional<SauceRecord>& sauce, const AnsiReadLimits& limits);

} // namespace vellumo
