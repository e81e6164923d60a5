#include "core/settings/SettingsPath.h"

#include "support/CaseName.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <stdlib.h>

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

struct ResolveCase {
    const char* name;
    const char* executable;
    std::set<std::string> existing;
    std::set<std::string> writableFolders;
    const char* xdgConfigHome;
    const char* home;
    const char* expected;
};

void PrintTo(const ResolveCase& c, std::ostream* out) {
    *out << c.name;
}

class ResolveSettingsPath : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveSettingsPath, ChoosesTheFileBesideOrTheUsersConfig) {
    const ResolveCase& c = GetParam();
    SettingsHost host;
    host.exists = [&](const std::filesystem::path& p) { return c.existing.contains(p.string()); };
    host.folderWritable = [&](const std::filesystem::path& p) {
        return c.writableFolders.contains(p.string());
    };
    host.xdgConfigHome = c.xdgConfigHome;
    host.home = c.home;
    EXPECT_EQ(resolveSettingsPath(c.executable, host), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveSettingsPath,
    testing::Values(
        ResolveCase{"ExistingFileBeside",
                    "/opt/v/vellumo",
                    {"/opt/v/vellumo.ini"},
                    {},
                    "/cfg",
                    "/home/u",
                    "/opt/v/vellumo.ini"},
        ResolveCase{"WritableFolderBeside",
                    "/opt/v/vellumo",
                    {},
                    {"/opt/v"},
                    "/cfg",
                    "/home/u",
                    "/opt/v/vellumo.ini"},
        ResolveCase{"XdgConfigHome",
                    "/usr/bin/vellumo",
                    {},
                    {},
                    "/cfg",
                    "/home/u",
                    "/cfg/vellumo/vellumo.ini"},
        ResolveCase{"HomeConfig",
                    "/usr/bin/vellumo",
                    {},
                    {},
                    "",
                    "/home/u",
                    "/home/u/.config/vellumo/vellumo.ini"},
        ResolveCase{"RelativeXdgIgnored",
                    "/usr/bin/vellumo",
                    {},
                    {},
                    "cfg",
                    "/home/u",
                    "/home/u/.config/vellumo/vellumo.ini"},
        ResolveCase{"NameFollowsExecutable",
                    "/usr/bin/vellumo-dev.bin",
                    {},
                    {},
                    "/cfg",
                    "",
                    "/cfg/vellumo/vellumo-dev.ini"},
        ResolveCase{"NowhereElse", "/usr/bin/vellumo", {}, {}, "", "", "/usr/bin/vellumo.ini"}));

TEST(CurrentSettingsHost, LooksAtTheRealSystem) {
    test::TempFolder folder;
    const auto file = folder.write("vellumo.ini", "");
    ::setenv("XDG_CONFIG_HOME", "/some/config", 1);
    ::setenv("HOME", "/some/home", 1);
    const SettingsHost host = currentSettingsHost();
    EXPECT_EQ(host.xdgConfigHome, "/some/config");
    EXPECT_EQ(host.home, "/some/home");
    EXPECT_TRUE(host.exists(file));
    EXPECT_FALSE(host.exists(folder / "missing.ini"));
    EXPECT_TRUE(host.folderWritable(folder.path()));
    EXPECT_FALSE(host.folderWritable(folder / "missing"));

    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(currentSettingsHost().xdgConfigHome, "");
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
