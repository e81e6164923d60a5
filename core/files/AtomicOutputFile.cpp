#include "core/files/AtomicOutputFile.h"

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

// The files to remove when the program is told to stop before it is done, for the signal
// handler: the temporary file being written and, where following a link made the file the link
// points to, that empty file. One file at a time: these programs write one.
struct PendingFile {
    std::array<char, 4096> path{};
    std::atomic<bool> pending{false};

    void set(const std::string& name) {
        if (name.size() < path.size()) {
            std::memcpy(path.data(), name.c_str(), name.size() + 1);
            pending.store(true);
        }
    }
    void removeIfPending() {
        if (pending.load()) {
            ::unlink(path.data());
        }
    }
};

PendingFile pendingTemporary;
PendingFile pendingMadeTarget;

extern "C" void removePendingAndStop(int signal) {
    pendingTemporary.removeIfPending();
    pendingMadeTarget.removeIfPending();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void watchForStop(const std::string& temporary, const std::string& madeTarget) {
    pendingTemporary.set(temporary);
    if (!madeTarget.empty()) {
        pendingMadeTarget.set(madeTarget);
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the caller chose to ignore (nohup) stays ignored.
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            std::signal(signal, removePendingAndStop);
        }
    }
}

// Before the rename: from then on the made target is the new file.
void stopWatchingMadeTarget() {
    pendingMadeTarget.pending.store(false);
}

void stopWatching() {
    pendingTemporary.pending.store(false);
    pendingMadeTarget.pending.store(false);
}

} // namespace

AtomicOutputFile::AtomicOutputFile(std::filesystem::path path) : path_(std::move(path)) {}

AtomicOutputFile::~AtomicOutputFile() {
    discard();
}

bool AtomicOutputFile::fail(int error) {
    error_ = std::system_category().message(error);
    discard();
    return false;
}

bool AtomicOutputFile::open() {
    discard();
    if (const int openError = target_.open(path_, ResolvedFile::Access::Locate)) {
        return fail(openError);
    }
    if (target_.fd.get() >= 0 && !target_.made) {
        if (S_ISDIR(target_.info.st_mode)) {
            return fail(EISDIR);
        }
        if (!S_ISREG(target_.info.st_mode)) {
            discard();
            error_ = "Not a regular file";
            return false;
        }
        // A file its owner made read-only is not replaced behind their back.
        if (::access(target_.name.c_str(), W_OK) != 0) {
            return fail(errno);
        }
    }
    if (const int beginError = replacement_.begin(target_.name)) {
        return fail(beginError);
    }
    watchForStop(replacement_.temporaryPath(), target_.made ? target_.name.string() : "");
    return true;
}

bool AtomicOutputFile::commit(std::initializer_list<std::string_view> pieces) {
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
    stopWatchingMadeTarget();
    if (const int finishError = replacement_.finish(AtomicReplacement::Durability::Cached)) {
        return fail(finishError);
    }
    stopWatching();
    target_.close();
    return true;
}

bool AtomicOutputFile::replaces(const std::filesystem::path& other) const {
    struct stat mine {};
    struct stat theirs {};
    return ::stat(path_.c_str(), &mine) == 0 && ::stat(other.c_str(), &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

void AtomicOutputFile::discard() {
    replacement_.discard();
    stopWatching();
    target_.close();
}

} // namespace vellumo
