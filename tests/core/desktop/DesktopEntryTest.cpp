#include "core/desktop/DesktopEntry.h"

#include <gtest/gtest.h>

namespace vellumo {
namespace {

struct EntryCase {
    const char* name;
    DesktopEntry entry;
    std::string text;
};

class DesktopEntryText : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DesktopEntryText, IsTheHiddenHandlerOfTheType) {
    EXPECT_EQ(desktopEntryText(GetParam().entry), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DesktopEntryText,
    ::testing::Values(
        EntryCase{"WithIcon",
                  {"Vellumo", "\"/usr/bin/vellumo\" %f", "Tarnik_Vellumo", "text/x-tarnik-vellumo"},
                  "[Desktop Entry]\n"
                  "Type=Application\n"
                  "Name=Vellumo\n"
                  "Exec=\"/usr/bin/vellumo\" %f\n"
                  "Icon=Tarnik_Vellumo\n"
                  "MimeType=text/x-tarnik-vellumo;\n"
                  "NoDisplay=true\n"
                  "Terminal=false\n"},
        EntryCase{"WithoutIcon",
                  {"Vellumo", "\"/usr/bin/vellumo\" %f", "", "text/x-t"},
                  "[Desktop Entry]\n"
                  "Type=Application\n"
                  "Name=Vellumo\n"
                  "Exec=\"/usr/bin/vellumo\" %f\n"
                  "MimeType=text/x-t;\n"
                  "NoDisplay=true\n"
                  "Terminal=false\n"},
        EntryCase{"OtherTypes",
                  {"Vellumo", "/usr/bin/vellumo %f", "", "text/x-t", {"text/x-nfo", "text/x-u"}},
                  "[Desktop Entry]\n"
                  "Type=Application\n"
                  "Name=Vellumo\n"
                  "Exec=/usr/bin/vellumo %f\n"
                  "MimeType=text/x-t;text/x-nfo;text/x-u;\n"
                  "NoDisplay=true\n"
                  "Terminal=false\n"},
        // The name stays on its one line; the Exec value is written as it was given.
        EntryCase{"NameEscaped",
                  {"A\\B\nC\rD\tE caf\xc3\xa9", "\"/a b/\\\\\\\\v\" %f", "", "text/x-t"},
                  "[Desktop Entry]\n"
                  "Type=Application\n"
                  "Name=A\\\\B\\nC\\rD\\tE caf\xc3\xa9\n"
                  "Exec=\"/a b/\\\\\\\\v\" %f\n"
                  "MimeType=text/x-t;\n"
                  "NoDisplay=true\n"
                  "Terminal=false\n"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vellumo
