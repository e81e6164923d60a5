#pragma once

#include "core/document/TextEncoding.h"
#include "core/options/CatOptions.h"

namespace vellumo {

// How the readers take a file's text for the charset option given (or not).
inline TextReading textReadingOf(CatOptions::Reading reading) noexcept {
    switch (reading) {
    case CatOptions::Reading::Charset:
        return TextReading::CodePage;
    case CatOptions::Reading::Unicode:
        return TextReading::Unicode;
    case CatOptions::Reading::Detect:
        break;
    }
    return TextReading::Detect;
}

} // namespace vellumo
