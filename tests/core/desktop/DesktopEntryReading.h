#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo::test {

// The value of key in a desktop entry's [Desktop Entry] group, as the file holds it.
std::optional<std::string> desktopEntryValue(std::string_view entry, std::string_view key);

// An Exec value read back the way a launcher reads it: the string escapes undone, then the
// arguments split with their quoting removed, then "%%" turned into "%". A field code such as %f
// standing alone stays as it is. Nullopt when the line breaks the quoting or field-code rules.
std::optional<std::vector<std::string>> execArguments(std::string_view exec);

} // namespace vellumo::test
