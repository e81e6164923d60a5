#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// The character a caption marks as its mnemonic with "&" (lower-cased when it is an ASCII
// letter), or 0 when it marks none. "&&" stands for a literal ampersand and marks nothing.
char markedMnemonic(std::string_view caption);

// Gives every caption that marks no mnemonic one of its own letters or digits that no sibling
// uses yet, so that the keyboard reaches every entry of a menu. Captions that already mark one
// keep it and reserve it. Captions are in menu syntax: "&&" is a literal ampersand. Word starts are
// preferred, then any letter or digit in order; a caption whose characters are all taken stays as
// it is. Matching ignores ASCII case.
std::vector<std::string> withMnemonics(std::span<const std::string> captions);

} // namespace vellumo
