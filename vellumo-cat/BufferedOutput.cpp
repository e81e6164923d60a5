#include "vellumo-cat/BufferedOutput.h"

#include <cerrno>
#include <unistd.h>

namespace vellumo {

BufferedOutput::BufferedOutput(int fd, std::size_t chunkSize) : fd_(fd), chunkSize_(chunkSize) {
    // Room for a full chunk and the longest usual line on top, so that appending rarely grows.
    buffer_.reserve(chunkSize_ + chunkSize_ / 4);
}

bool BufferedOutput::flush() {
    if (error_ != 0) {
        return false;
    }
    const char* data = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_ = errno;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    buffer_.clear();
    return true;
}

} // namespace vellumo
