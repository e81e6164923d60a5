#include "core/desktop/XdgAssociationStore.h"

#include "DesktopEntryReading.h"
#include "core/desktop/FileTypeRegistration.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace vellumo {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::snapshot;
using test::TempFolder;
using test::writeFile;

const std::string kCommandKey = "Tarnik_Vellumo\\shell\\Open with Vellumo\\command";

const std::string kPackage = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-tarnik-vellumo">
    <comment>Vellumo file</comment>
    <sub-class-of type="text/plain"/>
    <icon name="text-x-tarnik-vellumo"/>
    <glob pattern="*.diz" weight="80"/>
    <glob pattern="*.nfo" weight="80"/>
    <glob pattern="*.asc" weight="80"/>
  </mime-type>
</mime-info>
)";

// The user's folders in a temporary folder, a store on them whose tools are only recorded.
class XdgStoreTest : public ::testing::Test {
protected:
    TempFolder temp;
    fs::path data = temp.path() / "data";
    fs::path config = temp.path() / "config";
    std::vector<std::vector<std::string>> ran;

    XdgAssociationStore makeStore(std::vector<IconImage> icons = {
                                      {16, "png-16"}, {48, "png-48"}, {0, "<svg/>"}}) {
        return XdgAssociationStore(
            {XdgFolders{data, config}, "Vellumo", std::move(icons),
             [this](const std::vector<std::string>& arguments) { ran.push_back(arguments); }});
    }

    void registerWith(const std::string& exe) {
        XdgAssociationStore store = makeStore();
        registerFileTypes(store, [&exe] { return exe; });
    }

    std::string desktopEntry() { return readFile(data / "applications/Tarnik_Vellumo.desktop"); }
};

TEST_F(XdgStoreTest, RegistrationWritesTheTypeTheIconTheEntryAndTheDefault) {
    registerWith("/opt/vellumo/bin/vellumo");

    EXPECT_EQ(readFile(data / "mime/packages/Tarnik_Vellumo.xml"), kPackage);
    EXPECT_EQ(desktopEntry(), "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Vellumo\n"
                              "Exec=/opt/vellumo/bin/vellumo %f\n"
                              "Icon=Tarnik_Vellumo\n"
                              "MimeType=text/x-tarnik-vellumo;\n"
                              "NoDisplay=true\n"
                              "Terminal=false\n");
    EXPECT_EQ(readFile(config / "mimeapps.list"),
              "[Default Applications]\ntext/x-tarnik-vellumo=Tarnik_Vellumo.desktop\n");

    const fs::path hicolor = data / "icons/hicolor";
    EXPECT_EQ(readFile(hicolor / "16x16/apps/Tarnik_Vellumo.png"), "png-16");
    EXPECT_EQ(readFile(hicolor / "48x48/mimetypes/text-x-tarnik-vellumo.png"), "png-48");
    EXPECT_EQ(readFile(hicolor / "scalable/apps/Tarnik_Vellumo.svg"), "<svg/>");
    EXPECT_EQ(readFile(hicolor / "scalable/mimetypes/text-x-tarnik-vellumo.svg"), "<svg/>");
    EXPECT_EQ(snapshot(hicolor).size(), 6u);

    const std::vector<std::vector<std::string>> expected = {
        {"update-mime-database", (data / "mime").string()},
        {"update-desktop-database", "-q", (data / "applications").string()}};
    EXPECT_EQ(ran, expected);
}

