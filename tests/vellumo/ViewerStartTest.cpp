// Starts the real viewer on the offscreen platform and watches, through inotify, which files it
// opens: the file named on its command line, and its settings file.
#include "core/desktop/FileTypeRegistration.h"
#include "core/desktop/XdgAssociationStore.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using vellumo::XdgAssociationStore;
using vellumo::test::readFile;
using vellumo::test::TempFolder;
using vellumo::test::writeFile;

// Far more than a start takes, even under a sanitizer: only a viewer that never opens the
// file waits this long, and then the test fails.
constexpr auto kLongestStart = std::chrono::seconds(30);

// Whether the process has ended, looked at without reaping it: its owner does that.
bool hasEnded(pid_t process) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == process;
}

// The names opened in one folder, as inotify reports them.
class OpenedNames {
public:
    explicit OpenedNames(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN) < 0) {
            ADD_FAILURE() << "cannot watch " << folder;
        }
    }
    OpenedNames(const OpenedNames&) = delete;
    OpenedNames& operator=(const OpenedNames&) = delete;
    ~OpenedNames() { ::close(fd_); }

    // Waits until `name` is opened; false when the process ends first or the wait runs out.
    bool waitFor(const std::string& name, pid_t process) {
        const auto deadline = std::chrono::steady_clock::now() + kLongestStart;
        while (std::chrono::steady_clock::now() < deadline) {
            if (seen(name)) {
                return true;
            }
            if (hasEnded(process)) {
                ended_ = true;
                return seen(name);
            }
            pollfd ready{fd_, POLLIN, 0};
            ::poll(&ready, 1, 100);
        }
        return false;
    }

    bool processEnded() const { return ended_; }

private:
    bool seen(const std::string& name) {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(fd_, buffer, sizeof buffer);
            if (length <= 0) {
                break;
            }
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) {
                    names_.emplace_back(event->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        for (const std::string& opened : names_) {
            if (opened == name) {
                return true;
            }
        }
        return false;
    }

    int fd_;
    bool ended_ = false;
    std::vector<std::string> names_;
};

// The viewer, started in `folder` with the arguments, its output in files there; ended when the
// test is done with it.
class RunningViewer {
public:
    RunningViewer(const fs::path& program, const fs::path& folder,
                  const std::vector<std::string>& arguments)
        : folder_(folder) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, (folder / "stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (folder / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> argv = {program.string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        for (std::string& argument : argv) {
            pointers.push_back(argument.data());
        }
        pointers.push_back(nullptr);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, pointers.data(), environ) !=
            0) {
            pid_ = -1;
            ADD_FAILURE() << "cannot start " << program;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    RunningViewer(const RunningViewer&) = delete;
    RunningViewer& operator=(const RunningViewer&) = delete;

    ~RunningViewer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    pid_t pid() const { return pid_; }

    // Waits for the program to end by itself; its exit status, or -1 when it did not exit.
    int exitStatus() {
        int status = 0;
        const pid_t ended = ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string errors() const { return readFile(folder_ / "stderr.txt"); }

private:
    fs::path folder_;
    pid_t pid_ = -1;
};

// A copy of the viewer of its own, so that its settings file lies in the test's folder.
class ViewerStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The platform comes from the environment, as the viewer reads no option of Qt's.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    TempFolder temp;

    fs::path copyOfTheViewer(const fs::path& folder) {
        fs::create_directories(folder);
        const fs::path program = folder / "vellumo";
        fs::copy_file(VELLUMO_BINARY, program);
        return program;
    }
};

struct FirstArgumentCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string opened; // the file in the work folder that must be opened
};

