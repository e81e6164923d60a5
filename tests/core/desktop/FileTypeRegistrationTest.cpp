/*
 * Tests the file-type registration and unregistration routines against a recording store that logs
 * each operation it is asked for as a string. fullRun builds the log of a successful registration,
 * and most tests compare store.calls or store.history with it or with a prefix of it.
 * Parameterised suites inject trouble through the store's failWhen, problemWith and undoSucceeds
 * hooks. They then check the AssociationError message, where the run stopped, and that earlier
 * writes were undone exactly once. A separate suite checks that the open command's quoting
 * survives splitCommandLine unchanged.
 */
#include "core/desktop/FileTypeRegistration.h"

#include "core/desktop/CommandLineQuoting.h"
#include "support/RecordingStore.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vellumo {
namespace {

using test::RecordingStore;

// Keys as they appear in the call log; each doubled backslash is a C++ escape for one backslash,
// so these are two- and four-level key paths under the type key.
const std::string kIcon = "Tarnik_Vellumo\\DefaultIcon";
const std::string kCommand = "Tarnik_Vellumo\\shell\\Open with Vellumo\\command";

// Every call of one value written without trouble.
std::vector<std::string> writeCalls(const std::string& key, const std::string& value) {
    // For example, writeCalls(".diz", "Tarnik_Vellumo") gives "create .diz", "open .diz", "set
    // .diz = Tarnik_Vellumo", the order every successful write is expected to follow.
    return {"create " + key, "open " + key, "set " + key + " = " + value};
}

// Matches one logged call against an operation and a key, so failure tests can locate the failing
// call inside fullRun.
bool isCallOn(const std::string& call, const std::string& operation, const std::string& key) {
    // A set entry carries its value after " = ", so only a prefix can be matched; keeping " = " in
    // the prefix stops "Tarnik_Vellumo" from matching the longer "Tarnik_Vellumo\DefaultIcon" key.
    return operation == "set" ? call.starts_with("set " + key + " = ")
                              : call == operation + " " + key;
}

// The full, successful run for an executable path that is the same every time.
std::vector<std::string> fullRun(const std::string& exe) {
    std::vector<std::string> calls;
    // Each extension round rewrites the type, icon and command keys as well, so those keys occur
    // three times; this is why failure cases use occurrences up to 3. In all: 3 extensions × 4
    // keys × 3 calls = 36 calls, then notify makes 37.
    for (const std::string extension : {".diz", ".nfo", ".asc"}) {
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {extension, "Tarnik_Vellumo"},
                 {"Tarnik_Vellumo", "Vellumo file"},
                 {kIcon, exe + ",0"},
                 {kCommand, "\"" + exe + "\" \"%1\""}}) {
            const auto write = writeCalls(key, value);
            calls.insert(calls.end(), write.begin(), write.end());
        }
    }
    calls.push_back("notify");
    return calls;
}

TEST(FileTypeRegistration, WritesTheFourValuesPerExtensionInOrderThenNotifies) {
    RecordingStore store;
    // The executable path is supplied by a callable rather than a string, which lets later tests
    // count and vary each lookup.
    registerFileTypes(store, [] { return std::string("/opt/vellumo/bin/vellumo"); });
    EXPECT_EQ(store.calls, fullRun("/opt/vellumo/bin/vellumo"));
}

// Every value the full run writes, as the store's check sees it.
std::vector<std::string> checksOf(const std::vector<std::string>& run) {
    std::vector<std::string> checks;
    for (const std::string& call : run) {
        if (call.starts_with("set ")) {
            // substr(4) drops "set ", so "set .diz = Tarnik_Vellumo" becomes "check .diz =
            // Tarnik_Vellumo": the same key and value, seen by the check pass.
            checks.push_back("check " + call.substr(4));
        }
    }
    return checks;
}

TEST(FileTypeRegistration, ChecksEveryValueBeforeTheFirstWriteThenWritesThemAsOneChange) {
    RecordingStore store;
    registerFileTypes(store, [] { return std::string("/opt/vellumo/bin/vellumo"); });
    const std::vector<std::string> run = fullRun("/opt/vellumo/bin/vellumo");
    // The expected history is the 12 checks, then a single "begin", then the 37 calls of the full
    // run; a failed check must therefore come before anything is begun or written.
    std::vector<std::string> expected = checksOf(run);
    expected.push_back("begin");
    expected.insert(expected.end(), run.begin(), run.end());
    EXPECT_EQ(store.history, expected);
}

