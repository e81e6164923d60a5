#pragma once

#include <filesystem>
#include <string>

namespace vellumo {

// What --info tells of a file, one "name: value" a line: its text encoding, size, where its text
// ends and why, and the fields of its SAUCE record when it has one (text fields decoded from
// code page 437). Throws OpenError as reading the file does.
std::string fileInfo(const std::filesystem::path& file);

} // namespace vellumo
