#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// Changes to the user's files and folders, each kept with what it replaced, so that a task that
// changes several of them and fails half way can leave them as they were.
class RevertibleFileChanges {
public:
    // Makes the folder and any missing folders above it, private to the user as the XDG base
    // directory rules ask. True when it is a folder afterwards.
    bool makeFolders(const std::filesystem::path& folder);

    // Gives the file new contents at once (symbolic links followed, as replaceFileAtomically
    // does), once its old contents are kept. False, with the file as it was, when they cannot be
    // read whole or the new ones cannot be written.
    bool replaceFile(const std::filesystem::path& file, std::string_view bytes);

    // Removes the file (or the link of that name, not what it leads to), once its contents (or
    // the link's target) are kept. True when nothing is there afterwards, also when nothing was;
    // false, with the file as it was, when it cannot be kept or removed, or is a folder.
    bool removeFile(const std::filesystem::path& file);

    // Removes the folder if it is empty; true when no empty folder is left there (a folder that
    // holds something stays, and that is no failure).
    bool removeFolderIfEmpty(const std::filesystem::path& folder);

    // Takes every change back, the latest first: files that were replaced get their old contents
    // again, files and folders that were made are removed. A folder that something else has put
    // files into meanwhile stays. True when everything could be taken back.
    bool revert();

    // Forgets the changes made so far: they stay, and revert() no longer touches them.
    void keep();

private:
    struct Change {
        enum class Kind { MadeFolder, MadeFile, ReplacedFile, RemovedLink, RemovedFolder };
        Kind kind;
        std::filesystem::path path;
        std::string oldBytes; // for ReplacedFile; the link's target for RemovedLink
        unsigned mode = 0;    // the permission bits of a RemovedFolder
    };

    bool isKept(const std::filesystem::path& file) const;

    std::vector<Change> changes_;
};

} // namespace vellumo
