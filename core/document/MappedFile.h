#pragma once

#include "core/document/MappedRangeGuard.h"
#include "core/document/ReadableFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vellumo {

// A regular file mapped read-only into memory, whole: its bytes are read from the disk only as
// they are looked at, and cost no memory of the program's own. Opened with ReadableFile's
// checks and errors (a directory, FIFO, socket or device is refused at once); an empty file maps
// nothing. Nothing is ever written to the file.
//
// Should another program cut the file short while it is mapped, the pages past its new end read
// as zeros (see MappedRangeGuard) and faults() counts them.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // The file's bytes as they were when it was opened (pages since lost read as zeros).
    std::string_view bytes() const noexcept { return {data_, size_}; }
    // Pages found missing so far because the file was cut short.
    std::uint64_t faults() const noexcept { return guard_ ? guard_->faults() : 0; }
    // The file's size now, which another program may have changed.
    std::uint64_t currentSize() const { return file_.currentSize(); }

private:
    ReadableFile file_;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::optional<MappedRangeGuard> guard_;
};

} // namespace vellumo