// Another viewer's type that only our extensions name (text/x-nfo, *.nfo alone) wins .nfo where
// the glob weights are not read; it is made ours too. The types that also name other
// extensions stay as they are.
TEST_F(XdgStoreTest, TypesOnlyOurExtensionsNameOpenWithUsToo) {
    const fs::path system = temp.path() / "system";
    const fs::path local = temp.path() / "local";
    writeFile(system / "mime/globs2", "50:text/plain:*.asc\n50:text/plain:*.txt\n"
                                      "50:text/x-nfo:*.nfo\n"
                                      "10:application/pgp-keys:*.asc\n"
                                      "50:application/pgp-keys:*.skr\n"
                                      "50:text/x-diz:*.diz\n");
    // A more important folder takes .diz's type back to its own extension alone.
    writeFile(local / "mime/globs2", "50:text/x-diz:*.diz\n50:text/x-diz:*.txt\n"
                                     "50:text/x-art:*.asc\n50:text/x-art:*.nfo\n");
    writeFile(data / "mime/globs2", "0:text/x-diz:__NOGLOBS__\n50:text/x-diz:*.diz\n"
                                    "50:text/x-mine:*.DIZ:cs\n");
    XdgAssociationStore store({XdgFolders{data, config, {local, system}}, "Vellumo", {}, {}});
    registerFileTypes(store, [] { return std::string("/usr/bin/vellumo"); });

    EXPECT_EQ(test::desktopEntryValue(desktopEntry(), "MimeType"),
              "text/x-tarnik-vellumo;text/x-art;text/x-diz;text/x-nfo;");
    EXPECT_EQ(readFile(config / "mimeapps.list"), "[Default Applications]\n"
                                                  "text/x-tarnik-vellumo=Tarnik_Vellumo.desktop\n"
                                                  "text/x-diz=Tarnik_Vellumo.desktop\n"
                                                  "text/x-nfo=Tarnik_Vellumo.desktop\n"
                                                  "text/x-art=Tarnik_Vellumo.desktop\n");
}

// The installed package also names ANSI art (text/x-ansi: *.ans, *.ice, *.ansi) and the other
// art formats, which the installed entry claims for itself. Registering stays with the three
// extensions it has always taken: the user's package, entry and defaults name nothing of them.
TEST_F(XdgStoreTest, RegistrationLeavesTheInstalledAnsiArtTypeAlone) {
    const fs::path system = temp.path() / "system";
    writeFile(system / "mime/globs2", "50:text/x-tarnik-vellumo:*.diz\n"
                                      "50:text/x-ansi:*.ans\n50:text/x-ansi:*.ansi\n"
                                      "50:text/x-ansi:*.ice\n50:text/x-nfo:*.nfo\n"
                                      "50:image/x-xbin:*.xb\n50:image/x-tundra:*.tnd\n"
                                      "50:image/x-icedraw:*.idf\n50:text/x-pcboard:*.pcb\n"
                                      "50:text/x-avatar:*.avt\n");
    XdgAssociationStore store({XdgFolders{data, config, {system}}, "Vellumo", {{16, "png"}}, {}});
    registerFileTypes(store, [] { return std::string("/usr/bin/vellumo"); });

    EXPECT_EQ(readFile(data / "mime/packages/Tarnik_Vellumo.xml"), kPackage);
    EXPECT_EQ(test::desktopEntryValue(desktopEntry(), "MimeType"),
              "text/x-tarnik-vellumo;text/x-nfo;");
    EXPECT_EQ(readFile(config / "mimeapps.list"), "[Default Applications]\n"
                                                  "text/x-tarnik-vellumo=Tarnik_Vellumo.desktop\n"
                                                  "text/x-nfo=Tarnik_Vellumo.desktop\n");
}

TEST_F(XdgStoreTest, RegisteringTwiceLeavesTheSameFiles) {
    registerWith("/usr/bin/vellumo");
    const auto first = snapshot(temp.path());
    registerWith("/usr/bin/vellumo");
    EXPECT_EQ(snapshot(temp.path()), first);
}

TEST_F(XdgStoreTest, WithoutIconsWritesNoIconFilesAndNamesNone) {
    XdgAssociationStore store = makeStore({});
    registerFileTypes(store, [] { return std::string("/usr/bin/vellumo"); });
    EXPECT_FALSE(fs::exists(data / "icons"));
    EXPECT_EQ(desktopEntry().find("Icon="), std::string::npos);
    EXPECT_EQ(readFile(data / "mime/packages/Tarnik_Vellumo.xml").find("<icon"), std::string::npos);
}

