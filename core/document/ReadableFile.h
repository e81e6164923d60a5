#pragma once

#include "core/document/OpenError.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace vellumo {

// A regular file opened read-only, after the checks that keep a reader from blocking or from
// touching anything else: a directory, FIFO, socket or device is refused without being opened.
// Every failure, opening or reading, is an OpenError with the usual text.
class ReadableFile {
public:
    explicit ReadableFile(std::filesystem::path path);
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    ~ReadableFile();

    // The size when opened; it may change while the file is read.
    std::uint64_t size() const { return size_; }
    // The size now, as another program may have changed it since.
    std::uint64_t currentSize() const;
    // The open file, for mapping it; stays open as long as this object lives.
    int descriptor() const { return fd_; }

    // Reads what is there, up to `size` bytes; 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size) const;

    // Reads up to `size` bytes from `offset` on, all there is up to the end of the file, without
    // moving where read() goes on.
    std::size_t readAt(char* buffer, std::size_t size, std::uint64_t offset) const;

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

} // namespace vellumo
