#pragma once

#include <filesystem>

namespace vellumo {

// The folder a file stands in: the path's parent, or "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& file);

// Creates a missing folder and its missing parents, private to the user as the XDG base
// directory rules ask. Returns 0, or an errno value (ENOTDIR when a file stands in the way).
int makePrivateFolders(const std::filesystem::path& folder);

} // namespace vellumo
