#include "core/settings/SettingsPath.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace vellumo {

namespace fs = std::filesystem;

fs::path settingsPathBeside(const fs::path& executable) {
    // The extension is the file name's last "." and what follows; a "." in a folder name does
    // not count, nor does the leading "." of a hidden file's name (".vellumo" gets ".ini"
    // appended rather than becoming ".ini").
    fs::path result = executable;
    result.replace_extension(".ini");
    return result;
}

SettingsHost currentSettingsHost() {
    SettingsHost host;
    host.exists = [](const fs::path& path) {
        std::error_code ec;
        return fs::exists(path, ec);
    };
    host.folderWritable = [](const fs::path& folder) {
        return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
    };
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    host.xdgConfigHome = configHome != nullptr ? configHome : "";
    const char* home = std::getenv("HOME");
    host.home = home != nullptr ? home : "";
    return host;
}

fs::path resolveSettingsPath(const fs::path& executable, const SettingsHost& host) {
    const fs::path beside = settingsPathBeside(executable);
    if (host.exists(beside) || host.folderWritable(beside.parent_path())) {
        return beside;
    }
    // The XDG base directory rules ignore a relative or empty $XDG_CONFIG_HOME.
    fs::path configHome;
    if (fs::path(host.xdgConfigHome).is_absolute()) {
        configHome = host.xdgConfigHome;
    } else if (fs::path(host.home).is_absolute()) {
        configHome = fs::path(host.home) / ".config";
    } else {
        // Nowhere better to go: a write then fails with an error that names this path.
        return beside;
    }
    return configHome / "vellumo" / beside.filename();
}

std::string applicationTitle(const fs::path& executable) {
    std::string title = executable.filename().string();
    title = title.substr(0, title.find('.'));
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z') {
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
        }
    }
    return title;
}

} // namespace vellumo
