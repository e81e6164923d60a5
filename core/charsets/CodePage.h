#pragma once

#include "core/charsets/Charset.h"

#include <span>
#include <string>

namespace vellumo {

// The code page of the DOS (OEM) charset. It also decodes any charset code that no entry has.
inline constexpr int kDosCodePage = 437;

// The code page that text under a charset code is decoded with.
int codePageOf(CharsetCode code) noexcept;

// Shift JIS, GBK, Hangeul and Big5, where a character may take two bytes.
bool isDoubleByteCodePage(int codePage) noexcept;

// The code pages a PC's text screen could be loaded with, by IBM's numbers: 437 and DOS's
// national ones, and 819 (ISO 8859-1). Art drawn on such a screen is decoded with the one its
// font was made for; whether ICU has each of them is for findSingleByteTable() to tell.
std::span<const int> screenCodePages() noexcept;

// The name of ICU's converter for a code page, e.g. "windows-1251" or "ibm-866".
std::string icuConverterName(int codePage);

} // namespace vellumo
