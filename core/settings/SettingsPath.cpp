#include "core/settings/SettingsPath.h"

#include "core/files/FileFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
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
    host.realFolder = [](const fs::path& folder) {
        std::error_code ec;
        fs::path real = fs::weakly_canonical(fs::absolute(folder, ec), ec);
        return ec ? fs::absolute(folder, ec).lexically_normal() : real;
    };
    host.folderOwner = [](const fs::path& folder) -> std::optional<uid_t> {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            return std::nullopt;
        }
        return info.st_uid;
    };
    host.effectiveUser = ::geteuid();
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    host.xdgConfigHome = configHome != nullptr ? configHome : "";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        host.home = home;
    } else if (const passwd* user = ::getpwuid(host.effectiveUser)) {
        host.home = user->pw_dir != nullptr ? user->pw_dir : "";
    }
    return host;
}

bool isSystemFolder(const fs::path& folder) {
    const fs::path normal = folder.lexically_normal();
    auto part = normal.begin();
    if (part == normal.end() || *part != "/") {
        return false;
    }
    ++part;
    if (part == normal.end() || part->empty()) {
        return true; // the root folder itself
    }
    const std::string top = part->string();
    return top == "usr" || top == "bin" || top == "sbin" || top.starts_with("lib") ||
           top == "opt" || top == "etc" || top == "var";
}

fs::path resolveSettingsPath(const fs::path& executable, const SettingsHost& host) {
    const fs::path beside = settingsPathBeside(executable);
    const fs::path folder = host.realFolder(folderOf(beside));
    if (!isSystemFolder(folder) && host.folderOwner(folder) == host.effectiveUser) {
        return beside;
    }
    // The XDG base directory rules ignore a relative or empty $XDG_CONFIG_HOME.
    fs::path configHome;
    if (fs::path(host.xdgConfigHome).is_absolute()) {
        configHome = host.xdgConfigHome;
    } else if (fs::path(host.home).is_absolute()) {
        configHome = fs::path(host.home) / ".config";
    } else {
        // Nowhere better to go, for a user the system knows nothing of: a write then fails
        // with an error that names this path, or goes where such a user may write.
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
