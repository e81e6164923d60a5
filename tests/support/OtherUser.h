#pragma once

#include "support/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace vellumo::test {

// An ordinary user for the cases that root would get round: `body` runs in a child process that
// has become the user "nobody" (uid and gid 65534, no other groups), and what it returns comes
// back as text. Nullopt, with `whyNot` set, when this process cannot change its user (it is not
// root). The child must leave test assertions to the parent.
class OtherUser {
public:
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kNogroup = 65534;

    static std::optional<std::string> run(const std::function<std::string()>& body,
                                          std::string& whyNot) {
        if (::geteuid() != 0) {
            whyNot = "only root can act as another user";
            return std::nullopt;
        }
        return runInChild(
            [] {
                if (::setgroups(0, nullptr) != 0 ||
                    ::setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
                    ::setresuid(kNobody, kNobody, kNobody) != 0) {
                    return std::string("cannot become nobody: ") + std::strerror(errno);
                }
                return std::string();
            },
            body, whyNot);
    }
};

} // namespace vellumo::test