TEST(FileTypeRegistration, AsksForTheExecutableAfreshForEveryValueNamingIt) {
    RecordingStore store;
    int asked = 0;
    // Each lookup returns a new path (/exe1, /exe2, …), so the order of lookups shows which value
    // used which answer.
    registerFileTypes(store, [&asked] { return "/exe" + std::to_string(++asked); });
    // Six is the icon and command values for each of three extensions. Both the check pass and the
    // write pass happen, yet the count stays at six, so each value must be built once and reused
    // for its check and its write.
    EXPECT_EQ(asked, 6);
    std::vector<std::string> sets;
    for (const std::string& call : store.calls) {
        // The prefix with a trailing backslash selects only the icon and command sets; "set
        // Tarnik_Vellumo = Vellumo file" has a space after the key and is left out.
        if (call.starts_with("set Tarnik_Vellumo\\")) {
            sets.push_back(call);
        }
    }
    const std::vector<std::string> expected = {
        "set " + kIcon + " = /exe1,0", "set " + kCommand + " = \"/exe2\" \"%1\"",
        "set " + kIcon + " = /exe3,0", "set " + kCommand + " = \"/exe4\" \"%1\"",
        "set " + kIcon + " = /exe5,0", "set " + kCommand + " = \"/exe6\" \"%1\""};
    EXPECT_EQ(sets, expected);
}

TEST(FileTypeRegistration, RunningTwiceWritesTheSameValuesAgain) {
    RecordingStore store;
    const auto exe = [] { return std::string("/usr/bin/vellumo"); };
    registerFileTypes(store, exe);
    // A second run is expected to repeat every call rather than skip values that are already
    // present.
    registerFileTypes(store, exe);
    std::vector<std::string> twice = fullRun("/usr/bin/vellumo");
    const std::vector<std::string> once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(store.calls, twice);
}

struct OpenCommandCase {
    const char* name;
    std::string exe;
    std::string command;
};

class OpenCommand : public ::testing::TestWithParam<OpenCommandCase> {};

TEST_P(OpenCommand, QuotesTheExecutableSoThatItComesBackWhole) {
    const OpenCommandCase& c = GetParam();
    EXPECT_EQ(openCommandFor(c.exe), c.command);
    // Splitting the command back must give exactly the executable and "%1", which proves the
    // quoting can be reversed for every case below.
    EXPECT_EQ(splitCommandLine(c.command), (std::vector<std::string>{c.exe, "%1"}));
}

// Backslashes are doubled only where a quote follows them, including the closing quote
// (TrailingBackslash). An embedded quote is escaped with a backslash, and a backslash before a
// letter stays single (InnerBackslash).
INSTANTIATE_TEST_SUITE_P(
    Paths, OpenCommand,
    ::testing::Values(
        OpenCommandCase{"Plain", "/usr/bin/vellumo", R"("/usr/bin/vellumo" "%1")"},
        // Unquoted, "/home/me/My" would be run with "Apps/vellumo" as its first argument.
        OpenCommandCase{"Blanks", "/home/me/My Apps/vellumo", R"("/home/me/My Apps/vellumo" "%1")"},
        OpenCommandCase{"Quote", R"(/opt/a"b/vellumo)", R"("/opt/a\"b/vellumo" "%1")"},
        OpenCommandCase{"BackslashBeforeQuote", R"(/opt/a\"b)", R"("/opt/a\\\"b" "%1")"},
        OpenCommandCase{"TrailingBackslash", R"(/opt/dir\)", R"("/opt/dir\\" "%1")"},
        OpenCommandCase{"InnerBackslash", R"(/opt/a\b)", R"("/opt/a\b" "%1")"}),
    [](const auto& test) { return std::string(test.param.name); });

// A failing store operation: the operation, the key it fails on, and which occurrence of that
// key (1 = its first write).
struct FailureCase {
    const char* name;
    std::string operation;
    std::string key;
    int occurrence;
    std::string message;
};

class RegistrationFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RegistrationFailure, StopsAtTheFailingWriteTakesBackEarlierOnesAndDoesNotNotify) {
    const FailureCase& c = GetParam();
    RecordingStore store;
    int seen = 0;
    // Because && short-circuits, seen counts only calls that match both the operation and the key.
    // Occurrence 2 therefore fails the second matching call, and later matches get false once seen
    // has passed it.
    store.failWhen = [&](const std::string& operation, std::string_view key) {
        return operation == c.operation && key == c.key && ++seen == c.occurrence;
    };
    try {
        registerFileTypes(store, [] { return std::string("/usr/bin/vellumo"); });
        FAIL() << "no error raised";
    } catch (const AssociationError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }

