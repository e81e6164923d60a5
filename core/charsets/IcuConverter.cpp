#include "core/charsets/IcuConverter.h"

#include <stdexcept>
#include <string>
#include <unicode/ucnv_cb.h>

namespace vellumo {

namespace {

void writeReplacementCharacter(const void* /*context*/, UConverterToUnicodeArgs* args,
                               const char* /*codeUnits*/, int32_t /*length*/,
                               UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) {
        return; // reset, close or clone: nothing to write
    }
    *error = U_ZERO_ERROR;
    static const UChar kReplacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, error);
}

} // namespace

IcuConverter openIcuDecoder(const char* name) {
    UErrorCode error = U_ZERO_ERROR;
    IcuConverter converter(ucnv_open(name, &error));
    if (U_FAILURE(error) || !converter) {
        throw std::runtime_error(std::string("No ICU converter for ") + name + ": " +
                                 u_errorName(error));
    }
    ucnv_setToUCallBack(converter.get(), writeReplacementCharacter, nullptr, nullptr, nullptr,
                        &error);
    if (U_FAILURE(error)) {
        throw std::runtime_error(std::string("Cannot set up ICU converter ") + name + ": " +
                                 u_errorName(error));
    }
    return converter;
}

} // namespace vellumo
