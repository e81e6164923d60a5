#include "core/settings/SettingsPath.h"

#include "support/CaseName.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

namespace vellumo {
namespace {

struct BesideCase {
    const char* executable;
    const char* expected;
};

void PrintTo(const BesideCase& c, std::ostream* out) {
    *out << test::caseName(c.executable);
}

class SettingsPathBeside : public testing::TestWithParam<BesideCase> {};

TEST_P(SettingsPathBeside, ReplacesTheFileNamesExtension) {
    EXPECT_EQ(settingsPathBeside(GetParam().executable), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPathBeside,
    testing::Values(BesideCase{"vellumo", "vellumo.ini"},
                    BesideCase{"/usr/bin/vellumo", "/usr/bin/vellumo.ini"},
                    BesideCase{"/opt/a.b/vellumo.bin", "/opt/a.b/vellumo.ini"},
                    BesideCase{"/opt/a.b/vellumo", "/opt/a.b/vellumo.ini"},
                    BesideCase{"/x/VELLUMO.EXE", "/x/VELLUMO.ini"},
                    BesideCase{"/x/my.prog.bin", "/x/my.prog.ini"},
                    BesideCase{"/x/vellumo.", "/x/vellumo.ini"},
                    // A hidden file's leading "." starts its name, not an extension.
                    BesideCase{"/x/.hidden", "/x/.hidden.ini"},
                    BesideCase{"/x/.hidden.bin", "/x/.hidden.ini"},
                    BesideCase{"./vellumo", "./vellumo.ini"}));

// Folders by path, as the host sees them: who owns each, and where a link leads.
struct ResolveCase {
    const char* name;
    const char* executable;
    std::map<std::string, uid_t> folderOwners;
    uid_t user;
    const char* xdgConfigHome;
    const char* home;
    const char* expected;
    std::map<std::string, std::string> links = {};
};

void PrintTo(const ResolveCase& c, std::ostream* out) {
    *out << c.name;
}

class ResolveSettingsPath : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveSettingsPath, KeepsThemBesideOnlyInTheUsersOwnFolder) {
    const ResolveCase& c = GetParam();
    SettingsHost host;
    host.realFolder = [&](const std::filesystem::path& p) {
        const auto link = c.links.find(p.string());
        return link == c.links.end() ? p : std::filesystem::path(link->second);
    };
    host.folderOwner = [&](const std::filesystem::path& p) -> std::optional<uid_t> {
        const auto owner = c.folderOwners.find(p.string());
        if (owner == c.folderOwners.end()) {
            return std::nullopt;
        }
        return owner->second;
    };
    host.effectiveUser = c.user;
    host.xdgConfigHome = c.xdgConfigHome;
    host.home = c.home;
    EXPECT_EQ(resolveSettingsPath(c.executable, host), c.expected);
}

constexpr uid_t kRoot = 0;
constexpr uid_t kUser = 1000;

INSTANTIATE_TEST_SUITE_P(Cases, ResolveSettingsPath,
                         testing::Values(ResolveCase{"UnpackedInTheUsersHome",
                                                     "/home/u/vellumo/vellumo",
                                                     {{"/home/u/vellumo", kUser}},
                                                     kUser,
                                                     "/cfg",
                                                     "/home/u",
                                                     "/home/u/vellumo/vellumo.ini"},
                                         ResolveCase{"RootsOwnFolder",
                                                     "/root/tools/vellumo",
                                                     {{"/root/tools", kRoot}},
                                                     kRoot,
                                                     "",
                                                     "/root",
                                                     "/root/tools/vellumo.ini"},
                                         ResolveCase{"AnotherUsersFolder",
                                                     "/home/other/vellumo",
                                                     {{"/home/other", 1001}},
                                                     kUser,
                                                     "/cfg",
                                                     "/home/u",
                                                     "/cfg/vellumo/vellumo.ini"},
                                         ResolveCase{"FolderNotSeen",
                                                     "/home/u/vellumo",
                                                     {},
                                                     kUser,
                                                     "/cfg",
                                                     "/home/u",
                                                     "/cfg/vellumo/vellumo.ini"},
                                         ResolveCase{"InstalledForAUser",
                                                     "/usr/bin/vellumo",
                                                     {{"/usr/bin", kRoot}},
                                                     kUser,
                                                     "/cfg",
                                                     "/home/u",
                                                     "/cfg/vellumo/vellumo.ini"},
                                         // A run as root must leave nothing in the system's folders
                                         // that would then stand in every other user's way.
                                         ResolveCase{"InstalledRunAsRoot",
                                                     "/usr/bin/vellumo",
                                                     {{"/usr/bin", kRoot}},
                                                     kRoot,
                                                     "",
                                                     "/root",
                                                     "/root/.config/vellumo/vellumo.ini"},
                                         ResolveCase{"LocalInstallRunAsRoot",
                                                     "/usr/local/bin/vellumo",
                                                     {{"/usr/local/bin", kRoot}},
                                                     kRoot,
                                                     "",
                                                     "/root",
                                                     "/root/.config/vellumo/vellumo.ini"},
                                         ResolveCase{"BinRunAsRoot",
                                                     "/bin/vellumo",
                                                     {{"/bin", kRoot}},
                                                     kRoot,
                                                     "",
                                                     "/root",
                                                     "/root/.config/vellumo/vellumo.ini"},
                                         ResolveCase{"SbinRunAsRoot",
                                                     "/sbin/vellumo",
                                                     {{"/sbin", kRoot}},
                                                     kRoot,
                                                     "",
                                                     "/root",
                                                     "/root/.config/vellumo/vellumo.ini"},
                                         ResolveCase{"Lib64RunAsRoot",
                                                     "/lib64/vellumo/vellumo",
                                                     {{"/lib64/vellumo", kRoot}},
                                                     kRoot,
                                                     "",
                                                     "/root",
                                                     "/root/.config/vellumo/vellumo.ini"},
                                         ResolveCase{"EtcRunAsRoot",
                                                     "/etc/vellumo/vellumo",
                                                     {{"/etc/vellumo", kRoot}},
                                                     kRoot,
                                                     "",
                                                     "/root",
                                                     "/root/.config/vellumo/vellumo.ini"},
                                         ResolveCase{"VarRunAsRoot",
                                                     "/var/lib/vellumo/vellumo",
                                                     {{"/var/lib/vellumo", kRoot}},
                                                     kRoot,
                                                     "",
                                                     "/root",
                                                     "/root/.config/vellumo/vellumo.ini"},
                                         ResolveCase{"RootFolderRunAsRoot",
                                                     "/vellumo",
                                                     {{"/", kRoot}},
                                                     kRoot,
                                                     "",
                                                     "/root",
                                                     "/root/.config/vellumo/vellumo.ini"},
                                         ResolveCase{"OptFolderOfTheUser",
                                                     "/opt/v/vellumo",
                                                     {{"/opt/v", kUser}},
                                                     kUser,
                                                     "/cfg",
                                                     "/home/u",
                                                     "/cfg/vellumo/vellumo.ini"},
                                         ResolveCase{
                                             "LinkIntoTheSystem",
                                             "/root/apps/vellumo",
                                             {{"/root/apps", kRoot}, {"/usr/lib/vellumo", kRoot}},
                                             kRoot,
                                             "",
                                             "/root",
                                             "/root/.config/vellumo/vellumo.ini",
                                             {{"/root/apps", "/usr/lib/vellumo"}}},
                                         ResolveCase{"LibraryLikeNameOutsideTheSystem",
                                                     "/home/u/library/vellumo",
                                                     {{"/home/u/library", kUser}},
                                                     kUser,
                                                     "/cfg",
                                                     "/home/u",
                                                     "/home/u/library/vellumo.ini"},
                                         ResolveCase{"RelativeXdgIgnored",
                                                     "/usr/bin/vellumo",
                                                     {{"/usr/bin", kRoot}},
                                                     kUser,
                                                     "cfg",
                                                     "/home/u",
                                                     "/home/u/.config/vellumo/vellumo.ini"},
                                         ResolveCase{"NameFollowsExecutable",
                                                     "/usr/bin/vellumo-dev.bin",
                                                     {{"/usr/bin", kRoot}},
                                                     kUser,
                                                     "/cfg",
                                                     "",
                                                     "/cfg/vellumo/vellumo-dev.ini"},
                                         ResolveCase{"NowhereElse",
                                                     "/usr/bin/vellumo",
                                                     {{"/usr/bin", kRoot}},
                                                     kUser,
                                                     "",
                                                     "",
                                                     "/usr/bin/vellumo.ini"}));

TEST(CurrentSettingsHost, LooksAtTheRealSystem) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder / "real");
    std::filesystem::create_directory_symlink(folder / "real", folder / "link");
    ::setenv("XDG_CONFIG_HOME", "/some/config", 1);
    ::setenv("HOME", "/some/home", 1);
    const SettingsHost host = currentSettingsHost();
    EXPECT_EQ(host.xdgConfigHome, "/some/config");
    EXPECT_EQ(host.home, "/some/home");
    EXPECT_EQ(host.effectiveUser, ::geteuid());
    EXPECT_EQ(host.folderOwner(folder.path()), ::geteuid());
    EXPECT_EQ(host.folderOwner(folder / "missing"), std::nullopt);
    EXPECT_EQ(host.realFolder(folder / "link"), std::filesystem::canonical(folder / "real"));

    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    const SettingsHost withoutHome = currentSettingsHost();
    EXPECT_EQ(withoutHome.xdgConfigHome, "");
    // The password database knows the user's home folder.
    if (const passwd* user = ::getpwuid(::geteuid())) {
        EXPECT_EQ(withoutHome.home, user->pw_dir);
    }
}

struct TitleCase {
    const char* executable;
    const char* expected;
};

void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << test::caseName(c.executable);
}

class ApplicationTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, KeepsTheFirstCharacterAndLowersTheRest) {
    EXPECT_EQ(applicationTitle(GetParam().executable), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplicationTitle,
                         testing::Values(TitleCase{"vellumo", "vellumo"},
                                         TitleCase{"/usr/bin/VELLUMO.EXE", "Vellumo"},
                                         TitleCase{"my.prog.bin", "my"},
                                         TitleCase{"/opt/a.b/ViewER", "Viewer"},
                                         TitleCase{"/x/\xC3\x84"
                                                   "BC",
                                                   "\xC3\x84"
                                                   "bc"},
                                         TitleCase{"/x/.hidden", ""}));

} // namespace
} // namespace vellumo
