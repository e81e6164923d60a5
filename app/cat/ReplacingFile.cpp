#include "app/cat/ReplacingFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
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
    }
    if (const int beginError = replacement_.begin(path_)) {
        return fail(beginError);
    }
    watchForStop(replacement_.temporaryPath());
    return true;
}

bool ReplacingFile::commit(std::initializer_list<std::string_view> pieces) {
    if (!replacement_.isOpen()) {
        error_ = "Not open";
        return false;
    }
    for (const std::string_view data : pieces) {
        if (const int writeError = replacement_.write(data)) {
            return fail(writeError);
        }
    }
    // Not forced to the disk: a picture can always be made again, and waiting for the disk
    // would cost more than drawing it.
    if (const int finishError = replacement_.finish(FileReplacement::Durability::Cached)) {
        return fail(finishError);
    }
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
    if (!replacement_.temporaryPath().empty()) {
        replacement_.discard();
        stopWatching();
    }
}

} // namespace vellumo
