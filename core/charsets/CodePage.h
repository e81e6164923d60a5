#pragma once

#include "core/charsets/Charset.h"

#include <string>

namespace vellumo {

// The code page of the DOS (OEM) charset. It also decodes any charset code that no entry has.
inline constexpr int kDosCodePage = 437;

// The code page that text under a charset code is decoded with.
int codePageOf(CharsetCode code) noexcept;

// Shift JIS, GBK, Hangeul and Big5, where a character may take two bytes.
bool isDoubleByteCodePage(int codePage) noexcept;

// The name of ICU's converter for a code page, e.g. "windows-1251".
std::string icuConverterName(int codePage);

} // namespace vellumo