void PrintTo(const FirstArgumentCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstArgument : public ViewerStart,
                      public ::testing::WithParamInterface<FirstArgumentCase> {};

// A file named like one of Qt's options is the file to show: Qt must not take it for itself.
TEST_P(FirstArgument, OpensTheFileItNames) {
    const FirstArgumentCase& c = GetParam();
    const fs::path program = copyOfTheViewer(temp / "bin");
    const fs::path work = temp / "work";
    writeFile(work / c.opened, "art\r\n");
    OpenedNames opened(work);
    RunningViewer viewer(program, work, c.arguments);
    EXPECT_TRUE(opened.waitFor(c.opened, viewer.pid()))
        << (opened.processEnded() ? "the viewer ended without opening " : "no opening of ")
        << c.opened << "; it said: " << viewer.errors();
}

INSTANTIATE_TEST_SUITE_P(
    Names, FirstArgument,
    ::testing::Values(FirstArgumentCase{"Reverse", {"-reverse"}, "-reverse"},
                      FirstArgumentCase{"PlatformWithAValue", {"-platform", "xcb"}, "-platform"},
                      FirstArgumentCase{"Style", {"-style", "fusion"}, "-style"},
                      FirstArgumentCase{"AfterEndOfRequests", {"--", "-reverse"}, "-reverse"},
                      FirstArgumentCase{"Plain", {"art.nfo"}, "art.nfo"}),
    [](const auto& test) { return std::string(test.param.name); });

// A folder name in Latin-1, as older systems and archives still make them: the settings are
// read beside the program, not from a file named ".ini" wherever it was started.
TEST_F(ViewerStart, AProgramInAFolderWhoseNameIsNotUtf8KeepsItsSettingsBesideIt) {
    const fs::path folder = temp / "caf\xe9";
    const fs::path program = copyOfTheViewer(folder);
    writeFile(folder / "vellumo.ini", "[Font]\r\nSize=12\r\n");
    const fs::path work = temp / "work";
    writeFile(work / ".ini", "[Font]\r\nSize=9\r\n");
    OpenedNames opened(folder);
    RunningViewer viewer(program, work, {});
    EXPECT_TRUE(opened.waitFor("vellumo.ini", viewer.pid()))
        << "the settings beside the program were not read; it said: " << viewer.errors();
}

// What File > Associations wrote, for the program's own icon sizes, taken back by the program
// without a display: the user's other lines and files stay.
TEST_F(ViewerStart, UnregisterTakesBackARegistrationWithoutADisplay) {
    const fs::path data = temp / "data";
    const fs::path config = temp / "config";
    const std::string list = "# mine\n[Default Applications]\nimage/png=eog.desktop\n";
    writeFile(config / "mimeapps.list", list);
    writeFile(data / "applications/other.desktop", "[Desktop Entry]\n");
    XdgAssociationStore store({vellumo::XdgFolders{data, config, {temp / "system"}},
                               "Vellumo",
                               {{16, "png"}, {32, "png"}, {48, "png"}, {256, "png"}},
                               [](const std::vector<std::string>&) {}});
    vellumo::registerFileTypes(store, [] { return std::string("/usr/bin/vellumo"); });
    ASSERT_TRUE(fs::exists(data / "applications/Tarnik_Vellumo.desktop"));

    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (temp / "system").c_str(), 1);
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const fs::path work = temp / "work";
    fs::create_directories(work);
    RunningViewer viewer(VELLUMO_BINARY, work, {"--unregister"});
    EXPECT_EQ(viewer.exitStatus(), 0) << viewer.errors();

    EXPECT_EQ(readFile(config / "mimeapps.list"), list);
    EXPECT_FALSE(fs::exists(data / "applications/Tarnik_Vellumo.desktop"));
    EXPECT_FALSE(fs::exists(data / "mime/packages/Tarnik_Vellumo.xml"));
    EXPECT_FALSE(fs::exists(data / "icons/hicolor/256x256"));
    EXPECT_TRUE(fs::exists(data / "applications/other.desktop"));
    // The desktop's own cache of the type database forgets the type.
    EXPECT_EQ(readFile(data / "mime/globs2").find("tarnik"), std::string::npos);
}

} // namespace
