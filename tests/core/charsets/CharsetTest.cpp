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
        int code;
        int codePage;
        bool operator==(const Row&) const = default;
    };
    const std::vector<Row> expected = {
        {"OEM (DOS)", "mnuOEM", 255, 437},
        {"ANSI", "mnuANSI", 0, 1252},
        {"Shift JIS", "mnuSHIFTJIS", 128, 932},
        {"Hangeul", "mnuHANGEUL", 129, 949},
        {"GB 2312", "mnuGB2312", 134, 936},
        {"Chinese Big 5", "mnuCHINESEBIG5", 136, 950},
        {"Hebrew", "mnuHEBREW", 177, 1255},
        {"Arabic", "mnuARABIC", 178, 1256},
        {"Greek", "mnuGREEK", 161, 1253},
        {"Turkish", "mnuTURKISH", 162, 1254},
        {"Vietnamese", "mnuVIETNAMESE", 163, 1258},
        {"Thai", "mnuTHAI", 222, 874},
        {"East Europe", "mnuEASTEUROPE", 238, 1250},
        {"Russian", "mnuRUSSIAN", 204, 1251},
        {"Mac", "mnuMAC", 77, 10000},
        {"Baltic", "mnuBALTIC", 186, 1257},
    };
    std::vector<Row> actual;
    for (const Charset& charset : charsets()) {
        actual.push_back({std::string(charset.caption), std::string(charset.component),
                          charset.code, charset.codePage});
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
                    // Not one of the sixteen, or not a name at all.
                    NameCase{"44", std::nullopt}, NameCase{"256", std::nullopt},
                    NameCase{"-1", std::nullopt}, NameCase{"cp44", std::nullopt},
                    NameCase{"cp", std::nullopt}, NameCase{"1251x", std::nullopt},
                    NameCase{"klingon", std::nullopt}, NameCase{"", std::nullopt},
                    NameCase{"()", std::nullopt}, NameCase{"99999999999999999999", std::nullopt}));

} // namespace
} // namespace vellumo
