#pragma once

#include <string>
#include <string_view>

namespace vellumo {

// The text of a mimeapps.list file with desktopId made the default application for mimeType in
// its [Default Applications] group. Every other line stays as it was, byte for byte: a line that
// already names a default for mimeType gets the new value, otherwise one line is added at the
// end of the group, and the group is added at the end when there is none.
std::string withDefaultApplication(std::string_view text, std::string_view mimeType,
                                   std::string_view desktopId);

// The text of a mimeapps.list file without the lines of its [Default Applications] group that
// make desktopId, and only it, the default of a type: what withDefaultApplication added. Every
// other line stays byte for byte, other programs' defaults and other groups among them. A group
// left with nothing but blank lines goes too, and so an empty text means the file said nothing
// else.
std::string withoutDefaultApplication(std::string_view text, std::string_view desktopId);

} // namespace vellumo
