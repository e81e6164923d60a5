#include "support/ShellTempFolder.h"

#include <fstream>
#include <sstream>

namespace vellumo::testing {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            files[name] = readFile(entry.path());
        }
    }
    return files;
}

std::map<std::string, std::string> snapshotWithFolders(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        const auto permissions = static_cast<unsigned>(entry.symlink_status().permissions());
        std::ostringstream described;
        described << std::oct << permissions << ' ';
        if (entry.is_symlink()) {
            described << "-> " << fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            described << "folder";
        } else if (entry.is_regular_file()) {
            described << readFile(entry.path());
        }
        entries[name] = described.str();
    }
    return entries;
}

} // namespace vellumo::testing
