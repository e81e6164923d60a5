#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace vellumo {

// The executable's path with the extension of its file name (the text after the last ".")
// replaced by ".ini"; a name without one gets ".ini" appended.
std::filesystem::path settingsPathBeside(const std::filesystem::path& executable);

// What the settings path depends on beyond the executable, so the choice can be tested.
struct SettingsHost {
    // The folder with its symbolic links followed, as an absolute path.
    std::function<std::filesystem::path(const std::filesystem::path&)> realFolder;
    // Who owns the folder; nullopt when it cannot be looked at.
    std::function<std::optional<uid_t>(const std::filesystem::path&)> folderOwner;
    uid_t effectiveUser = 0;
    std::string xdgConfigHome; // $XDG_CONFIG_HOME, empty when unset
    std::string home;          // $HOME, else the user's home folder in the password database
};

SettingsHost currentSettingsHost();

// Where the settings live. Beside the executable (settingsPathBeside) when its folder is the
// user's own - owned by the effective user, as a copy unpacked in a home folder is - and not a
// system folder: the root folder, /usr, /bin, /sbin, /lib*, /opt, /etc and /var and everything
// below them are never chosen, not even for root, so that a run as root leaves no file there
// that every other user would then have to use. Otherwise (an installed program)
// <config home>/vellumo/<name>.ini, config home being $XDG_CONFIG_HOME or ~/.config; that folder
// is made at the first write.
std::filesystem::path resolveSettingsPath(const std::filesystem::path& executable,
                                          const SettingsHost& host);

// Whether settings must never be written in the folder, an absolute path: one of the system's.
bool isSystemFolder(const std::filesystem::path& folder);

// The program's title: the executable's file name cut before its first ".", the first character
// kept, the rest in lower case. Captions error reports.
std::string applicationTitle(const std::filesystem::path& executable);

} // namespace vellumo