TEST_F(XdgStoreTest, OneValueWrittenAloneKeepsWhatEarlierWritesPutInTheType) {
    registerWith("/usr/bin/vellumo");
    XdgAssociationStore store = makeStore();
    ASSERT_TRUE(store.setDefaultValue("Tarnik_Vellumo", "Vellumo file"));
    ASSERT_TRUE(store.setDefaultValue(".nfo", "Tarnik_Vellumo"));
    EXPECT_EQ(readFile(data / "mime/packages/Tarnik_Vellumo.xml"), kPackage);

    ASSERT_TRUE(store.setDefaultValue("Tarnik_Vellumo", "Art & <ANSI> \"files\""));
    EXPECT_NE(readFile(data / "mime/packages/Tarnik_Vellumo.xml")
                  .find("<comment>Art &amp; &lt;ANSI&gt; &quot;files&quot;</comment>"),
              std::string::npos);
    ASSERT_TRUE(store.setDefaultValue(".diz", "Tarnik_Vellumo"));
    EXPECT_NE(readFile(data / "mime/packages/Tarnik_Vellumo.xml")
                  .find("<comment>Art &amp; &lt;ANSI&gt; &quot;files&quot;</comment>"),
              std::string::npos);
}

TEST_F(XdgStoreTest, KeepsEveryOtherLineOfTheUsersMimeappsList) {
    const std::string before = "# my choices\n"
                               "[Added Associations]\n"
                               "text/plain=gedit.desktop;\n"
                               "\n"
                               "[Default Applications]\n"
                               "image/png=eog.desktop\n"
                               "text/x-tarnik-vellumo=other.desktop\n"
                               "\n"
                               "[Removed Associations]\n"
                               "text/x-nfo=foo.desktop;\n";
    writeFile(config / "mimeapps.list", before);
    registerWith("/usr/bin/vellumo");
    std::string after = before;
    after.replace(after.find("other.desktop"), 13, "Tarnik_Vellumo.desktop");
    EXPECT_EQ(readFile(config / "mimeapps.list"), after);
}

// A list the user keeps, in whatever line ends their editor writes, and the list after one
// registration.
struct UsersListCase {
    const char* name;
    std::string before;
    std::string after;
};

class UsersMimeappsList : public XdgStoreTest,
                          public ::testing::WithParamInterface<UsersListCase> {};

TEST_P(UsersMimeappsList, GetsOurDefaultInItsOwnLineEndsAndWritingAgainChangesNothing) {
    writeFile(config / "mimeapps.list", GetParam().before);
    registerWith("/usr/bin/vellumo");
    EXPECT_EQ(readFile(config / "mimeapps.list"), GetParam().after);

    XdgAssociationStore store = makeStore();
    ASSERT_TRUE(store.setDefaultValue(kCommandKey, "/usr/bin/vellumo \"%1\""));
    EXPECT_EQ(readFile(config / "mimeapps.list"), GetParam().after);
    registerWith("/usr/bin/vellumo");
    EXPECT_EQ(readFile(config / "mimeapps.list"), GetParam().after);
}

const std::string kOurDefault = "text/x-tarnik-vellumo=Tarnik_Vellumo.desktop";

