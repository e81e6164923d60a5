#include "core/document/AvailableMemory.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace vellumo {

std::uint64_t availableMemory() {
    // Read with plain system calls: a file stream would set up its locale first, which costs
    // more than the rest of opening a small file.
    std::uint64_t available = 0;
    std::uint64_t swapFree = 0;
    char text[8192];
    std::size_t length = 0;
    if (const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC); fd >= 0) {
        ssize_t got = 0;
        while (length < sizeof text - 1 &&
               (got = ::read(fd, text + length, sizeof text - 1 - length)) > 0) {
            length += static_cast<std::size_t>(got);
        }
        ::close(fd);
    }
    text[length] = '\0';
    // Lines of "Key:   number kB".
    const auto kibOf = [&](const char* key, std::uint64_t& bytes) {
        const char* at = std::strstr(text, key);
        if (at == nullptr) {
            return false;
        }
        bytes = std::strtoull(at + std::strlen(key), nullptr, 10) * 1024;
        return true;
    };
    const bool found = kibOf("\nMemAvailable:", available);
    kibOf("\nSwapFree:", swapFree);
    if (!found) {
        struct sysinfo info {};
        if (::sysinfo(&info) != 0) {
            return std::numeric_limits<std::uint64_t>::max();
        }
        available = (static_cast<std::uint64_t>(info.freeram) + info.bufferram) * info.mem_unit;
        swapFree = static_cast<std::uint64_t>(info.freeswap) * info.mem_unit;
    }
    return available + swapFree;
}

} // namespace vellumo
