#include "shell/MimeAppsList.h"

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
                 "[Default Applications]\ntext/x-t=t.desktop\ntext/x-t=t.desktop\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vellumo
