// The registration checked by the desktop's own tools, run on the files it wrote.
#include "core/desktop/ExternalProgram.h"
#include "core/desktop/FileTypeRegistration.h"
#include "core/desktop/XdgAssociationStore.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vellumo {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;

struct Outcome {
    int status = -1;
    std::string output; // standard output and error together
};

// Runs a program with exactly this environment and collects what it prints.
Outcome capture(const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);

    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    Outcome outcome;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0) {
            outcome.output.append(buffer, static_cast<std::size_t>(got));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(pipe[0]);
    return outcome;
}

bool toolExists(const std::string& name) {
    return runProgramQuietly({"sh", "-c", "command -v \"$0\"", name}) == 0;
}

// Only what the tools need, and no trace of the desktop this test happens to run on unless one
// is given.
std::vector<std::string> toolEnvironment(const fs::path& home, const fs::path& data,
                                         const fs::path& config, const std::string& desktop = "") {
    const char* path = std::getenv("PATH");
    std::vector<std::string> environment = {
        "PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
        "HOME=" + home.string(),
        "XDG_DATA_HOME=" + data.string(),
        "XDG_CONFIG_HOME=" + config.string(),
        "XDG_DATA_DIRS=/usr/local/share:/usr/share",
        "XDG_CONFIG_DIRS=/etc/xdg",
        "LC_ALL=C.UTF-8"};
    if (!desktop.empty()) {
        environment.push_back("XDG_CURRENT_DESKTOP=" + desktop);
    }
    return environment;
}

// A stand-in for the program at `executable` that notes in `received` how many arguments it was
// started with and the first one. The note is written whole under another name first, so that
// it is never seen half done.
void writeStandIn(const fs::path& executable, const fs::path& received) {
    const std::string note = "'" + received.string() + "'";
    writeFile(executable, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " + note + ".part && mv " +
                              note + ".part " + note + "\n");
    fs::permissions(executable, fs::perms::owner_all);
}

