#pragma once

#include <filesystem>

namespace vellumo {

// The program file this process runs, as the bytes the file system names it by, whatever their
// encoding: the settings file goes beside it and the desktop entry starts it, so a path that is
// not UTF-8 must arrive unchanged. Empty when the system does not say.
std::filesystem::path runningExecutable();

// The file a link such as /proc/self/exe leads to, read without any conversion. The kernel adds
// " (deleted)" to the target of a program file that was removed or replaced while it ran (as a
// package upgrade does); that mark is dropped, so that the path names where the program lives.
// Empty when the link cannot be read.
std::filesystem::path executableBehind(const std::filesystem::path& link);

} // namespace vellumo
