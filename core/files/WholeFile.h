#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <sys/stat.h>

namespace vellumo {

// A file read whole, or why it could not be. The files the program keeps for the user (its
// settings file, the desktop's association files) are read this way before they are replaced: a
// file that cannot be read completely must never be replaced, as that would drop what it holds.
struct WholeFile {
    enum class State { Read, Missing, Failed };
    State state = State::Missing;
    std::string bytes;
    std::string failure; // why it could not be read, for State::Failed
};

// No limit but the memory there is.
inline constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

// The whole file, if it is a regular file of at most maxBytes. Never blocks on a FIFO.
WholeFile readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// The same from a file already open, whose fstat is `info`, read from where fd stands.
WholeFile readWholeOpenFile(int fd, const struct stat& info, std::size_t maxBytes);

} // namespace vellumo
