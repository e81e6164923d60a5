#include "app/cat/ReplacingFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vellumo {

namespace {

// The temporary file being written, for the signal handler to remove when the program is told
// to stop before it is done. One at a time: these programs write one file.
std::array<char, 4096> pendingPath{};
std::atomic<bool> pending{false};

extern "C" void removePendingAndStop(int signal) {
    if (pending.load()) {
        ::unlink(pendingPath.data());
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void watchForStop(const std::string& path) {
    if (path.size() >= pendingPath.size()) {
        return;
    }
    std::memcpy(pendingPath.data(), path.c_str(), path.size() + 1);
    pending.store(true);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the caller chose to ignore (nohup) stays ignored.
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            std::signal(signal, removePendingAndStop);
        }
    }
}

void stopWatching() {
    pending.store(false);
}

// The permissions a new file gets: 0666 less the umask, read without changing it.
mode_t newFileMode() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Umask:") {
            unsigned mask = 0;
            if (status >> std::oct >> mask) {
                return static_cast<mode_t>(0666 & ~mask);
            }
            break;
        }
        std::getline(status, key);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace

ReplacingFile::ReplacingFile(std::filesystem::path path) : path_(std::move(path)) {}

ReplacingFile::~ReplacingFile() {
    discard();
}

bool ReplacingFile::fail(int error) {
    error_ = std::system_category().message(error);
    discard();
    return false;
}

bool ReplacingFile::open() {
    std::error_code error;
    if (std::filesystem::is_symlink(path_, error)) {
        const std::filesystem::path target = std::filesystem::canonical(path_, error);
        if (error) {
            error_ = error.message();
            return false;
        }
        path_ = target;
    }
    mode_t mode = newFileMode();
    struct stat existing {};
    if (::stat(path_.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            return fail(EISDIR);
        }
        if (!S_ISREG(existing.st_mode)) {
            error_ = "Not a regular file";
            return false;
        }
        // A file its owner made read-only is not replaced behind their back.
        if (::access(path_.c_str(), W_OK) != 0) {
            return fail(errno);
        }
        mode = existing.st_mode & 07777;
    }

    const std::filesystem::path folder = path_.parent_path();
    std::string name = (folder / ("." + path_.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        return fail(errno);
    }
    temporary_ = name;
    watchForStop(name);
    if (::fchmod(fd_, mode) != 0) {
        return fail(errno);
    }
    return true;
}

bool ReplacingFile::commit(std::string_view data) {
    if (fd_ < 0) {
        error_ = "Not open";
        return false;
    }
    while (!data.empty()) {
        const ssize_t written = ::write(fd_, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        return fail(errno);
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        return fail(errno);
    }
    temporary_.clear();
    stopWatching();
    return true;
}

bool ReplacingFile::replaces(const std::filesystem::path& other) const {
    struct stat mine {};
    struct stat theirs {};
    return ::stat(path_.c_str(), &mine) == 0 && ::stat(other.c_str(), &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

void ReplacingFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        stopWatching();
    }
}

} // namespace vellumo