    // The calls are those of the full run up to and including the failing one.
    const std::vector<std::string> full = fullRun("/usr/bin/vellumo");
    std::size_t end = 0;
    // Walks the full run until the occurrence-th call matching the case's operation and key; end
    // is then the index of the failing call.
    for (int found = 0; end < full.size(); ++end) {
        if (isCallOn(full[end], c.operation, c.key) && ++found == c.occurrence) {
            break;
        }
    }
    // Stops the test if the case's key and occurrence never appear in the full run, since the
    // slice below would otherwise run past the end.
    ASSERT_LT(end, full.size());
    EXPECT_EQ(store.calls, std::vector<std::string>(full.begin(), full.begin() + end + 1));
    // What was written before the failing call is taken back, once, after it.
    EXPECT_EQ(store.history.back(), "undo");
    EXPECT_EQ(std::count(store.history.begin(), store.history.end(), "undo"), 1);
}

TEST(FileTypeRegistration, SaysSoWhenWhatWasWrittenCouldNotAllBeTakenBack) {
    RecordingStore store;
    store.failWhen = [](const std::string& operation, std::string_view key) {
        return operation == "set" && key == kCommand;
    };
    // When undo reports failure the error message gains the parenthetical suffix, but the undo is
    // still attempted, as the last history entry shows.
    store.undoSucceeds = false;
    try {
        registerFileTypes(store, [] { return std::string("/usr/bin/vellumo"); });
        FAIL() << "no error raised";
    } catch (const AssociationError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot set value \"\" of key \"" + kCommand +
                      "\" (and what was written before it could not all be taken back)");
    }
    EXPECT_EQ(store.history.back(), "undo");
}

// A value the store's check finds the desktop could not use.
struct ProblemCase {
    const char* name;
    std::string key;
    std::string message;
};

