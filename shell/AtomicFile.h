#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vellumo {

// Replaces the file's contents all at once: the bytes go to a temporary file in the same folder,
// which is then renamed over the file, so a reader sees the old contents or the new, never a
// part. A file that existed keeps its permission bits; a symbolic link stays a link and the file
// it points to is the one replaced. False, leaving the old file as it was, when anything fails.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole file; nullopt when it cannot be read (including when it does not exist).
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace vellumo
