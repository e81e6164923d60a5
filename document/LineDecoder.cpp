#include "document/LineDecoder.h"

#include "document/MultiByteDecoder.h"
#include "document/SingleByteDecoder.h"

#include <string>

namespace vellumo {

namespace {

constexpr int kDosCodePage = 437;

bool isDoubleByte(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

std::string icuName(int codePage) {
    switch (codePage) {
    case kDosCodePage:
        return "ibm-437";
    case 10000:
        return "macintosh";
    default:
        return "windows-" + std::to_string(codePage);
    }
}

} // namespace

std::unique_ptr<LineDecoder> makeLineDecoder(CharsetCode code) {
    const Charset* charset = findCharset(code);
    const int codePage = charset != nullptr ? charset->codePage : kDosCodePage;
    const std::string name = icuName(codePage);
    if (isDoubleByte(codePage)) {
        return std::make_unique<MultiByteDecoder>(name.c_str());
    }
    return std::make_unique<SingleByteDecoder>(name.c_str(), codePage == kDosCodePage);
}

} // namespace vellumo
