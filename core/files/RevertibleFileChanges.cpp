#include "core/files/RevertibleFileChanges.h"

#include "core/files/AtomicReplacement.h"
#include "core/files/ResolvedFile.h"
#include "core/files/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace fs = std::filesystem;

namespace {

// Old contents larger than this are not kept, and so not replaced: the files replaced here are
// small text files and icons.
constexpr std::size_t kLargestKeptFile = std::size_t{64} << 20;

} // namespace

bool RevertibleFileChanges::makeFolders(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return true;
    }
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !makeFolders(folder.parent_path())) {
        return false;
    }
    if (::mkdir(folder.c_str(), 0700) == 0) {
        changes_.push_back({Change::Kind::MadeFolder, folder, {}});
        return true;
    }
    return errno == EEXIST && fs::is_directory(folder, error);
}

bool RevertibleFileChanges::isKept(const fs::path& file) const {
    return std::any_of(changes_.begin(), changes_.end(), [&file](const Change& change) {
        return change.kind != Change::Kind::MadeFolder &&
               change.kind != Change::Kind::RemovedFolder && change.path == file;
    });
}

bool RevertibleFileChanges::replaceFile(const fs::path& file, std::string_view bytes) {
    // What is kept and put back is the file the links lead to, so that the links stay links.
    // A link to a missing file has that file made here (and removed again if it is not
    // replaced), which counts as a file made, not one replaced.
    ResolvedFile located;
    if (located.open(file, ResolvedFile::Access::Locate) != 0) {
        return false;
    }
    const fs::path target = located.name;
    // Only the first change of a file needs its old contents: that is what goes back.
    if (!isKept(target)) {
        WholeFile old = located.made ? WholeFile{} : readWholeFile(target, kLargestKeptFile);
        if (old.state == WholeFile::State::Failed) {
            return false;
        }
        if (!makeFolders(target.parent_path())) {
            return false;
        }
        if (old.state == WholeFile::State::Read) {
            changes_.push_back({Change::Kind::ReplacedFile, target, std::move(old.bytes)});
        } else {
            changes_.push_back({Change::Kind::MadeFile, target, {}});
        }
    }
    return replaceFileAtomically(target, bytes) == 0;
}

bool RevertibleFileChanges::removeFile(const fs::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        return errno == ENOENT;
    }
    if (S_ISLNK(status.st_mode)) {
        std::error_code error;
        const fs::path target = fs::read_symlink(file, error);
        if (error) {
            return false;
        }
        changes_.push_back({Change::Kind::RemovedLink, file, target.string()});
    } else if (S_ISREG(status.st_mode)) {
        WholeFile old = readWholeFile(file, kLargestKeptFile);
        if (old.state != WholeFile::State::Read) {
            return false;
        }
        // Put back as a replacement: the name exists again with its old contents.
        changes_.push_back({Change::Kind::ReplacedFile, file, std::move(old.bytes)});
    } else {
        return false;
    }
    if (::unlink(file.c_str()) != 0) {
        changes_.pop_back();
        return errno == ENOENT;
    }
    return true;
}

bool RevertibleFileChanges::removeFolderIfEmpty(const fs::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISDIR(status.st_mode)) {
        return true;
    }
    if (::rmdir(folder.c_str()) != 0) {
        return errno == ENOTEMPTY || errno == EEXIST;
    }
    changes_.push_back({Change::Kind::RemovedFolder, folder, {}, status.st_mode & 07777});
    return true;
}

bool RevertibleFileChanges::revert() {
    bool complete = true;
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
        switch (change->kind) {
        case Change::Kind::ReplacedFile:
            complete = replaceFileAtomically(change->path, change->oldBytes) == 0 && complete;
            break;
        case Change::Kind::RemovedLink:
            complete = (::symlink(change->oldBytes.c_str(), change->path.c_str()) == 0 ||
                        errno == EEXIST) &&
                       complete;
            break;
        case Change::Kind::RemovedFolder:
            // mkdir's mode passes through the umask; the folder's own bits are put back after.
            complete = (::mkdir(change->path.c_str(), 0700) == 0 || errno == EEXIST) &&
                       ::chmod(change->path.c_str(), static_cast<mode_t>(change->mode)) == 0 &&
                       complete;
            break;
        case Change::Kind::MadeFile:
            complete = (::unlink(change->path.c_str()) == 0 || errno == ENOENT) && complete;
            break;
        case Change::Kind::MadeFolder:
            complete = (::rmdir(change->path.c_str()) == 0 || errno == ENOENT ||
                        errno == ENOTEMPTY || errno == EEXIST) &&
                       complete;
            break;
        }
    }
    changes_.clear();
    return complete;
}

void RevertibleFileChanges::keep() {
    changes_.clear();
}

} // namespace vellumo
