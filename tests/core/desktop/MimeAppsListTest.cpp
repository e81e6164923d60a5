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
    EXPECT_EQ(withDefaultApplication(GetParam().before, "text/x-t", "t.desktop"), GetParam().after);
}

// Registering again must leave the list as the first registration wrote it.
TEST_P(DefaultApplication, WritingAgainChangesNothing) {
    const std::string once = withDefaultApplication(GetParam().before, "text/x-t", "t.desktop");
    EXPECT_EQ(withDefaultApplication(once, "text/x-t", "t.desktop"), once);
}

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

} // namespace
} // namespace vellumo
