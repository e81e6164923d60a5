#include "core/desktop/XdgFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace vellumo {

namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string homeFromUserDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

std::filesystem::path chooseFolder(const std::string& variable, const std::string& home,
                                   const char* fallbackBelowHome) {
    // The base-directory rules ignore relative paths: they would depend on the current folder.
    if (!variable.empty() && std::filesystem::path(variable).is_absolute()) {
        return variable;
    }
    return std::filesystem::path(home) / fallbackBelowHome;
}

} // namespace

XdgFolders XdgFolders::resolve(const std::string& xdgDataHome, const std::string& xdgConfigHome,
                               const std::string& home) {
    return {chooseFolder(xdgDataHome, home, ".local/share"),
            chooseFolder(xdgConfigHome, home, ".config")};
}

std::vector<std::filesystem::path> XdgFolders::resolveDataDirs(const std::string& xdgDataDirs) {
    std::vector<std::filesystem::path> folders;
    std::size_t start = 0;
    while (start <= xdgDataDirs.size()) {
        std::size_t end = xdgDataDirs.find(':', start);
        if (end == std::string::npos) {
            end = xdgDataDirs.size();
        }
        const std::filesystem::path folder = xdgDataDirs.substr(start, end - start);
        if (folder.is_absolute()) {
            folders.push_back(folder);
        }
        start = end + 1;
    }
    if (folders.empty()) {
        folders = {"/usr/local/share", "/usr/share"};
    }
    return folders;
}

XdgFolders XdgFolders::fromEnvironment() {
    std::string home = environmentValue("HOME");
    if (home.empty()) {
        home = homeFromUserDatabase();
    }
    XdgFolders folders =
        resolve(environmentValue("XDG_DATA_HOME"), environmentValue("XDG_CONFIG_HOME"), home);
    folders.dataDirs = resolveDataDirs(environmentValue("XDG_DATA_DIRS"));
    return folders;
}

} // namespace vellumo
