#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace vellumo {

// The executable's path with the extension of its file name (the text after the last ".")
// replaced by ".ini"; a name without one gets ".ini" appended.
std::filesystem::path settingsPathBeside(const std::filesystem::path& executable);

// What the settings path depends on beyond the executable, so the choice can be tested.
struct SettingsHost {
    std::function<bool(const std::filesystem::path&)> exists;
    std::function<bool(const std::filesystem::path&)> folderWritable;
    std::string xdgConfigHome; // $XDG_CONFIG_HOME, empty when unset
    std::string home;          // $HOME
};

SettingsHost currentSettingsHost();

// The settings file beside the executable, unless none exists there and that folder is not
// writable (an installed binary): then <config home>/vellumo/<name>.ini, config home being
// $XDG_CONFIG_HOME or ~/.config.
std::filesystem::path resolveSettingsPath(const std::filesystem::path& executable,
                                          const SettingsHost& host);

// The program's title: the executable's file name cut before its first ".", the first character
// kept, the rest in lower case. Captions error reports.
std::string applicationTitle(const std::filesystem::path& executable);

} // namespace vellumo
