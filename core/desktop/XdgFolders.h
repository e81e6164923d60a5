#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vellumo {

// The user's own freedesktop base folders.
struct XdgFolders {
    std::filesystem::path dataHome;   // $XDG_DATA_HOME, else ~/.local/share
    std::filesystem::path configHome; // $XDG_CONFIG_HOME, else ~/.config
    // The system's data folders, the most important first: $XDG_DATA_DIRS, else /usr/local/share
    // and /usr/share. Read only, for what is installed.
    std::vector<std::filesystem::path> dataDirs = {};

    // From the variables as given; a relative or empty folder variable counts as unset.
    static XdgFolders resolve(const std::string& xdgDataHome, const std::string& xdgConfigHome,
                              const std::string& home);
    // The folders $XDG_DATA_DIRS names (colon-separated); relative ones are passed over, and
    // when none is left, the default folders.
    static std::vector<std::filesystem::path> resolveDataDirs(const std::string& xdgDataDirs);
    // From this process's environment; without $HOME, the home folder of the user database.
    static XdgFolders fromEnvironment();
};

} // namespace vellumo
