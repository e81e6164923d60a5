/*
 * Tests two text transforms on a desktop list of default applications. withDefaultApplication sets
 * a type's entry in the [Default Applications] group, adding the group if it is missing.
 * withoutDefaultApplication removes lines in that group that name one entry, dropping the group if
 * it ends up empty. Cases cover empty input, missing groups, LF, CR LF and lone-CR line ends,
 * blanks around keys, duplicates, comments and other groups. A round-trip suite requires that
 * adding then removing gives back the input byte for byte.
 */
#include "core/desktop/MimeAppsList.h"

#include <gtest/gtest.h>

namespace vellumo {
namespace {

struct ListCase {
    const char* name;
    std::string before;
    std::string after;
};

class DefaultApplication : public ::testing::TestWithParam<ListCase> {};

TEST_P(DefaultApplication, IsSetAndEveryOtherLineKept) {
    // Each case maps its before text to its after text for type text/x-t and entry t.desktop.
    EXPECT_EQ(withDefaultApplication(GetParam().before, "text/x-t", "t.desktop"), GetParam().after);
}

// Registering again must leave the list as the first registration wrote it.
TEST_P(DefaultApplication, WritingAgainChangesNothing) {
    const std::string once = withDefaultApplication(GetParam().before, "text/x-t", "t.desktop");
    // Applying the change to its own result must leave the text unchanged, so a replaced line is
    // never duplicated and no extra blank line is added.
    EXPECT_EQ(withDefaultApplication(once, "text/x-t", "t.desktop"), once);
}

// Per these cases: with no group, a blank line and a new group are appended, after completing a
// missing final line end. In an existing group the line goes at the group's end, before trailing
// blank lines. Matching key lines are rewritten in place, with blanks trimmed, duplicates included
// and longer keys left alone. New lines take the file's line-end style; a final lone CR counts as
// a CR LF only when an earlier line already ended in LF or CR LF.
INSTANTIATE_TEST_SUITE_P(
    Lists, DefaultApplication,
    ::testing::Values(
        ListCase{"NoFile", "", "[Default Applications]\ntext/x-t=t.desktop\n"},
        ListCase{"OtherGroupOnly", "[Added Associations]\na/b=x.desktop;\n",
                 "[Added Associations]\na/b=x.desktop;\n\n"
                 "[Default Applications]\ntext/x-t=t.desktop\n"},
        ListCase{"NoFinalLineEnd", "[Added Associations]\na/b=x.desktop;",
                 "[Added Associations]\na/b=x.desktop;\n\n"
                 "[Default Applications]\ntext/x-t=t.desktop\n"},
        ListCase{"AddedAtTheGroupsEndBeforeBlankLines",
                 "[Default Applications]\na/b=x.desktop\n\n[Other]\nk=v\n",
                 "[Default Applications]\na/b=x.desktop\ntext/x-t=t.desktop\n\n[Other]\nk=v\n"},
        ListCase{"EmptyGroup", "[Default Applications]\n[Other]\n",
                 "[Default Applications]\ntext/x-t=t.desktop\n[Other]\n"},
        ListCase{"GroupAtEndWithoutLineEnd", "[Default Applications]\na/b=x.desktop",
                 "[Default Applications]\na/b=x.desktop\ntext/x-t=t.desktop\n"},
        ListCase{"ExistingDefaultReplaced",
                 "[Default Applications]\n# keep\ntext/x-t=old.desktop;\na/b=x.desktop\n",
                 "[Default Applications]\n# keep\ntext/x-t=t.desktop\na/b=x.desktop\n"},
        ListCase{"BlanksAroundTheKey", "[Default Applications]\n text/x-t = old.desktop\n",
                 "[Default Applications]\ntext/x-t=t.desktop\n"},
        ListCase{"SameKeyInOtherGroupsKept",
                 "[Added Associations]\ntext/x-t=a.desktop;\n[Default Applications]\n",
                 "[Added Associations]\ntext/x-t=a.desktop;\n[Default Applications]\n"
                 "text/x-t=t.desktop\n"},
        ListCase{"LongerKeyIsAnotherType", "[Default Applications]\ntext/x-tt=a.desktop\n",
                 "[Default Applications]\ntext/x-tt=a.desktop\ntext/x-t=t.desktop\n"},
        ListCase{"WindowsLineEnds", "[Default Applications]\r\na/b=x.desktop\r\n",
                 "[Default Applications]\r\na/b=x.desktop\r\ntext/x-t=t.desktop\r\n"},
        ListCase{"DuplicatesAllUpdated",
                 "[Default Applications]\ntext/x-t=a.desktop\ntext/x-t=b.desktop\n",
                 "[Default Applications]\ntext/x-t=t.desktop\ntext/x-t=t.desktop\n"},
        // A carriage return at the very end is the start of the file's CR LF line end.
        ListCase{"WindowsLineEndsLastLineFeedMissing", "a=b\r\n[Default Applications]\r",
                 "a=b\r\n[Default Applications]\r\ntext/x-t=t.desktop\r\n"},
        ListCase{"WindowsLineEndsNoGroupLastLineFeedMissing", "[Added Associations]\r\na/b=x;\r",
                 "[Added Associations]\r\na/b=x;\r\n\r\n"
                 "[Default Applications]\r\ntext/x-t=t.desktop\r\n"},
        ListCase{"WindowsLineEndsNoFinalLineEnd", "[Added Associations]\r\na/b=x;",
                 "[Added Associations]\r\na/b=x;\r\n\r\n"
                 "[Default Applications]\r\ntext/x-t=t.desktop\r\n"},
        ListCase{"WindowsLineEndsExistingDefaultAtTheEnd",
                 "[Default Applications]\r\ntext/x-t=old.desktop\r",
                 "[Default Applications]\r\ntext/x-t=t.desktop\r\n"},
        // Only the group's line ends in a carriage return before its line feed.
        ListCase{"GroupLineOnlyInWindowsStyle", "a=b\n[Default Applications]\r\nc/d=y\n",
                 "a=b\n[Default Applications]\r\nc/d=y\ntext/x-t=t.desktop\n"},
        ListCase{"GroupLineOnlyInWindowsStyleLastLineFeedMissing", "a=b\n[Default Applications]\r",
                 "a=b\n[Default Applications]\r\ntext/x-t=t.desktop\n"},
        ListCase{"MacLineEnds", "[Default Applications]\ra/b=x.desktop\r[Other]\rk=v\r",
                 "[Default Applications]\ra/b=x.desktop\rtext/x-t=t.desktop\r[Other]\rk=v\r"},
        ListCase{"MacLineEndsOnlyTheGroup", "[Default Applications]\r",
                 "[Default Applications]\rtext/x-t=t.desktop\r"},
        ListCase{"MacLineEndsNoGroup", "[Added Associations]\ra/b=x;",
                 "[Added Associations]\ra/b=x;\r\r[Default Applications]\rtext/x-t=t.desktop\r"},
        // In a file of line feeds a carriage return inside a line is part of the line.
        ListCase{"CarriageReturnInsideALine", "[Default Applications]\na/b=x\ry\n",
                 "[Default Applications]\na/b=x\ry\ntext/x-t=t.desktop\n"}),
    [](const auto& test) { return std::string(test.param.name); });

class WithoutDefaultApplication : public ::testing::TestWithParam<ListCase> {};

// A line goes only if its trimmed value is exactly the entry, or the entry with one trailing
// semicolon. Lists that also name other entries stay, and so do lines outside the group.
TEST_P(WithoutDefaultApplication, DropsOnlyTheLinesNamingTheEntryAlone) {
    EXPECT_EQ(withoutDefaultApplication(GetParam().before, "t.desktop"), GetParam().after);
}

// An emptied group is removed with its header, its trailing blank lines and the blank lines just
// before it (GroupInTheMiddle, WindowsLineEnds). A comment counts as content, so the group header
// stays.
INSTANTIATE_TEST_SUITE_P(
    Lists, WithoutDefaultApplication,
    ::testing::Values(
        ListCase{"NoFile", "", ""},
        ListCase{"OnlyOurs", "[Default Applications]\ntext/x-t=t.desktop\n", ""},
        ListCase{"OtherDefaultsKeptInPlace",
                 "[Default Applications]\na/b=x.desktop\ntext/x-t=t.desktop\nc/d=y.desktop\n",
                 "[Default Applications]\na/b=x.desktop\nc/d=y.desktop\n"},
        ListCase{"EveryTypeNamingIt",
                 "[Default Applications]\ntext/x-t=t.desktop\ntext/x-nfo=t.desktop\n", ""},
        ListCase{"ListOfOne", "[Default Applications]\na/b=t.desktop;\nc/d=x\n",
                 "[Default Applications]\nc/d=x\n"},
        ListCase{"ListWithOthersKept", "[Default Applications]\na/b=t.desktop;x.desktop;\n",
                 "[Default Applications]\na/b=t.desktop;x.desktop;\n"},
        ListCase{"BlanksAroundKeyAndValue", "[Default Applications]\n text/x-t = t.desktop \n", ""},
        ListCase{"LongerIdIsAnotherEntry", "[Default Applications]\na/b=tt.desktop\n",
                 "[Default Applications]\na/b=tt.desktop\n"},
        ListCase{"OtherGroupsKeptEvenNamingIt",
                 "[Added Associations]\ntext/x-t=t.desktop;\n\n"
                 "[Default Applications]\ntext/x-t=t.desktop\n",
                 "[Added Associations]\ntext/x-t=t.desktop;\n"},
        ListCase{"GroupInTheMiddle",
                 "[A]\nk=v\n[Default Applications]\ntext/x-t=t.desktop\n\n[B]\nk=v\n",
                 "[A]\nk=v\n[B]\nk=v\n"},
        ListCase{"CommentKeepsTheGroup", "[Default Applications]\n# mine\ntext/x-t=t.desktop\n",
                 "[Default Applications]\n# mine\n"},
        ListCase{"CommentNamingItKept", "[Default Applications]\n#text/x-t=t.desktop\n",
                 "[Default Applications]\n#text/x-t=t.desktop\n"},
        ListCase{"LastLineWithoutEnd", "[Default Applications]\na/b=x\ntext/x-t=t.desktop",
                 "[Default Applications]\na/b=x\n"},
        ListCase{"WindowsLineEnds", "a=b\r\n\r\n[Default Applications]\r\ntext/x-t=t.desktop\r\n",
                 "a=b\r\n"},
        ListCase{"MacLineEnds", "[Default Applications]\ra/b=x\rtext/x-t=t.desktop\r",
                 "[Default Applications]\ra/b=x\r"}),
    [](const auto& test) { return std::string(test.param.name); });

class DefaultApplicationRoundTrip : public ::testing::TestWithParam<const char*> {};

// What a user had before registering is what unregistering leaves, byte for byte.
TEST_P(DefaultApplicationRoundTrip, UnregisteringGivesBackTheListAsItWas) {
    // Each input is registered and then unregistered, and the result must equal the input exactly.
    const std::string before = GetParam();
    const std::string registered = withDefaultApplication(before, "text/x-t", "t.desktop");
    EXPECT_EQ(withoutDefaultApplication(registered, "t.desktop"), before);
}

// The inputs cover an empty file, files with and without trailing blank lines, and CR LF and
// lone-CR line ends, so the blank line and the line ends added on registering must be taken back
// exactly.
INSTANTIATE_TEST_SUITE_P(
    Lists, DefaultApplicationRoundTrip,
    ::testing::Values("", "[Added Associations]\na/b=x.desktop;\n",
                      "# mine\n\n[Added Associations]\na/b=x;\n\n",
                      "[Default Applications]\na/b=x.desktop\n\n[Other]\nk=v\n",
                      "[Default Applications]\r\na/b=x.desktop\r\n",
                      "[Added Associations]\ra/b=x;\r"));

} // namespace
} // namespace vellumo
