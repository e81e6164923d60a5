#pragma once

#include <filesystem>
#include <string>

namespace vellumo {

// The user's own freedesktop base folders.
struct XdgFolders {
    std::filesystem::path dataHome;   // $XDG_DATA_HOME, else ~/.local/share
    std::filesystem::path configHome; // $XDG_CONFIG_HOME, else ~/.config

    // From the variables as given; a relative or empty folder variable counts as unset.
    static XdgFolders resolve(const std::string& xdgDataHome, const std::string& xdgConfigHome,
                              const std::string& home);
    // From this process's environment; without $HOME, the home folder of the user database.
    static XdgFolders fromEnvironment();
};

} // namespace vellumo
