#include "core/formats/ArtFormat.h"

#include "core/ansi/ArtScreen.h"
#include "core/document/OpenError.h"
#include "support/SauceBytes.h"
#include "support/TempFolder.h"
#include "support/XBinBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vellumo {
namespace {

struct FormatCase {
    const char* name;
    const char* fileName;
    std::string head;
    // Without a record when dataType is 0.
    std::uint8_t dataType;
    std::uint8_t fileType;
    ArtFormat format;
};

class ArtFormatOfFile : public testing::TestWithParam<FormatCase> {};

TEST_P(ArtFormatOfFile, IsFoundFromTheStrongestEvidence) {
    const FormatCase& c = GetParam();
    SauceRecord record;
    record.dataType = c.dataType;
    record.fileType = c.fileType;
    EXPECT_EQ(artFormatOf(c.fileName, c.head, c.dataType != 0 ? &record : nullptr), c.format);
}

INSTANTIATE_TEST_SUITE_P(
    ArtFormat, ArtFormatOfFile,
    testing::Values(
        // Names, in any case.
        FormatCase{"Ans", "a.ans", "", 0, 0, ArtFormat::Ansi},
        FormatCase{"IceUpper", "A.ICE", "", 0, 0, ArtFormat::Ansi},
        FormatCase{"Ansi", "a.AnSi", "", 0, 0, ArtFormat::Ansi},
        FormatCase{"Xb", "a.XB", "", 0, 0, ArtFormat::XBin},
        FormatCase{"Bin", "a.Bin", "", 0, 0, ArtFormat::BinaryText},
        FormatCase{"Adf", "a.adf", "", 0, 0, ArtFormat::ArtWorx},
        FormatCase{"Idf", "a.IDF", "", 0, 0, ArtFormat::IceDraw},
        FormatCase{"Tnd", "a.tnd", "", 0, 0, ArtFormat::TundraDraw},
        FormatCase{"Pcb", "a.Pcb", "", 0, 0, ArtFormat::PCBoard},
        FormatCase{"Avt", "a.avt", "", 0, 0, ArtFormat::Avatar},
        // Signatures, whatever the name.
        FormatCase{"XBinSignature", "a.nfo", std::string("XBIN\x1A\x50", 6), 0, 0, ArtFormat::XBin},
        FormatCase{"XBinSignatureOverName", "a.ans", std::string("XBIN\x1A", 5), 0, 0,
                   ArtFormat::XBin},
        FormatCase{"TundraSignature", "a.dat", "\x18TUNDRA24", 0, 0, ArtFormat::TundraDraw},
        // Records.
        FormatCase{"RecordBinaryText", "a.dat", "", 5, 80, ArtFormat::BinaryText},
        FormatCase{"RecordXBin", "a.dat", "", 6, 0, ArtFormat::XBin},
        FormatCase{"RecordAnsi", "a.nfo", "", 1, 1, ArtFormat::Ansi},
        FormatCase{"RecordPCBoard", "a.nfo", "", 1, 4, ArtFormat::PCBoard},
        FormatCase{"RecordAvatar", "a", "", 1, 5, ArtFormat::Avatar},
        FormatCase{"RecordTundraDraw", "a", "", 1, 8, ArtFormat::TundraDraw},
        FormatCase{"RecordAscii", "a.nfo", "", 1, 0, ArtFormat::Text},
        FormatCase{"RecordBitmap", "a.asc", "", 2, 1, ArtFormat::Text},
        // A name of ANSI art wins over a record, as it always has.
        FormatCase{"AnsiNameOverRecord", "a.ans", "", 5, 80, ArtFormat::Ansi},
        // Text stays text: the signature's letters without its end byte, a cut signature, a
        // name that only contains an extension.
        FormatCase{"NfoWithXBinText", "a.nfo", "XBIN by someone", 0, 0, ArtFormat::Text},
        FormatCase{"CutSignature", "a.diz", "XBIN", 0, 0, ArtFormat::Text},
        FormatCase{"TundraWord", "a.asc", "\x18TUNDRA", 0, 0, ArtFormat::Text},
        FormatCase{"ExtensionInside", "a.xb.nfo", "", 0, 0, ArtFormat::Text},
        FormatCase{"BareExtension", "xb", "", 0, 0, ArtFormat::Text},
        FormatCase{"Nfo", "a.nfo", "\xC9\xCD\xBB", 0, 0, ArtFormat::Text}),
    [](const testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

// Reading a file goes to the reader of its format; text is not art.
TEST(ReadArtScreen, ReadsXBinByItsSignatureAndKeepsTextAsText) {
    const test::TempFolder folder;
    test::XBinFields fields;
    fields.data = std::string("A\x1F"
                              "B\x4E",
                              4);
    const std::optional<ArtScreen> xbin =
        readArtScreen(folder.write("art.nfo", test::xbinBytes(fields)));
    ASSERT_TRUE(xbin);
    EXPECT_EQ(xbin->cells.width(), 2U);
    EXPECT_EQ(xbin->cells.rowBytes(0), "AB");

    EXPECT_FALSE(readArtScreen(folder.write("text.nfo", "XBIN is a format\r\n")));
    // Art of another format cut short in its header says so, naming the file.
    try {
        readArtScreen(folder.write("art.adf", "\x01 palette"));
        ADD_FAILURE() << "an ArtWorx file without its palette was read";
    } catch (const OpenError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("art.adf"));
        EXPECT_THAT(error.what(), testing::HasSubstr("palette"));
    }
}

// A record at the end is kept and is no part of the cells.
TEST(ReadArtScreen, KeepsTheRecordOfAnXBin) {
    const test::TempFolder folder;
    test::XBinFields fields;
    fields.width = 4;
    fields.data = std::string("A\x07", 2); // the rest of the row is missing
    test::SauceFields sauce;
    sauce.dataType = 6;
    const std::optional<ArtScreen> art = readArtScreen(
        folder.write("art.xb", test::xbinBytes(fields) + test::sauceTrailer(sauce, {}, true)));
    ASSERT_TRUE(art);
    ASSERT_TRUE(art->sauce);
    EXPECT_EQ(art->sauce->dataType, 6);
    EXPECT_EQ(art->cells.rowBytes(0), "A   ");
}

// A file with too little of its format to show gives the error every viewer of a file shows,
// saying what is missing.
TEST(ReadArtScreen, TooLittleOfAnXBinIsAnOpenErrorThatSaysWhy) {
    const test::TempFolder folder;
    struct Bad {
        const char* name;
        std::string bytes;
        const char* why;
    };
    test::XBinFields fields;
    fields.width = 0;
    const std::string zeroWidth = test::xbinBytes(fields);
    const Bad cases[] = {
        {"cut.xb", std::string("XBIN\x1A\x50", 6), "the XBin header is cut short"},
        {"zero.xb", zeroWidth, "the XBin picture is 0 x 1 cells"},
        {"not.xb", "XBOX", "does not start as an XBin picture does"},
    };
    for (const Bad& bad : cases) {
        const auto file = folder.write(bad.name, bad.bytes);
        try {
            (void)readArtScreen(file);
            ADD_FAILURE() << bad.name << " was read";
        } catch (const OpenError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(file.string()), std::string::npos) << text;
            EXPECT_NE(text.find(bad.why), std::string::npos) << text;
        }
    }
}

} // namespace
} // namespace vellumo
