#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vellumo::test {

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder {
public:
    // In the system's folder for temporary files ($TMPDIR, else /tmp).
    TempFolder();
    // In `base`, such as a memory file system.
    explicit TempFolder(const std::filesystem::path& base);
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

    // Writes the bytes as a file in the folder, making the folders on its way, and returns its
    // path.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view bytes) const;

    // The names in the folder, sorted, each followed by a blank: to see that no temporary file
    // was left behind.
    std::string listing() const;

private:
    std::filesystem::path path_;
};

// The bytes of a file; empty when there is no file (as a missing settings file reads). Throws
// when something is there that cannot be read.
std::string readFile(const std::filesystem::path& path);

// Writes the bytes as the whole file, making the folders on its way. Throws when it cannot.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// Every regular file and symbolic link below the folder, by relative path, with its bytes (a
// link's bytes being "-> target").
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder);

// The same with the folders too (their bytes being "folder"), and each entry's permission bits
// in octal before its bytes.
std::map<std::string, std::string> snapshotWithFolders(const std::filesystem::path& folder);

} // namespace vellumo::test
