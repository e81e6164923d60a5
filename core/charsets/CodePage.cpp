#include "core/charsets/CodePage.h"

#include <algorithm>
#include <array>

namespace vellumo {

int codePageOf(CharsetCode code) noexcept {
    const Charset* charset = findCharset(code);
    return charset != nullptr ? charset->codePage : kDosCodePage;
}

bool isDoubleByteCodePage(int codePage) noexcept {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

namespace {

constexpr std::array kScreenCodePages = {kDosCodePage, 720, 737, 775, 819, 850, 852, 855, 857, 858,
                                         860,          861, 862, 863, 864, 865, 866, 869, 872};

} // namespace

std::span<const int> screenCodePages() noexcept {
    return kScreenCodePages;
}

std::string icuConverterName(int codePage) {
    if (codePage == 10000) {
        return "macintosh";
    }
    // ICU knows the DOS code pages by IBM's names for them, not by Windows ones.
    if (std::find(kScreenCodePages.begin(), kScreenCodePages.end(), codePage) !=
        kScreenCodePages.end()) {
        return "ibm-" + std::to_string(codePage);
    }
    return "windows-" + std::to_string(codePage);
}

} // namespace vellumo