// What the stand-in noted, once it has: it runs on its own once launched, so this only waits for
// it to have written.
std::string receivedNote(const fs::path& received) {
    for (int tries = 0; tries < 600 && !fs::exists(received); ++tries) {
        ::usleep(50'000);
    }
    return fs::exists(received) ? test::readFile(received) : "(nothing received)";
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// A registration into temporary user folders, done with the real cache tools, for a stand-in
// executable whose path is as awkward as a path can be. It notes what it was started with.
class DesktopTools : public ::testing::Test {
protected:
    TempFolder temp;
    fs::path data = temp.path() / "data";
    fs::path config = temp.path() / "config";
    fs::path home = temp.path() / "home";
    fs::path executable = temp.path() / "My Apps" / "a $HOME \"q\" \\b `id` 'x' & |" / "vellumo";
    fs::path received = temp.path() / "received";

    void SetUp() override {
        for (const char* tool : {"xdg-mime", "update-mime-database", "update-desktop-database",
                                 "desktop-file-validate"}) {
            if (!toolExists(tool)) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        fs::create_directories(home);
        writeStandIn(executable, received);
        XdgAssociationStore store({XdgFolders{data, config}, "Vellumo", {{16, "png"}}, {}});
        registerFileTypes(store, [this] { return executable.string(); });
        // Text art as DOS drew it: box lines in code page 437 and CR LF line ends.
        for (const char* name : {"art.diz", "art.nfo", "art.asc", "ART.NFO"}) {
            writeFile(temp.path() / name, "\xc9\xcd\xcd\xbb Vellumo \xba\r\n\xc8\xcd\xcd\xbc\r\n");
        }
        writeFile(temp.path() / "plain.nfo", "Release notes\r\n");
    }

    // Only what the tools need, and no trace of the desktop this test happens to run on
    // unless one is given.
    std::vector<std::string> environment(const std::string& desktop = "") const {
        return toolEnvironment(home, data, config, desktop);
    }

    Outcome xdgMime(const std::vector<std::string>& arguments, const std::string& desktop = "") {
        std::vector<std::string> argv = {"xdg-mime"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return capture(argv, environment(desktop));
    }
};

TEST_F(DesktopTools, TheDefaultApplicationOfTheTypeIsOurEntry) {
    const Outcome outcome = xdgMime({"query", "default", "text/x-tarnik-vellumo"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(trimmed(outcome.output), "Tarnik_Vellumo.desktop");
}

// GLib's reading of the MIME database (what xdg-mime uses on GNOME and what GTK file managers
// use) weighs the globs as the database asks.
TEST_F(DesktopTools, GlibTakesAllThreeExtensionsForOurType) {
    if (!toolExists("gio")) {
        GTEST_SKIP() << "gio is not installed";
    }
    for (const char* name : {"art.diz", "art.nfo", "art.asc", "ART.NFO", "plain.nfo"}) {
        const Outcome outcome =
            xdgMime({"query", "filetype", (temp.path() / name).string()}, "GNOME");
        EXPECT_EQ(trimmed(outcome.output), "text/x-tarnik-vellumo") << name;
    }
}

// Without a known desktop xdg-mime asks File::MimeInfo, which reads the weightless globs list
// and lets the system's own database win any extension that it already names; only .diz, which
// nothing else claims, is ours there.
TEST_F(DesktopTools, WithoutADesktopTheUnclaimedExtensionIsOurs) {
    const Outcome outcome = xdgMime({"query", "filetype", (temp.path() / "art.diz").string()});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(trimmed(outcome.output), "text/x-tarnik-vellumo");
}

void expectValid(const fs::path& entry) {
    const Outcome outcome =
        capture({"desktop-file-validate", entry.string()}, {"PATH=/usr/bin:/bin"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output.find("error"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("warning"), std::string::npos) << outcome.output;
}

TEST_F(DesktopTools, TheDesktopEntryValidates) {
    expectValid(data / "applications/Tarnik_Vellumo.desktop");

    // A line break in the path too.
    const fs::path other = temp.path() / "other";
    XdgAssociationStore store({XdgFolders{other / "data", other / "config"}, "Vellumo", {}, {}});
    registerFileTypes(store, [] { return std::string("/opt/100 sure\n/vellumo"); });
    expectValid(other / "data/applications/Tarnik_Vellumo.desktop");
}

// What the desktop does when the user opens a file: GLib launches the desktop entry.
TEST_F(DesktopTools, OpeningAFileStartsTheProgramWithItsPathAsTheOnlyArgument) {
    if (!toolExists("gio")) {
        GTEST_SKIP() << "gio is not installed";
    }
    const fs::path art = temp.path() / "my art" / "it's $5 \"cool\".nfo";
    writeFile(art, "art\r\n");
    const Outcome outcome = capture(
        {"gio", "launch", (data / "applications/Tarnik_Vellumo.desktop").string(), art.string()},
        environment());
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(receivedNote(received), "1\n" + art.string() + "\n");
}

// A program in a folder whose name is as awkward as the file system allows: the registration
// either refuses it with an error before writing anything, or writes an entry that validates and
// that GLib launches with the file - never one that the desktop cannot use.
struct ProgramFolderCase {
    const char* name;
    std::string folder;
    bool refused;
};

class ProgramFolder : public ::testing::TestWithParam<ProgramFolderCase> {};

TEST_P(ProgramFolder, IsRefusedOrLaunchedWithTheFile) {
    for (const char* tool : {"gio", "desktop-file-validate"}) {
        if (!toolExists(tool)) {
            GTEST_SKIP() << tool << " is not installed";
        }
    }
    const TempFolder temp;
    const fs::path data = temp.path() / "data";
    const fs::path config = temp.path() / "config";
    const fs::path received = temp.path() / "received";
    const fs::path executable = temp.path() / GetParam().folder / "vellumo";
    writeStandIn(executable, received);
    const fs::path art = temp.path() / "art.nfo";
    writeFile(art, "art\r\n");

    XdgAssociationStore store({XdgFolders{data, config}, "Vellumo", {}, {}});
    bool refused = false;
    try {
        registerFileTypes(store, [&executable] { return executable.string(); });
    } catch (const AssociationError& error) {
        refused = true;
        EXPECT_FALSE(fs::exists(data)) << error.what();
        EXPECT_FALSE(fs::exists(config)) << error.what();
    }
    ASSERT_EQ(refused, GetParam().refused);
    if (refused) {
        return;
    }
    const fs::path entry = data / "applications/Tarnik_Vellumo.desktop";
    expectValid(entry);
    const Outcome outcome = capture({"gio", "launch", entry.string(), art.string()},
                                    toolEnvironment(temp.path(), data, config));
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(receivedNote(received), "1\n" + art.string() + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ProgramFolder,
    ::testing::Values(
        ProgramFolderCase{"Plain", "bin", false}, ProgramFolderCase{"Blanks", " My Apps ", false},
        ProgramFolderCase{"ShellCharacters",
                          "a $HOME \"q\" \\b `id` 'x' & | ; < > ~ * ? # ( ) =[x]", false},
        ProgramFolderCase{"LineBreaksAndTab", "line\nbreak\ttab\rreturn", false},
        ProgramFolderCase{"TrailingBackslash", "dir\\", false},
        ProgramFolderCase{"Unicode", "caf\xc3\xa9 \xe2\x98\x83", false},
        // GLib finds the program by the Exec line's first word before "%%" is read as "%".
        ProgramFolderCase{"Percent", "100% sure", true}, ProgramFolderCase{"FieldCode", "%f", true},
        ProgramFolderCase{"Latin1", "caf\xe9", true},
        ProgramFolderCase{"ControlCharacter", "a\x01z", true}),
    [](const auto& test) { return std::string(test.param.name); });

// A desktop without GNOME or KDE, where xdg-open goes by the generic path: it asks the MIME
// database for the file's type without the glob weights (so .nfo is text/x-nfo), the default
// application for that type, and runs the first word of that entry's Exec line. Another viewer
// installed in the system's folders claims text/x-nfo.
class GenericDesktop : public ::testing::Test {
protected:
    TempFolder temp;
    fs::path data = temp.path() / "data";
    fs::path config = temp.path() / "config";
    fs::path home = temp.path() / "home";
    fs::path system = temp.path() / "system";
    fs::path executable = temp.path() / "bin" / "vellumo";
    fs::path received = temp.path() / "received";
    fs::path otherReceived = temp.path() / "other-received";
    fs::path art = temp.path() / "release.nfo";

    void SetUp() override {
        for (const char* tool : {"xdg-open", "xdg-mime", "update-mime-database",
                                 "update-desktop-database", "mimetype"}) {
            if (!toolExists(tool)) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        fs::create_directories(home);
        writeStandIn(executable, received);
        const fs::path otherViewer = temp.path() / "bin" / "other-viewer";
        writeStandIn(otherViewer, otherReceived);
        writeFile(system / "applications/other-viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Other Viewer\nExec=" +
                      otherViewer.string() + " %f\nMimeType=text/x-nfo;text/plain;\n");
        writeFile(system / "mime/packages/other-viewer.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                  "  <mime-type type=\"text/x-nfo\">\n"
                  "    <sub-class-of type=\"text/plain\"/>\n"
                  "    <glob pattern=\"*.nfo\"/>\n"
                  "  </mime-type>\n"
                  "</mime-info>\n");
        ASSERT_EQ(runProgramQuietly({"update-mime-database", (system / "mime").string()}), 0);
        ASSERT_EQ(
            runProgramQuietly({"update-desktop-database", (system / "applications").string()}), 0);
        writeFile(art, "\xc9\xcd\xcd\xbb\r\n");
    }

    std::vector<std::string> environment() const {
        std::vector<std::string> variables = toolEnvironment(home, data, config);
        for (std::string& variable : variables) {
            if (variable.starts_with("XDG_DATA_DIRS=")) {
                variable = "XDG_DATA_DIRS=" + system.string() + ":/usr/local/share:/usr/share";
            }
        }
        // xdg-open looks for a program only where it believes a display to be.
        variables.push_back("DISPLAY=:99");
        return variables;
    }

    XdgAssociationStore store() const {
        return XdgAssociationStore(
            {XdgFolders{data, config, {system, "/usr/local/share", "/usr/share"}},
             "Vellumo",
             {},
             {}});
    }

    void registerUs() {
        XdgAssociationStore ours = store();
        registerFileTypes(ours, [this] { return executable.string(); });
    }

    Outcome run(const std::vector<std::string>& arguments) const {
        return capture(arguments, environment());
    }
};

TEST_F(GenericDesktop, OpensNfoFilesWithUsAfterRegistering) {
    ASSERT_EQ(trimmed(run({"xdg-mime", "query", "filetype", art.string()}).output), "text/x-nfo");
    // Before: the other viewer's.
    ASSERT_EQ(trimmed(run({"xdg-mime", "query", "default", "text/x-nfo"}).output),
              "other-viewer.desktop");

    registerUs();

    EXPECT_EQ(trimmed(run({"xdg-mime", "query", "default", "text/x-nfo"}).output),
              "Tarnik_Vellumo.desktop");
    expectValid(data / "applications/Tarnik_Vellumo.desktop");
    const Outcome opened = run({"xdg-open", art.string()});
    EXPECT_EQ(opened.status, 0) << opened.output;
    EXPECT_EQ(receivedNote(received), "1\n" + art.string() + "\n");
    EXPECT_FALSE(fs::exists(otherReceived));
}

// Taken back, as before the package is removed: the files go to the program that had them, not
// to a type without a program that the database still remembers.
TEST_F(GenericDesktop, OpensNfoFilesWithTheOtherViewerAgainAfterUnregistering) {
    registerUs();
    XdgAssociationStore ours = store();
    unregisterFileTypes(ours);

    EXPECT_EQ(trimmed(run({"xdg-mime", "query", "filetype", art.string()}).output), "text/x-nfo");
    EXPECT_EQ(trimmed(run({"xdg-mime", "query", "default", "text/x-nfo"}).output),
              "other-viewer.desktop");
    const Outcome opened = run({"xdg-open", art.string()});
    EXPECT_EQ(opened.status, 0) << opened.output;
    EXPECT_EQ(receivedNote(otherReceived), "1\n" + art.string() + "\n");
    EXPECT_FALSE(fs::exists(received));
}

// The PGP types share *.asc with extensions of their own: they keep their programs.
TEST_F(GenericDesktop, LeavesTypesWithOtherExtensionsAlone) {
    const std::string before =
        trimmed(run({"xdg-mime", "query", "default", "application/pgp-keys"}).output);
    registerUs();
    EXPECT_EQ(trimmed(run({"xdg-mime", "query", "default", "application/pgp-keys"}).output),
              before);
    EXPECT_EQ(readFile(config / "mimeapps.list").find("pgp"), std::string::npos);
    EXPECT_EQ(readFile(config / "mimeapps.list").find("text/plain"), std::string::npos);
}

TEST_F(DesktopTools, TheCachesWereRebuilt) {
    EXPECT_TRUE(fs::exists(data / "mime/mime.cache"));
    EXPECT_TRUE(fs::exists(data / "applications/mimeinfo.cache"));
}

struct ProgramCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<int> status;
};

class RunProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(RunProgram, GivesTheExitStatusOrNothingWhenItCannotStart) {
    EXPECT_EQ(runProgramQuietly(GetParam().arguments), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RunProgram,
    ::testing::Values(
        ProgramCase{"Succeeds", {"true"}, 0}, ProgramCase{"Fails", {"false"}, 1},
        // The arguments reach the program as they are, blanks and all, with no shell between.
        ProgramCase{"ArgumentsUnsplit", {"test", "a b;c", "=", "a b;c"}, 0},
        ProgramCase{"NoShellExpansion", {"test", "$HOME", "=", "$HOME"}, 0},
        ProgramCase{"Missing", {"vellumo-no-such-program"}, std::nullopt},
        ProgramCase{"Nothing", {}, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(XdgStoreNotice, GoesOnQuietlyWhenTheToolsAreMissing) {
    TempFolder temp;
    XdgAssociationStore store(
        {XdgFolders{temp.path() / "data", temp.path() / "config"}, "Vellumo", {}, {}});
    registerFileTypes(store, [] { return std::string("/usr/bin/vellumo"); });
    // Now again with a PATH where no tool can be found.
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (temp.path() / "nowhere").c_str(), 1);
    EXPECT_NO_THROW(store.notifyAssociationsChanged());
    ::setenv("PATH", oldPath.c_str(), 1);
}

} // namespace
} // namespace vellumo
