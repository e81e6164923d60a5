#pragma once

#include "support/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace vellumo::test {

// File systems that are full or read-only, without root: `body` runs in a child process that
// has a user and mount namespace of its own, where it may mount a small memory file system over
// a folder of the test's (the mount is seen by that child alone). What body returns comes back
// as text; nullopt, with `whyNot` set, when the system offers no such namespaces.
class PrivateMount {
public:
    static std::optional<std::string> run(const std::function<std::string()>& body,
                                          std::string& whyNot) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        return runInChild(
            [uid, gid] {
                if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                    return std::string("no user namespaces here: ") + std::strerror(errno);
                }
                if (!writeMap("/proc/self/setgroups", "deny") ||
                    !writeMap("/proc/self/uid_map", idMap(uid)) ||
                    !writeMap("/proc/self/gid_map", idMap(gid))) {
                    return std::string("cannot map the user: ") + std::strerror(errno);
                }
                return std::string();
            },
            body, whyNot);
    }

    // In the child: a memory file system of `kilobytes` over the folder, with mount flags such
    // as MS_NOSYMFOLLOW. Empty, or the error.
    static std::string mountSmall(const std::filesystem::path& folder, int kilobytes,
                                  unsigned long flags = 0) {
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        if (::mount("vellumo-test", folder.c_str(), "tmpfs", flags, options.c_str()) != 0) {
            return std::string("mount: ") + std::strerror(errno);
        }
        return {};
    }

    // In the child: the file system over the folder made read-only. Empty, or the error.
    static std::string makeReadOnly(const std::filesystem::path& folder) {
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return std::string("remount: ") + std::strerror(errno);
        }
        return {};
    }

private:
    static std::string idMap(unsigned id) {
        return std::to_string(id) + " " + std::to_string(id) + " 1";
    }

    static bool writeMap(const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        const bool written =
            ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return written;
    }
};

} // namespace vellumo::test
