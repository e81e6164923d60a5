/*
 * Maps a whole file read-only and guards the mapped range, so that pages lost when the file is cut
 * short read as zeros rather than killing the process. The mapping, the guard and the descriptor
 * all live as long as the object.
 */
#include "core/document/MappedFile.h"

#include "core/document/OpenError.h"

#include <cerrno>
#include <limits>
#include <sys/mman.h>

namespace vellumo {

MappedFile::MappedFile(const std::filesystem::path& path) : file_(path) {
    const std::uint64_t size = file_.size();
    // An empty file keeps data_ null and has no guard, so faults() gives 0 and the destructor
    // unmaps nothing.
    if (size == 0) {
        return;
    }
    if (size > std::numeric_limits<std::size_t>::max() / 2) {
        throwOpenErrorFromErrno(path, ENOMEM);
    }
    void* const data = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE,
                              file_.descriptor(), 0);
    if (data == MAP_FAILED) {
        throwOpenErrorFromErrno(path, errno);
    }
    guard_ = MappedRangeGuard::watch(data, static_cast<std::size_t>(size));
    // When no guard slot is free, the new mapping is undone before throwing, so it is not leaked.
    if (!guard_) {
        ::munmap(data, static_cast<std::size_t>(size));
        throwOpenError(path, "Too many files are open at once");
    }
    data_ = static_cast<const char*>(data);
    size_ = static_cast<std::size_t>(size);
}

MappedFile::~MappedFile() {
    // Unguarded first: a fault in the range from now on is not a cut file's.
    guard_.reset();
    if (data_) {
        ::munmap(const_cast<char*>(data_), size_);
    }
}

} // namespace vellumo
