#pragma once

#include <string_view>

namespace vellumo {

// Gives an open regular file new contents in place, for a file that no new version can be made
// beside (its folder is not the user's to write) or whose replacement would change hands: the
// file keeps its owner, permissions and links, as a file written by the Windows profile
// functions does. `oldBytes` must be what the file holds, and fd must be open for writing.
//
// The room for the new contents is taken first, so that a full disk or a size limit refuses the
// write before any byte has changed; should a write still fail, the bytes it changed get their
// old values back and the file its old size. Only the bytes that differ are written. Returns 0,
// or the errno value of the step that failed.
int rewriteInPlace(int fd, std::string_view oldBytes, std::string_view newBytes);

} // namespace vellumo