class ProblemBeforeWriting : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ProblemBeforeWriting, IsReportedWithTheValueAndNothingIsWritten) {
    const ProblemCase& c = GetParam();
    RecordingStore store;
    // Only the case's key gets a problem text. The error message is expected to append that text
    // after a colon.
    store.problemWith = [&c](std::string_view key, std::string_view) {
        return key == c.key ? std::string("the desktop cannot use it") : std::string();
    };
    try {
        registerFileTypes(store, [] { return std::string("/usr/bin/vellumo"); });
        FAIL() << "no error raised";
    } catch (const AssociationError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
    // Nothing may be created, opened or set, and no change may be begun, when any check reports a
    // problem.
    EXPECT_TRUE(store.calls.empty());
    EXPECT_EQ(std::count(store.history.begin(), store.history.end(), "begin"), 0);
    ASSERT_FALSE(store.history.empty());
    // Checking stops at the first problem, so the last history entry is the check of the case's
    // key. For ".asc" this means the earlier keys' checks have already run.
    EXPECT_TRUE(store.history.back().starts_with("check " + c.key + " = ")) << store.history.back();
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProblemBeforeWriting,
    ::testing::Values(
        ProblemCase{"Extension", ".diz",
                    R"(Cannot set value "" of key ".diz": the desktop cannot use it)"},
        ProblemCase{"LastExtension", ".asc",
                    R"(Cannot set value "" of key ".asc": the desktop cannot use it)"},
        ProblemCase{
            "Command", kCommand,
            R"(Cannot set value "" of key "Tarnik_Vellumo\shell\Open with Vellumo\command": )"
            "the desktop cannot use it"}),
    [](const auto& test) { return std::string(test.param.name); });

// TypeKeySecondRound fails on the second create of the type key, during the ".nfo" round.
// LastCommandValue fails on the third command set, the last set before notify.
INSTANTIATE_TEST_SUITE_P(
    Writes, RegistrationFailure,
    ::testing::Values(
        FailureCase{"NothingWritable", "create", ".diz", 1, R"(Cannot create key ".diz")"},
        FailureCase{"SecondExtension", "create", ".nfo", 1, R"(Cannot create key ".nfo")"},
        FailureCase{"TypeKeySecondRound", "create", "Tarnik_Vellumo", 2,
                    R"(Cannot create key "Tarnik_Vellumo")"},
        FailureCase{"CommandKey", "create", kCommand, 1,
                    R"(Cannot create key "Tarnik_Vellumo\shell\Open with Vellumo\command")"},
        FailureCase{"ExtensionValue", "set", ".asc", 1, R"(Cannot set value "" of key ".asc")"},
        FailureCase{"IconValue", "set", kIcon, 1,
                    R"(Cannot set value "" of key "Tarnik_Vellumo\DefaultIcon")"},
        FailureCase{
            "LastCommandValue", "set", kCommand, 3,
            R"(Cannot set value "" of key "Tarnik_Vellumo\shell\Open with Vellumo\command")"}),
    [](const auto& test) { return std::string(test.param.name); });

struct UnopenableCase {
    const char* name;
    std::string key;
    int skippedWrites;
};

class UnopenableKey : public ::testing::TestWithParam<UnopenableCase> {};

// A key that cannot be opened loses only its set; its create still happens, the run carries on,
// notify is still sent, and nothing is undone.
TEST_P(UnopenableKey, IsPassedOverSilentlyAndTheRestStillHappens) {
    const UnopenableCase& c = GetParam();
    RecordingStore store;
    store.failWhen = [&](const std::string& operation, std::string_view key) {
        return operation == "open" && key == c.key;
    };
    ASSERT_NO_THROW(registerFileTypes(store, [] { return std::string("/usr/bin/vellumo"); }));

    std::vector<std::string> expected;
    for (const std::string& call : fullRun("/usr/bin/vellumo")) {
        // The expected log is the full run minus every set on the unopenable key.
        if (!isCallOn(call, "set", c.key)) {
            expected.push_back(call);
        }
    }
    EXPECT_EQ(store.calls, expected);
    // Counts the dropped sets: 1 for ".nfo", whose key is written in one round only, and 3 for the
    // type and command keys, written once per extension.
    EXPECT_EQ(fullRun("/usr/bin/vellumo").size() - expected.size(),
              static_cast<std::size_t>(c.skippedWrites));
    EXPECT_EQ(store.calls.back(), "notify");
    EXPECT_EQ(std::count(store.history.begin(), store.history.end(), "undo"), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, UnopenableKey,
                         ::testing::Values(UnopenableCase{"Extension", ".nfo", 1},
                                           UnopenableCase{"TypeKey", "Tarnik_Vellumo", 3},
                                           UnopenableCase{"Command", kCommand, 3}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FileTypeRegistration, AnExecutableThatCannotBeFoundIsNamedAsTheCause) {
    RecordingStore store;
    try {
        // An empty path from the lookup must raise an error before the store sees anything at all,
        // not even a check.
        registerFileTypes(store, [] { return std::string(); });
        FAIL() << "no error raised";
    } catch (const AssociationError& error) {
        EXPECT_EQ(std::string(error.what()), "The program cannot tell where its own executable is");
    }
    EXPECT_TRUE(store.history.empty());
}

TEST(FileTypeUnregistration, DeletesEachExtensionThenTheTypeAsOneChangeThenNotifies) {
    RecordingStore store;
    unregisterFileTypes(store);
    // Unregistration does no check pass: it begins, deletes the three extensions and then the type
    // key, and notifies.
    const std::vector<std::string> expected = {
        "begin", "delete .diz", "delete .nfo", "delete .asc", "delete Tarnik_Vellumo", "notify"};
    EXPECT_EQ(store.history, expected);
}

struct DeleteFailureCase {
    const char* name;
    std::string key;
    bool undoSucceeds;
    std::string message;
};

class UnregistrationFailure : public ::testing::TestWithParam<DeleteFailureCase> {};

TEST_P(UnregistrationFailure, StopsTakesBackEarlierDeletionsAndDoesNotNotify) {
    const DeleteFailureCase& c = GetParam();
    RecordingStore store;
    store.undoSucceeds = c.undoSucceeds;
    // Only delete calls on the case's key fail; each case key is deleted once, so no occurrence
    // count is needed.
    store.failWhen = [&c](const std::string& operation, std::string_view key) {
        return operation == "delete" && key == c.key;
    };
    try {
        unregisterFileTypes(store);
        FAIL() << "no error raised";
    } catch (const AssociationError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
    ASSERT_FALSE(store.history.empty());
    EXPECT_EQ(store.history.back(), "undo");
    EXPECT_EQ(std::count(store.calls.begin(), store.calls.end(), "notify"), 0);
    // The failing delete is the last recorded call, which shows that no later delete was
    // attempted.
    EXPECT_EQ(store.calls.back(), "delete " + c.key);
}

// The first two cases fail the first and the last delete with undo working. The last case makes
// undo fail, which adds the "could not all be put back" suffix.
INSTANTIATE_TEST_SUITE_P(
    Deletions, UnregistrationFailure,
    ::testing::Values(
        DeleteFailureCase{"FirstExtension", ".diz", true, R"(Cannot delete key ".diz")"},
        DeleteFailureCase{"Type", "Tarnik_Vellumo", true, R"(Cannot delete key "Tarnik_Vellumo")"},
        DeleteFailureCase{"TypeNotPutBack", "Tarnik_Vellumo", false,
                          R"(Cannot delete key "Tarnik_Vellumo" (and what was deleted before it )"
                          "could not all be put back)"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vellumo
