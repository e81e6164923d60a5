// Settings files in UTF-16 with a byte-order mark are read and written in their own encoding and
// byte order, never with keys appended in another.
#include "core/settings/ProfileFile.h"
#include "support/TempFolder.h"
#include "support/UnicodeBytes.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace vellumo {
namespace {

using test::kUtf16BeMark;
using test::kUtf16LeMark;
using test::readFile;
using test::TempFolder;

// A text in one of the two UTF-16 forms, with its mark.
struct Utf16Form {
    const char* name;
    bool bigEndian;

    std::string bytes(std::string_view utf8) const {
        return (bigEndian ? kUtf16BeMark : kUtf16LeMark) + test::utf16Bytes(utf8, bigEndian);
    }
};

void PrintTo(const Utf16Form& form, std::ostream* out) {
    *out << form.name;
}

class ProfileFileInUtf16 : public testing::TestWithParam<Utf16Form> {};

TEST_P(ProfileFileInUtf16, ReadsKeysAndValues) {
    TempFolder folder;
    const ProfileFile file(folder.write(
        "vellumo.ini",
        GetParam().bytes("; h\xC3\xA9\r\n[Font]\r\nSize=12\r\n[Charset]\r\nIndex = 0xCC\r\n"
                         "[Caf\xC3\xA9]\r\nName=\xE2\x95\x94\xF0\x9F\x98\x80\r\n")));
    EXPECT_EQ(file.readInteger("Font", "Size", 8), 12);
    EXPECT_EQ(file.readInteger("charset", "INDEX", 255), 204);
    EXPECT_EQ(file.readString("Caf\xC3\xA9", "Name"), "\xE2\x95\x94\xF0\x9F\x98\x80");
    EXPECT_EQ(file.readString("Font", "Color"), std::nullopt);
}

struct WriteCase {
    const char* name;
    std::string before; // UTF-8, written in the form under test
    std::string after;
};

TEST_P(ProfileFileInUtf16, WritesInTheFilesOwnEncodingKeepingEveryOtherCharacter) {
    const WriteCase cases[] = {
        {"changed value", "; h\xC3\xA9\r\n[Font]\r\nSize=8\r\nColor=1\r\n",
         "; h\xC3\xA9\r\n[Font]\r\nSize=12\r\nColor=1\r\n"},
        {"added key", "[Font]\r\nColor=1\r\n", "[Font]\r\nColor=1\r\nSize=12\r\n"},
        {"added section", "[\xF0\x9F\x98\x80]\nx=\xE2\x95\x94\n",
         "[\xF0\x9F\x98\x80]\nx=\xE2\x95\x94\n[Font]\nSize=12\n"},
        {"mark only", "", "[Font]\nSize=12\n"},
    };
    for (const WriteCase& c : cases) {
        TempFolder folder;
        ProfileFile file(folder.write("vellumo.ini", GetParam().bytes(c.before)));
        file.writeInteger("Font", "Size", 12);
        EXPECT_EQ(readFile(file.path()), GetParam().bytes(c.after)) << c.name;
        EXPECT_EQ(file.readInteger("Font", "Size", 8), 12) << c.name;
    }
}

TEST_P(ProfileFileInUtf16, KeepsAllEightSettingsInUtf16) {
    TempFolder folder;
    ProfileFile file(folder.write("vellumo.ini", GetParam().bytes("")));
    const ProfileValue values[] = {{"Position", "Top", "5"}, {"Charset", "Index", "204"}};
    file.writeStrings(values);
    EXPECT_EQ(readFile(file.path()), GetParam().bytes("[Position]\nTop=5\n[Charset]\nIndex=204\n"));
}

// UTF-16 that would not come back the same is read as well as it can be, but never rewritten:
// that would change what the user wrote.
TEST_P(ProfileFileInUtf16, RefusesToRewriteIllFormedText) {
    const std::string loneSurrogate =
        GetParam().bigEndian ? std::string("\xD8\x3D", 2) : std::string("\x3D\xD8", 2);
    const std::string illFormed[] = {
        GetParam().bytes("[Font]\nSize=8\n") + "x",
        GetParam().bytes("[Font]\nSize=8\n;") + loneSurrogate +
            test::utf16Bytes("\n", GetParam().bigEndian),
    };
    for (const std::string& before : illFormed) {
        TempFolder folder;
        ProfileFile file(folder.write("vellumo.ini", before));
        EXPECT_EQ(file.readInteger("Font", "Size", 0), 8);
        try {
            file.writeInteger("Font", "Size", 12);
            ADD_FAILURE() << "written";
        } catch (const SettingsWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot write settings file \"" +
                                                     file.path().string() +
                                                     "\". It is not well-formed UTF-16");
        }
        EXPECT_EQ(readFile(file.path()), before);
        EXPECT_EQ(folder.listing(), "vellumo.ini ");
    }
}

TEST_P(ProfileFileInUtf16, RefusesAValueThatIsNotUtf8) {
    TempFolder folder;
    const std::string before = GetParam().bytes("[Font]\nSize=8\n");
    ProfileFile file(folder.write("vellumo.ini", before));
    EXPECT_THROW(file.writeString("Font", "Face", "caf\xE9"), SettingsWriteError);
    EXPECT_EQ(readFile(file.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Forms, ProfileFileInUtf16,
                         testing::Values(Utf16Form{"LittleEndian", false},
                                         Utf16Form{"BigEndian", true}),
                         [](const testing::TestParamInfo<Utf16Form>& test) {
                             return std::string(test.param.name);
                         });

// A file of any size converts whole, characters that straddle the pieces ICU is handed included.
TEST(ProfileFileInUtf16Large, KeepsEveryCharacterOfALargeFile) {
    std::string text = "[Font]\nSize=8\n;";
    while (text.size() < (3u << 20)) {
        text += "\xF0\x9F\x98\x80\xC3\xA9\xE2\x95\x94x";
    }
    text += "\n[Size]\nWidth=570\n";
    TempFolder folder;
    ProfileFile file(folder.write("vellumo.ini", kUtf16LeMark + test::utf16Le(text)));
    file.writeInteger("Size", "Width", 640);
    text.replace(text.size() - 4, 3, "640");
    EXPECT_TRUE(readFile(file.path()) == kUtf16LeMark + test::utf16Le(text));
}

} // namespace
} // namespace vellumo