INSTANTIATE_TEST_SUITE_P(
    LineEnds, UsersMimeappsList,
    ::testing::Values(
        UsersListCase{"LineFeeds", "[Default Applications]\nimage/png=eog.desktop\n",
                      "[Default Applications]\nimage/png=eog.desktop\n" + kOurDefault + "\n"},
        UsersListCase{"CrLf", "[Default Applications]\r\nimage/png=eog.desktop\r\n",
                      "[Default Applications]\r\nimage/png=eog.desktop\r\n" + kOurDefault + "\r\n"},
        UsersListCase{"CrLfWithoutTheLastLineFeed",
                      "[Added Associations]\r\n[Default Applications]\r",
                      "[Added Associations]\r\n[Default Applications]\r\n" + kOurDefault + "\r\n"},
        UsersListCase{"GroupLineInCrLfWithoutTheLastLineFeed",
                      "[Added Associations]\n[Default Applications]\r",
                      "[Added Associations]\n[Default Applications]\r\n" + kOurDefault + "\n"},
        UsersListCase{"CarriageReturns", "[Default Applications]\rimage/png=eog.desktop\r",
                      "[Default Applications]\rimage/png=eog.desktop\r" + kOurDefault + "\r"},
        UsersListCase{"OnlyTheGroupEndingInACarriageReturn", "[Default Applications]\r",
                      "[Default Applications]\r" + kOurDefault + "\r"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(XdgStoreTest, AListThatIsALinkStaysALinkAndItsTargetIsUpdated) {
    writeFile(temp.path() / "dotfiles/mimeapps.list",
              "[Default Applications]\nimage/png=eog.desktop\n");
    fs::create_directories(config);
    fs::create_symlink("../dotfiles/mimeapps.list", config / "mimeapps.list");
    registerWith("/usr/bin/vellumo");
    EXPECT_TRUE(fs::is_symlink(config / "mimeapps.list"));
    EXPECT_EQ(readFile(temp.path() / "dotfiles/mimeapps.list"),
              "[Default Applications]\nimage/png=eog.desktop\n"
              "text/x-tarnik-vellumo=Tarnik_Vellumo.desktop\n");
}

TEST_F(XdgStoreTest, AnExistingIconCacheIsRebuiltToo) {
    writeFile(data / "icons/hicolor/icon-theme.cache", "old");
    registerWith("/usr/bin/vellumo");
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[2], (std::vector<std::string>{"gtk-update-icon-cache", "-q", "-t", "-f",
                                                (data / "icons/hicolor").string()}));
}

// Something in the user's folders that stops a write, put in place of whatever is there; the
// registration must fail with the message, leave the folders as they were and not notify.
struct BlockedCase {
    const char* name;
    std::string blocked; // relative to the temporary folder
    bool byAFolder;      // else by a file
    std::string message;
};

class BlockedWrite : public XdgStoreTest, public ::testing::WithParamInterface<BlockedCase> {
protected:
    void block() {
        const fs::path blocked = temp.path() / GetParam().blocked;
        fs::remove_all(blocked);
        if (GetParam().byAFolder) {
            fs::create_directories(blocked);
        } else {
            writeFile(blocked, "x");
        }
    }

    void expectFailureLeavingTheFoldersAsTheyWere() {
        const auto before = test::snapshotWithFolders(temp.path());
        try {
            registerWith("/usr/bin/vellumo");
            FAIL() << "no error raised";
        } catch (const AssociationError& error) {
            EXPECT_EQ(std::string(error.what()), GetParam().message);
        }
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(test::snapshotWithFolders(temp.path()), before);
    }
};

TEST_P(BlockedWrite, FailsWithTheMessageAndLeavesNewFoldersAsTheyWere) {
    block();
    expectFailureLeavingTheFoldersAsTheyWere();
}

// The files of an earlier registration, for another executable with other icons and with
// permissions of their own, and the user's list of defaults: whatever the failed registration
// replaced goes back as it was.
TEST_P(BlockedWrite, FailsWithTheMessageAndPutsBackWhatItReplaced) {
    XdgAssociationStore earlier = makeStore({{16, "old-16"}, {48, "old-48"}, {0, "<old/>"}});
    writeFile(config / "mimeapps.list", "[Default Applications]\r\nimage/png=eog.desktop\r\n");
    registerFileTypes(earlier, [] { return std::string("/opt/old/vellumo"); });
    fs::permissions(data / "applications/Tarnik_Vellumo.desktop", fs::perms::owner_read);
    fs::permissions(data / "mime/packages/Tarnik_Vellumo.xml",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ran.clear();
    block();
    expectFailureLeavingTheFoldersAsTheyWere();
}

const std::string kSetCommandFailed =
    "Cannot set value \"\" of key \"Tarnik_Vellumo\\shell\\Open with Vellumo\\command\"";

INSTANTIATE_TEST_SUITE_P(
    Folders, BlockedWrite,
    ::testing::Values(
        BlockedCase{"DataFolderIsAFile", "data", false, R"(Cannot create key ".diz")"},
        BlockedCase{"PackagesFolderIsAFile", "data/mime/packages", false,
                    R"(Cannot create key ".diz")"},
        BlockedCase{"PackageFileIsAFolder", "data/mime/packages/Tarnik_Vellumo.xml", true,
                    R"(Cannot set value "" of key ".diz")"},
        BlockedCase{"IconFolderIsAFile", "data/icons/hicolor/48x48", false,
                    R"(Cannot create key "Tarnik_Vellumo\DefaultIcon")"},
        BlockedCase{"SecondIconIsAFolder",
                    "data/icons/hicolor/48x48/mimetypes/text-x-tarnik-vellumo.png", true,
                    R"(Cannot set value "" of key "Tarnik_Vellumo\DefaultIcon")"},
        BlockedCase{"ApplicationsFolderIsAFile", "data/applications", false,
                    R"(Cannot create key "Tarnik_Vellumo\shell\Open with Vellumo\command")"},
        BlockedCase{"ConfigFolderIsAFile", "config", false,
                    R"(Cannot create key "Tarnik_Vellumo\shell\Open with Vellumo\command")"},
        BlockedCase{"MimeappsListIsAFolder", "config/mimeapps.list", true, kSetCommandFailed}),
    [](const auto& test) { return std::string(test.param.name); });

// A user's folders as a desktop leaves them: other programs' entries, types and icons, and a
// list of defaults with comments, other groups and another program's defaults.
void writeUsersFolders(const fs::path& data, const fs::path& config) {
    writeFile(data / "applications/gedit.desktop", "[Desktop Entry]\nName=gedit\n");
    writeFile(data / "mime/packages/other.xml", "<mime-info/>\n");
    writeFile(data / "icons/hicolor/16x16/apps/gedit.png", "gedit-16");
    writeFile(config / "mimeapps.list", "# my choices\r\n"
                                        "[Added Associations]\r\n"
                                        "text/plain=gedit.desktop;\r\n"
                                        "\r\n"
                                        "[Default Applications]\r\n"
                                        "image/png=eog.desktop\r\n"
                                        "\r\n"
                                        "[Removed Associations]\r\n"
                                        "text/x-nfo=foo.desktop;\r\n");
}

TEST_F(XdgStoreTest, UnregisteringLeavesTheUsersFoldersAsTheyWereBeforeRegistering) {
    writeUsersFolders(data, config);
    // Another type that only our extensions name is made ours too, and must be let go again.
    const fs::path system = temp.path() / "system";
    writeFile(system / "mime/globs2", "50:text/x-nfo:*.nfo\n");
    const auto before = test::snapshotWithFolders(temp.path());

    const auto storeOnTheFolders = [&] {
        return XdgAssociationStore(
            {XdgFolders{data, config, {system}},
             "Vellumo",
             {{16, "png-16"}, {48, "png-48"}, {0, "<svg/>"}},
             [this](const std::vector<std::string>& arguments) { ran.push_back(arguments); }});
    };
    XdgAssociationStore registering = storeOnTheFolders();
    registerFileTypes(registering, [] { return std::string("/usr/bin/vellumo"); });
    ASSERT_NE(readFile(config / "mimeapps.list").find("text/x-nfo=Tarnik_Vellumo.desktop"),
              std::string::npos);
    ran.clear();

    XdgAssociationStore unregistering = storeOnTheFolders();
    unregisterFileTypes(unregistering);
    EXPECT_EQ(test::snapshotWithFolders(temp.path()), before);
    // The desktop's caches forget the type.
    const std::vector<std::vector<std::string>> expected = {
        {"update-mime-database", (data / "mime").string()},
        {"update-desktop-database", "-q", (data / "applications").string()}};
    EXPECT_EQ(ran, expected);
}

// Unregistering from folders that never had a registration, or that have none any more.
TEST_F(XdgStoreTest, UnregisteringWithNothingRegisteredChangesNothing) {
    for (const bool usersFolders : {false, true}) {
        SCOPED_TRACE(usersFolders ? "the user's folders" : "no folders at all");
        if (usersFolders) {
            writeUsersFolders(data, config);
        }
        const auto before = test::snapshotWithFolders(temp.path());
        XdgAssociationStore store = makeStore();
        unregisterFileTypes(store);
        EXPECT_EQ(test::snapshotWithFolders(temp.path()), before);
        unregisterFileTypes(store);
        EXPECT_EQ(test::snapshotWithFolders(temp.path()), before);
    }
}

// What registering made in empty folders goes; the base folders themselves stay.
TEST_F(XdgStoreTest, UnregisteringAfterRegisteringInEmptyFoldersLeavesNoFile) {
    registerWith("/usr/bin/vellumo");
    XdgAssociationStore store = makeStore();
    unregisterFileTypes(store);
    EXPECT_EQ(snapshot(temp.path()), (std::map<std::string, std::string>{}));
    EXPECT_FALSE(fs::exists(data / "icons/hicolor/16x16"));
    EXPECT_FALSE(fs::exists(data / "icons/hicolor/scalable"));
}

// A default the user gave the type to another program since is the user's: it stays.
TEST_F(XdgStoreTest, UnregisteringKeepsDefaultsThatNameAnotherProgram) {
    registerWith("/usr/bin/vellumo");
    writeFile(config / "mimeapps.list", "[Default Applications]\n"
                                        "text/x-tarnik-vellumo=other.desktop\n"
                                        "text/x-diz=Tarnik_Vellumo.desktop\n");
    XdgAssociationStore store = makeStore();
    unregisterFileTypes(store);
    EXPECT_EQ(readFile(config / "mimeapps.list"),
              "[Default Applications]\ntext/x-tarnik-vellumo=other.desktop\n");
}

TEST_F(XdgStoreTest, UnregisteringKeepsALinkedListALink) {
    const std::string list = "[Default Applications]\nimage/png=eog.desktop\n";
    writeFile(temp.path() / "dotfiles/mimeapps.list", list);
    fs::create_directories(config);
    fs::create_symlink("../dotfiles/mimeapps.list", config / "mimeapps.list");
    registerWith("/usr/bin/vellumo");
    XdgAssociationStore store = makeStore();
    unregisterFileTypes(store);
    EXPECT_TRUE(fs::is_symlink(config / "mimeapps.list"));
    EXPECT_EQ(readFile(temp.path() / "dotfiles/mimeapps.list"), list);
}

// A list that cannot be read is never rewritten: nothing is taken away, and what was removed
// before it comes back.
TEST_F(XdgStoreTest, AnUnreadableListStopsUnregisteringWithEverythingPutBack) {
    registerWith("/usr/bin/vellumo");
    writeFile(config / "mimeapps.list", std::string((std::size_t{1} << 20) + 1, '#'));
    const auto registered = test::snapshotWithFolders(temp.path());
    ran.clear();
    XdgAssociationStore store = makeStore();
    try {
        unregisterFileTypes(store);
        FAIL() << "no error raised";
    } catch (const AssociationError& error) {
        EXPECT_EQ(std::string(error.what()), R"(Cannot delete key "Tarnik_Vellumo")");
    }
    EXPECT_EQ(test::snapshotWithFolders(temp.path()), registered);
    EXPECT_TRUE(ran.empty());
}

TEST_F(XdgStoreTest, RelativeFoldersAreRefused) {
    XdgAssociationStore store({XdgFolders{"data", "config"}, "Vellumo", {}, {}});
    EXPECT_FALSE(store.createKey(".diz"));
    EXPECT_FALSE(store.createKey(kCommandKey));
}

class ForeignKey : public XdgStoreTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ForeignKey, CannotBeCreatedAndTouchesNothing) {
    XdgAssociationStore store = makeStore();
    EXPECT_FALSE(store.createKey(GetParam()));
    EXPECT_FALSE(store.setDefaultValue(GetParam(), "x"));
    EXPECT_FALSE(fs::exists(temp.path() / "data"));
    EXPECT_FALSE(fs::exists(temp.path() / "config"));
}

INSTANTIATE_TEST_SUITE_P(Paths, ForeignKey,
                         ::testing::Values("", ".", "..", "../x", ".a/b", ".*", "a/b",
                                           "Tarnik_Vellumo\\Other", "Tarnik_Vellumo\\shell\\",
                                           "Tarnik_Vellumo\\shell\\Open\\command\\more",
                                           "\\Tarnik_Vellumo"));

TEST_F(XdgStoreTest, AnExtensionNamingAnInvalidTypeIsNotSet) {
    XdgAssociationStore store = makeStore();
    ASSERT_TRUE(store.createKey(".diz"));
    EXPECT_FALSE(store.setDefaultValue(".diz", "../../evil"));
    EXPECT_TRUE(fs::is_empty(data / "mime/packages"));
}

// Executable paths that a launcher must get back exactly from the desktop entry.
class ExecutablePath : public XdgStoreTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ExecutablePath, ComesBackExactlyFromTheExecLine) {
    registerWith(GetParam());
    const std::optional<std::string> exec = test::desktopEntryValue(desktopEntry(), "Exec");
    ASSERT_TRUE(exec.has_value());
    EXPECT_EQ(test::execArguments(*exec), (std::vector<std::string>{GetParam(), "%f"}))
        << "Exec=" << *exec;
}

INSTANTIATE_TEST_SUITE_P(Paths, ExecutablePath,
                         ::testing::Values("/usr/bin/vellumo", "/home/me/My Apps/vellumo",
                                           "/tmp/a $HOME \"q\" \\b `id` 100/vellumo",
                                           "/tmp/f u/vellumo", "/tmp/line\nbreak\ttab\r/v",
                                           "/tmp/'s' & | ; < > ~ * ? # ( ) =[x]/v",
                                           "/tmp/trailing\\", "/tmp/\\\\\\$/v",
                                           "/tmp/caf\xc3\xa9 \xe2\x98\x83/vellumo"));

struct UnstorablePathCase {
    const char* name;
    std::string exe;
    std::string problem;
};

class UnstorablePath : public XdgStoreTest,
                       public ::testing::WithParamInterface<UnstorablePathCase> {};

TEST_P(UnstorablePath, IsRefusedWithTheProblemBeforeAnythingIsWritten) {
    try {
        registerWith(GetParam().exe);
        FAIL() << "no error raised";
    } catch (const AssociationError& error) {
        EXPECT_EQ(std::string(error.what()), kSetCommandFailed + ": " + GetParam().problem);
    }
    EXPECT_TRUE(test::snapshotWithFolders(temp.path()).empty());
    EXPECT_TRUE(ran.empty());
}

const std::string kNotUtf8 = "the desktop cannot start a program whose path is not valid UTF-8";
const std::string kPercent = "the desktop cannot start a program whose path holds \"%\": ";

INSTANTIATE_TEST_SUITE_P(
    Paths, UnstorablePath,
    ::testing::Values(
        UnstorablePathCase{"Latin1", "/opt/caf\xe9/vellumo", kNotUtf8},
        UnstorablePathCase{"Overlong", "/opt/\xc0\xaf/vellumo", kNotUtf8},
        UnstorablePathCase{"Surrogate", "/opt/\xed\xa0\x80/vellumo", kNotUtf8},
        UnstorablePathCase{"Truncated", "/opt/\xe2\x98", kNotUtf8},
        UnstorablePathCase{
            "ControlCharacter", "/opt/a\x01z/vellumo",
            "the desktop cannot start a program whose path holds a control character"},
        // GLib looks the program up by the line's first word before it reads "%%" as "%".
        UnstorablePathCase{"Percent", "/tmp/a $HOME \"q\" \\b `id` 100%/vellumo",
                           kPercent + "/tmp/a $HOME \"q\" \\b `id` 100%/vellumo"},
        UnstorablePathCase{"FieldCodes", "/tmp/%f%%u/%/vellumo",
                           kPercent + "/tmp/%f%%u/%/vellumo"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(XdgFolders, FollowTheVariablesAndFallBackBelowHome) {
    EXPECT_EQ(XdgFolders::resolve("/d", "/c", "/home/u").dataHome, "/d");
    EXPECT_EQ(XdgFolders::resolve("/d", "/c", "/home/u").configHome, "/c");
    EXPECT_EQ(XdgFolders::resolve("", "", "/home/u").dataHome, "/home/u/.local/share");
    EXPECT_EQ(XdgFolders::resolve("", "", "/home/u").configHome, "/home/u/.config");
    EXPECT_EQ(XdgFolders::resolve("rel", "rel", "/home/u").dataHome, "/home/u/.local/share");
    EXPECT_EQ(XdgFolders::resolve("rel", "rel", "/home/u").configHome, "/home/u/.config");
}

} // namespace
} // namespace vellumo
