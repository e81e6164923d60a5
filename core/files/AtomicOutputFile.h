#pragma once

#include "core/files/AtomicReplacement.h"
#include "core/files/ResolvedFile.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vellumo {

// A file written under a temporary name in its own folder and given its real name only once
// complete, so that a failure or an interruption never leaves a partial file under that name,
// and a file already there stays as it was until the new one replaces it whole.
//
// A file already there keeps its permissions; a new one gets the usual ones (0666 less the
// umask). A symbolic link is followed by the kernel (and so by its rules for links in shared
// folders), so that the file it points to is replaced and the link stays; a link to a file that
// is not there yet makes that file. Any name that fits in its folder can be written. The data
// is not forced to the disk: what is written here can always be made again.
class AtomicOutputFile {
public:
    explicit AtomicOutputFile(std::filesystem::path path);
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    // Makes the temporary file. False, with error() telling why, when the folder takes no new
    // file or the name is a folder or a file that may not be written.
    bool open();
    // Writes all of the data and renames the file. False, with error(), when either fails; the
    // temporary file is then removed.
    bool commit(std::string_view data) { return commit({data}); }
    // The same with the data in pieces, written one after another.
    bool commit(std::initializer_list<std::string_view> pieces);
    // Removes the temporary file; the real one stays as it was.
    void discard();

    const std::string& error() const { return error_; }
    // The path it was made for, as given.
    const std::filesystem::path& path() const { return path_; }

    // Whether writing this file would replace `other` itself, under its own name or another
    // (a link, a path through another folder).
    bool replaces(const std::filesystem::path& other) const;

private:
    bool fail(int error);

    std::filesystem::path path_;
    // The file found behind the path, while open.
    ResolvedFile target_;
    AtomicReplacement replacement_;
    std::string error_;
};

} // namespace vellumo
