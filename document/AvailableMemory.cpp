#include "document/AvailableMemory.h"

#include <fstream>
#include <limits>
#include <string>
#include <sys/sysinfo.h>

namespace vellumo {

std::uint64_t availableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::string unit;
    std::uint64_t kib = 0;
    std::uint64_t available = 0;
    std::uint64_t swapFree = 0;
    bool found = false;
    while (meminfo >> key >> kib) {
        std::getline(meminfo, unit);
        if (key == "MemAvailable:") {
            available = kib * 1024;
            found = true;
        } else if (key == "SwapFree:") {
            swapFree = kib * 1024;
        }
    }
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
