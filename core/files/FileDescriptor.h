#pragma once

#include <string_view>

namespace vellumo {

// An open file descriptor, closed when the object goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    // Closes now, so the caller can see an error that close reports (as NFS does for writes).
    int reset();

private:
    int fd_;
};

// Writes all of the bytes to the descriptor, going on after interruptions. Returns 0 or the
// errno value of the write that failed.
int writeAll(int fd, std::string_view bytes);

} // namespace vellumo
