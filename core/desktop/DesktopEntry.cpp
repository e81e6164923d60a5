#include "core/desktop/DesktopEntry.h"

#include "core/desktop/DesktopEntryExec.h"

namespace vellumo {

std::string desktopEntryText(const DesktopEntry& entry) {
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=" +
                       escapedDesktopString(entry.name) +
                       "\n"
                       "Exec=" +
                       std::string(entry.exec) + "\n";
    if (!entry.icon.empty()) {
        text += "Icon=" + std::string(entry.icon) + "\n";
    }
    text += "MimeType=" + std::string(entry.mimeType) + ";";
    for (const std::string& type : entry.otherMimeTypes) {
        text += type + ";";
    }
    text += "\n"
            "NoDisplay=true\n"
            "Terminal=false\n";
    return text;
}

} // namespace vellumo
