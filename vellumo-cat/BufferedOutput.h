#pragma once

#include <cstddef>
#include <string>

namespace vellumo {

// Collects output in a large buffer and hands it to a file descriptor in big writes, coping
// with short writes and interruptions. After a failed write the output is dead: further
// flushes fail at once and error() tells why.
class BufferedOutput {
public:
    explicit BufferedOutput(int fd, std::size_t chunkSize = std::size_t{1} << 20);

    // Append to this, then call flushIfFull().
    std::string& buffer() { return buffer_; }

    bool flushIfFull() { return buffer_.size() < chunkSize_ || flush(); }
    bool flush();

    // The errno of the failed write, or 0.
    int error() const { return error_; }

private:
    int fd_;
    std::size_t chunkSize_;
    std::string buffer_;
    int error_ = 0;
};

} // namespace vellumo
