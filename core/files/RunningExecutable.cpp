#include "core/files/RunningExecutable.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace {

constexpr std::string_view kDeletedMark = " (deleted)";

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

std::filesystem::path executableBehind(const std::filesystem::path& link) {
    // A link's target can be as long as a path may be; the buffer grows until it holds it.
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            break;
        }
        target.resize(target.size() * 2);
    }
    // A file really named so is taken as it is.
    if (target.ends_with(kDeletedMark) && !exists(target)) {
        target.resize(target.size() - kDeletedMark.size());
    }
    return target;
}

std::filesystem::path runningExecutable() {
    return executableBehind("/proc/self/exe");
}

} // namespace vellumo
