#pragma once

#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/wait.h>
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
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            whyNot = std::strerror(errno);
            return std::nullopt;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            std::string answer;
            int code = 0;
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
                ::setresuid(kNobody, kNobody, kNobody) != 0) {
                answer = std::string("cannot become nobody: ") + std::strerror(errno);
                code = 2;
            } else {
                answer = body();
            }
            for (std::size_t done = 0; done < answer.size();) {
                const ssize_t put = ::write(pipeFds[1], answer.data() + done, answer.size() - done);
                if (put <= 0) {
                    break;
                }
                done += static_cast<std::size_t>(put);
            }
            ::_exit(code);
        }
        ::close(pipeFds[1]);
        std::string answer;
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
            answer.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(pipeFds[0]);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            whyNot = "the child process did not end normally";
            return std::nullopt;
        }
        if (WEXITSTATUS(status) == 2) {
            whyNot = answer;
            return std::nullopt;
        }
        return answer;
    }
};

} // namespace vellumo::test
