#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// The desktop entry through which the desktop opens the program's file type
// (<data>/applications/<id>.desktop): an application hidden from menus, as it is there only to
// open files, and not run in a terminal.
struct DesktopEntry {
    // The program's name: text a desktop entry can hold (UTF-8 without control characters other
    // than tabs and line breaks, which are escaped).
    std::string_view name;
    // The Exec value as it must stand in the file (DesktopExec::line).
    std::string_view exec;
    // The name of the program's icon; empty for no icon.
    std::string_view icon;
    // The MIME type it is there for.
    std::string_view mimeType;
    // Other MIME types it opens as well.
    std::vector<std::string> otherMimeTypes = {};
};

// The file's text. The whole file is the program's own, so nothing of an old one is kept.
std::string desktopEntryText(const DesktopEntry& entry);

} // namespace vellumo
