#include "core/charsets/Charset.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

TEST(Charsets, AreTheSixteenMenuEntriesInOrder) {
    struct Row {
        std::string caption;
        std::string component;
        std::string commandLineName;
        int code;
        int codePage;
        bool operator==(const Row&) const = default;
    };
    const std::vector<Row> expected = {
        {"OEM (DOS)", "mnuOEM", "oem", 255, 437},
        {"ANSI", "mnuANSI", "ansi", 0, 1252},
        {"Shift JIS", "mnuSHIFTJIS", "shift-jis", 128, 932},
        {"Hangeul", "mnuHANGEUL", "hangeul", 129, 949},
        {"GB 2312", "mnuGB2312", "gb2312", 134, 936},
        {"Chinese Big 5", "mnuCHINESEBIG5", "big5", 136, 950},
        {"Hebrew", "mnuHEBREW", "hebrew", 177, 1255},
        {"Arabic", "mnuARABIC", "arabic", 178, 1256},
        {"Greek", "mnuGREEK", "greek", 161, 1253},
        {"Turkish", "mnuTURKISH", "turkish", 162, 1254},
        {"Vietnamese", "mnuVIETNAMESE", "vietnamese", 163, 1258},
        {"Thai", "mnuTHAI", "thai", 222, 874},
        {"East Europe", "mnuEASTEUROPE", "east-europe", 238, 1250},
        {"Russian", "mnuRUSSIAN", "russian", 204, 1251},
        {"Mac", "mnuMAC", "mac", 77, 10000},
        {"Baltic", "mnuBALTIC", "baltic", 186, 1257},
    };
    std::vector<Row> actual;
    for (const Charset& charset : charsets()) {
        actual.push_back({std::string(charset.caption), std::string(charset.component),
                          std::string(charset.commandLineName), charset.code, charset.codePage});
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(charsets().front().code, kOemCharset);
}

TEST(Charsets, FindCharsetKnowsEveryCodeAndNoOther) {
    for (int code = 0; code < 256; ++code) {
        const Charset* found = findCharset(static_cast<CharsetCode>(code));
        bool inTable = false;
        for (const Charset& charset : charsets()) {
            inTable = inTable || charset.code == code;
        }
        ASSERT_EQ(found != nullptr, inTable) << code;
        if (found != nullptr) {
            EXPECT_EQ(found->code, code);
        }
    }
}

struct NameCase {
    const char* name;
    std::optional<CharsetCode> code;
};

class CharsetName : public testing::TestWithParam<NameCase> {};

TEST_P(CharsetName, Resolves) {
    EXPECT_EQ(parseCharsetName(GetParam().name), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, CharsetName,
    testing::Values(NameCase{"204", 204}, NameCase{"0", 0}, NameCase{"77", 77},
                    NameCase{"255", 255}, NameCase{"1251", 204}, NameCase{"cp1251", 204},
                    NameCase{"CP437", 255}, NameCase{"437", 255}, NameCase{"windows-1252", 0},
                    NameCase{"10000", 77}, NameCase{"russian", 204}, NameCase{"OEM (DOS)", 255},
                    NameCase{"oem", 255}, NameCase{"Shift JIS", 128}, NameCase{"shiftjis", 128},
                    NameCase{"gb2312", 134}, NameCase{"chinese big 5", 136},
                    NameCase{" Greek ", 161}, NameCase{"east-europe", 238}, NameCase{"MAC", 77},
                    // Every caption and every command-line name, as they were accepted before
                    // the names had a column of their own: letters and digits alone count.
                    NameCase{"oem-dos", 255}, NameCase{"ansi", 0}, NameCase{"shift-jis", 128},
                    NameCase{"Hangeul", 129}, NameCase{"GB 2312", 134},
                    NameCase{"ChineseBig5", 136}, NameCase{"big5", 136}, NameCase{"hebrew", 177},
                    NameCase{"arabic", 178}, NameCase{"turkish", 162}, NameCase{"vietnamese", 163},
                    NameCase{"thai", 222}, NameCase{"East Europe", 238},
                    NameCase{"easteurope", 238}, NameCase{"baltic", 186}, NameCase{"mac", 77},
                    // Not one of the sixteen, or not a name at all.
                    NameCase{"44", std::nullopt}, NameCase{"256", std::nullopt},
                    NameCase{"-1", std::nullopt}, NameCase{"cp44", std::nullopt},
                    NameCase{"cp", std::nullopt}, NameCase{"1251x", std::nullopt},
                    NameCase{"klingon", std::nullopt}, NameCase{"", std::nullopt},
                    NameCase{"()", std::nullopt}, NameCase{"99999999999999999999", std::nullopt}));

// What --list shows is what -c takes: each entry by its command-line name and by its caption.
TEST(Charsets, EveryNameAndCaptionResolvesToItsOwnEntry) {
    for (const Charset& charset : charsets()) {
        EXPECT_EQ(parseCharsetName(charset.commandLineName), charset.code)
            << charset.commandLineName;
        EXPECT_EQ(parseCharsetName(charset.caption), charset.code) << charset.caption;
        // A name that needs no quoting in a shell.
        for (const char c : charset.commandLineName) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
                << charset.commandLineName;
        }
    }
}

} // namespace
} // namespace vellumo
