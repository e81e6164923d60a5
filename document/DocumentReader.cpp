#include "document/DocumentReader.h"

#include "document/LineSplitter.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <system_error>
#include <unistd.h>

namespace vellumo {

namespace {

constexpr const char* kNotRegular = "Not a regular file";
constexpr const char* kNoMemory = "Not enough memory to hold the file";

std::string absolutePath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path.string() : absolute.string();
}

[[noreturn]] void fail(const std::filesystem::path& path, std::string description) {
    while (!description.empty() && description.back() == '.') {
        description.pop_back();
    }
    throw OpenError("Cannot open file \"" + absolutePath(path) + "\". " + description);
}

[[noreturn]] void failWithErrno(const std::filesystem::path& path, int error) {
    fail(path, std::system_category().message(error));
}

// Why a file of this type is not read, or nullptr for a regular file.
const char* refusal(const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return nullptr;
    }
    return S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : kNotRegular;
}

// A regular file opened read-only, after the checks that keep the reader from blocking or from
// touching anything else.
class CheckedFile {
public:
    explicit CheckedFile(const std::filesystem::path& path) : path_(path) {
        // Look before opening: opening a device can have effects of its own (a tape rewinds, a
        // watchdog arms), and a FIFO would wait for a writer.
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) {
            failWithErrno(path, errno);
        }
        if (const char* why = refusal(status)) {
            fail(path, why);
        }
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            failWithErrno(path, errno);
        }
        // The name may have been pointed elsewhere between the look and the opening.
        if (::fstat(fd_, &status) != 0) {
            const int error = errno;
            ::close(fd_);
            failWithErrno(path, error);
        }
        if (const char* why = refusal(status)) {
            ::close(fd_);
            fail(path, why);
        }
        size_ = static_cast<std::uint64_t>(status.st_size);
    }
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;
    ~CheckedFile() { ::close(fd_); }

    // The size when opened; it may change while the file is read.
    std::uint64_t size() const { return size_; }

    // Reads what is there, up to `size` bytes; 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size) const {
        for (;;) {
            const ssize_t count = ::read(fd_, buffer, size);
            if (count >= 0) {
                return static_cast<std::size_t>(count);
            }
            if (errno != EINTR) {
                failWithErrno(path_, errno);
            }
        }
    }

private:
    const std::filesystem::path& path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Memory the system can still give without forcing anything out, in bytes. Reading a file
// that does not fit would otherwise end in the kernel's out-of-memory killer rather than in an
// error the user can read.
std::uint64_t availableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    std::string unit;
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

// Whether a text of this many bytes, with its line index, fits in memory.
bool fitsInMemory(std::uint64_t bytes) {
    if (bytes > std::numeric_limits<std::size_t>::max() / 2) {
        return false;
    }
    return bytes + bytes / 8 <= availableMemory();
}

// Asks for huge pages for a large buffer before it is first touched: filling it then takes a
// few hundred page faults instead of one for every 4 KiB, which matters most in virtual
// machines. Only a hint; nothing depends on it being taken.
void adviseHugePages(char* data, std::size_t size) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
}

std::string readAll(const std::filesystem::path& path, const CheckedFile& file) {
    // One byte more than announced, so that reaching the end needs no second buffer when the
    // size stays as it was.
    const auto expected = static_cast<std::size_t>(file.size()) + 1;
    std::string bytes;
    bytes.reserve(expected);
    adviseHugePages(bytes.data(), bytes.capacity());
    bytes.resize(expected);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // The file grew while it was read (or reports no size, as /proc files do).
            const std::size_t grown = bytes.size() < 65536 ? 65536 : bytes.size() * 2;
            if (!fitsInMemory(grown)) {
                fail(path, kNoMemory);
            }
            bytes.resize(grown);
        }
        const std::size_t count = file.read(bytes.data() + filled, bytes.size() - filled);
        if (count == 0) {
            break;
        }
        filled += count;
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace

Document readDocument(const std::filesystem::path& path) {
    const CheckedFile file(path);
    if (!fitsInMemory(file.size())) {
        fail(path, kNoMemory);
    }
    try {
        return Document::fromBytes(readAll(path, file));
    } catch (const std::bad_alloc&) {
        fail(path, kNoMemory);
    } catch (const std::length_error&) {
        fail(path, kNoMemory);
    }
}

bool readDocumentLines(const std::filesystem::path& path,
                       const std::function<bool(std::string_view line)>& onLine) {
    const CheckedFile file(path);
    // Small enough to stay in the processor's cache, large enough to make few system calls.
    std::string buffer(std::size_t{128} << 10, '\0');
    LineSplitter splitter;
    for (;;) {
        const std::size_t count = file.read(buffer.data(), buffer.size());
        if (count == 0 || !splitter.feed(std::string_view(buffer.data(), count), onLine)) {
            // The end of the file, the end of the text at a NUL, or a caller that wants no more.
            return splitter.finish(onLine);
        }
    }
}

} // namespace vellumo
