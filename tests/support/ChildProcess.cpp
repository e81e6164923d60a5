#include "support/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace vellumo::test {

namespace {

// The exit code of a child that could not become what the test needs.
constexpr int kCannot = 2;

void writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put <= 0) {
            return;
        }
        done += static_cast<std::size_t>(put);
    }
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

} // namespace

std::optional<std::string> runInChild(const std::function<std::string()>& becomeWhatTheTestNeeds,
                                      const std::function<std::string()>& body,
                                      std::string& whyNot) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        whyNot = std::strerror(errno);
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const std::string cannot = becomeWhatTheTestNeeds();
        writeAll(pipeFds[1], cannot.empty() ? body() : cannot);
        ::_exit(cannot.empty() ? 0 : kCannot);
    }
    ::close(pipeFds[1]);
    const std::string answer = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        whyNot = "the child process did not end normally";
        return std::nullopt;
    }
    if (WEXITSTATUS(status) == kCannot) {
        whyNot = answer;
        return std::nullopt;
    }
    return answer;
}

} // namespace vellumo::test
