#include "core/charsets/CodePage.h"

namespace vellumo {

int codePageOf(CharsetCode code) noexcept {
    const Charset* charset = findCharset(code);
    return charset != nullptr ? charset->codePage : kDosCodePage;
}

bool isDoubleByteCodePage(int codePage) noexcept {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

std::string icuConverterName(int codePage) {
    switch (codePage) {
    case kDosCodePage:
        // ICU knows the DOS code page by IBM's name for it, not by a Windows one.
        return "ibm-437";
    case 10000:
        return "macintosh";
    default:
        return "windows-" + std::to_string(codePage);
    }
}

} // namespace vellumo
