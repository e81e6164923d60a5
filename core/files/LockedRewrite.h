#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace vellumo {

// Replaces the file at `path` with what `edit` makes of its bytes, holding an advisory lock
// (flock) on the file from the reading to the renaming: programs that all change the file this
// way take turns, each one building on the file the last one left, so that none undoes or mixes
// with another's change. The replacement is synced and atomic as by replaceFileAtomically. A
// file that the user may write where no new version can be made beside it (a folder the user
// may not write), or that belongs to another user, is rewritten in place instead, under the same
// lock, as by rewriteInPlace. A file that the user may not write is never changed, whatever the
// folder allows. A missing file (or a link's missing target) is made, with the path's missing
// folders; a character device such as /dev/null gets what `edit` makes of no bytes written into
// it. A file that is there but cannot be read whole, or that is neither a regular file nor a
// character device, is left alone; so is every file when anything fails. The file may be of any
// size that memory holds. Returns an empty text, or why the file was not changed.
std::string rewriteFileLocked(const std::filesystem::path& path,
                              const std::function<std::string(std::string bytes)>& edit);

} // namespace vellumo
