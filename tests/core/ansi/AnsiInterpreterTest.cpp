#include "core/ansi/AnsiInterpreter.h"

#include "core/ansi/VgaPalette.h"

#include <cstddef>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace vellumo {

void PrintTo(const AnsiLook& look, std::ostream* out) {
    const auto name = [](AnsiColor color) {
        char text[16];
        if (color.isPalette()) {
            std::snprintf(text, sizeof text, "#%d", color.paletteIndex());
        } else {
            std::snprintf(text, sizeof text, "0x%06X", color.rgbValue());
        }
        return std::string(text);
    };
    *out << name(look.foreground) << " on " << name(look.background)
         << (look.blink ? " blinking" : "");
}

namespace {

#define ESC "\x1B["

constexpr AnsiColor P(int index) {
    return AnsiColor::palette(static_cast<std::uint8_t>(index));
}

// The rows of a screen with the blanks at their ends left off.
std::vector<std::string> trimmedRows(const AnsiScreen& screen) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < screen.height(); ++row) {
        std::string bytes(screen.rowBytes(row));
        bytes.erase(bytes.find_last_not_of(' ') + 1);
        rows.push_back(bytes);
    }
    return rows;
}

struct LookCheck {
    std::size_t row;
    std::size_t column;
    AnsiLook look;
};

struct ScreenCase {
    const char* name;
    std::string text;
    // Every row of the screen, without the blanks at its end.
    std::vector<std::string> rows;
    std::vector<LookCheck> looks = {};
    std::size_t width = 80;
    bool iceColors = false;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class AnsiInterpreterTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(AnsiInterpreterTest, PutsTheCellsTheArtDescribes) {
    const ScreenCase& c = GetParam();
    const AnsiScreen screen = interpretAnsi(c.text, {.width = c.width, .iceColors = c.iceColors});
    EXPECT_EQ(screen.width(), c.width);
    EXPECT_EQ(trimmedRows(screen), c.rows);
    EXPECT_FALSE(screen.wasCut());
    for (const LookCheck& check : c.looks) {
        ASSERT_LT(check.row, screen.height());
        EXPECT_EQ(screen.cell(check.row, check.column).look, check.look)
            << "at row " << check.row << ", column " << check.column;
    }
}

const AnsiLook kPlain{};

std::vector<ScreenCase> textCases() {
    return {
        {"Empty", "", {}},
        {"Text", "AB", {"AB"}},
        {"BytesStayBytes", "\xC9\xCD\xBB", {"\xC9\xCD\xBB"}},
        {"ControlBytesAreCharacters", "\x01\x07\x08\x7F", {"\x01\x07\x08\x7F"}},
        {"CarriageReturnGoesToColumnZero", "ABC\rx", {"xBC"}},
        {"LineFeedGoesToColumnZeroOfTheNextRow", "AB\nC", {"AB", "C"}},
        {"CrLf", "AB\r\nC\r\n", {"AB", "C"}},
        {"BreaksAtTheEndAddNoRows", "AB\r\n\r\n\n", {"AB"}},
        {"BlankRowsBetween", "A\n\n\nB", {"A", "", "", "B"}},
        {"TabGoesToTheNextMultipleOfEight", "A\tB\tC\t\tD", {"A       B       C               D"}},
        {"TabAtAStop", "ABCDEFGH\tI", {"ABCDEFGH        I"}},
        {"TabStopsAtTheLastColumn", "\t\tX", {"         X"}, {}, 10},
        {"WritingPastTheLastColumnWraps", "ABCDEF", {"ABCD", "EF"}, {}, 4},
        {"AFullRowThenCrLfLeavesABlankRow", "ABCD\r\nE", {"ABCD", "", "E"}, {}, 4},
        {"OneColumn", "AB\nC", {"A", "B", "", "C"}, {}, 1},
        {"WideArt", std::string(120, 'x') + "y", {std::string(120, 'x') + "y"}, {}, 160},
        {"EndOfFileByteEndsTheText",
         "AB\x1A"
         "CD\r\nEF",
         {"AB"}},
        {"EndOfFileByteInASequence",
         "A" ESC "3\x1A"
         "1mB",
         {"A"}},
    };
}

std::vector<ScreenCase> cursorCases() {
    return {
        {"Up", "A\r\n\r\nB" ESC "2AC", {"AC", "", "B"}},
        {"UpStopsAtTheTop", "AB" ESC "5Ax", {"ABx"}},
        {"UpByZeroMovesOne", "A\r\nB" ESC "0Ax", {"Ax", "B"}},
        {"Down", "A" ESC "2BX", {"A", "", " X"}},
        {"DownByDefaultOne", "A" ESC "BX", {"A", " X"}},
        {"Forward", ESC "3CX", {"   X"}},
        {"ForwardByDefaultOne", ESC "CX" ESC "0CY", {" X Y"}},
        {"ForwardStopsAtTheLastColumn", ESC "99CXY", {"    X", "Y"}, {}, 5},
        {"Back", "ABCD" ESC "2Dx", {"ABxD"}},
        {"BackStopsAtColumnZero", "AB" ESC "9Dx", {"xB"}},
        {"ColumnAbsolute", "ABCD" ESC "2Gx", {"AxCD"}},
        {"ColumnAbsoluteStopsAtTheLastColumn", ESC "500GX", {"     X"}, {}, 6},
        {"RowAbsolute", ESC "3dX", {"", "", "X"}},
        {"Position", ESC "2;3HX", {"", "  X"}},
        {"PositionWithF", ESC "2;3fX", {"", "  X"}},
        {"PositionColumnOnly", ESC ";3HX", {"  X"}},
        {"HomeWithoutParameters", "AB\r\nCD" ESC "Hx", {"xB", "CD"}},
        {"PositionPastTheWidthStopsAtTheLastColumn", ESC "1;20HX", {"    X"}, {}, 5},
        {"SaveAndRestore", "AB" ESC "s\r\nCD" ESC "ux", {"ABx", "CD"}},
        {"RestoreWithoutSaveGoesHome", "AB" ESC "ux", {"xB"}},
        {"SaveTwiceKeepsTheLast", "A" ESC "sB" ESC "sC\r\n" ESC "ux", {"ABx"}},
    };
}

std::vector<ScreenCase> eraseCases() {
    const AnsiLook blue{kDefaultAnsiForeground, P(4), false};
    return {
        {"ScreenClearsAndGoesHome", "AB\r\nCD" ESC "2Jx", {"x"}},
        {"ClearedArtIsAsTallAsWhatFollows",
         std::string(30, '\n') + "AB" ESC "2J"
                                 "one row\r\n",
         {"one row"}},
        {"ClearLeavesNoRowsWhenNothingFollows", "AB\r\nCD" ESC "2J", {}},
        {"RowsDrawnBeforeAClearComeBackBlank", "ABC\r\nDEF" ESC "2J" ESC "2;2Hx", {"", " x"}},
        {"RowsComeBackBlankInTheClearsBackground",
         "ABC\r\nDEF" ESC "44m" ESC "2J" ESC "0m" ESC "2;2Hx",
         {"", " x"},
         {{0, 0, blue}, {0, 79, blue}, {1, 0, blue}, {1, 1, kPlain}, {1, 2, blue}}},
        {"ScreenToItsEnd", "ABCD\r\nEFGH\r\nIJ" ESC "2;3H" ESC "J", {"ABCD", "EF", ""}},
        {"ScreenToItsEndByZero", "ABCD\r\nEFGH" ESC "1;3H" ESC "0J", {"AB", ""}},
        {"ScreenFromItsStart", "ABCD\r\nEFGH\r\nIJ" ESC "2;2H" ESC "1J", {"", "  GH", "IJ"}},
        {"LineToItsEnd", "ABCD" ESC "3G" ESC "K", {"AB"}},
        {"LineFromItsStart", "ABCD" ESC "2G" ESC "1K", {"  CD"}},
        {"WholeLine", "ABCD\r\nEF" ESC "1;3H" ESC "2K", {"", "EF"}},
        {"UnknownModesDoNothing", "AB" ESC "3J" ESC "1G" ESC "5K", {"AB"}},
        {"LineBlankedInTheBackgroundColor", ESC "44m" ESC "K", {""}, {{0, 0, blue}, {0, 79, blue}}},
        {"ScreenBlankedInTheBackgroundColor",
         "A\r\nB" ESC "44m" ESC "2J\r\n" ESC "0mx",
         {"", "x"},
         {{0, 0, blue}, {1, 0, kPlain}, {1, 79, blue}}},
        {"ErasingRowsBelowTheArtMakesNone", "A" ESC "5B" ESC "K" ESC "J" ESC "2K", {"A"}},
        {"ErasingInAColorBelowTheArtDrawsTheRow",
         "A" ESC "2B" ESC "44m" ESC "2K",
         {"A", "", ""},
         {{1, 0, kPlain}, {2, 0, blue}, {2, 79, blue}}},
        {"ScreenToItsEndInAColor",
         "AB\r\nCD\r\nEF" ESC "1;2H" ESC "44m" ESC "J",
         {"A", "", ""},
         {{0, 0, kPlain}, {0, 1, blue}, {1, 0, blue}, {2, 79, blue}}},
        {"ScreenFromItsStartInAColor",
         "AB\r\nCD\r\nEF" ESC "3;1H" ESC "44m" ESC "1J",
         {"", "", " F"},
         {{0, 0, blue}, {1, 79, blue}, {2, 0, blue}, {2, 1, kPlain}}},
        {"ScreenToItsEndThenDrawnAgain",
         "AB\r\nCD\r\nEF" ESC "H" ESC "J" ESC "3;1Hx" ESC "1;2H" ESC "J"
         "y",
         {" y", "", ""}},
        {"BlanksNeverBlink", ESC "5;44m" ESC "K", {""}, {{0, 3, blue}}},
    };
}

std::vector<ScreenCase> colorCases() {
    const auto look = [](AnsiColor foreground, AnsiColor background, bool blink = false) {
        return AnsiLook{foreground, background, blink};
    };
    const auto first = [](AnsiLook expected) { return std::vector<LookCheck>{{0, 0, expected}}; };
    return {
        {"Default", "A", {"A"}, first(kPlain)},
        {"Foreground", ESC "31mA", {"A"}, first(look(P(1), P(0)))},
        {"Background", ESC "44mA", {"A"}, first(look(P(7), P(4)))},
        {"EveryDarkForeground",
         ESC "30mA" ESC "37mB",
         {"AB"},
         {{0, 0, look(P(0), P(0))}, {0, 1, look(P(7), P(0))}}},
        {"EveryDarkBackground",
         ESC "40mA" ESC "47mB",
         {"AB"},
         {{0, 0, look(P(7), P(0))}, {0, 1, look(P(7), P(7))}}},
        {"BoldBrightensTheForeground", ESC "1;31mA", {"A"}, first(look(P(9), P(0)))},
        {"BoldBeforeOrAfterTheColor",
         ESC "1m" ESC "33mA" ESC "34m" ESC "1mB",
         {"AB"},
         {{0, 0, look(P(11), P(0))}, {0, 1, look(P(12), P(0))}}},
        {"BoldBrightensTheDefault", ESC "1mA", {"A"}, first(look(P(15), P(0)))},
        {"BoldOff", ESC "1;31;22mA", {"A"}, first(look(P(1), P(0)))},
        {"BoldLeavesTheBackground", ESC "1;44mA", {"A"}, first(look(P(15), P(4)))},
        {"BrightColors",
         ESC "90;107mA" ESC "97;100mB",
         {"AB"},
         {{0, 0, look(P(8), P(15))}, {0, 1, look(P(15), P(8))}}},
        {"BoldKeepsBrightColors", ESC "1;93mA", {"A"}, first(look(P(11), P(0)))},
        {"DefaultForeground", ESC "1;31;39mA", {"A"}, first(look(P(15), P(0)))},
        {"DefaultBackground", ESC "44;49mA", {"A"}, first(kPlain)},
        {"Reset", ESC "1;5;7;31;44m" ESC "0mA", {"A"}, first(kPlain)},
        {"ResetWithoutParameters", ESC "1;31;44m" ESC "mA", {"A"}, first(kPlain)},
        {"ResetInTheMiddle", ESC "1;31;0;32mA", {"A"}, first(look(P(2), P(0)))},
        {"MissingParameterIsReset", ESC "31;44m" ESC ";32mA", {"A"}, first(look(P(2), P(0)))},
        {"BlinkKeptWithoutIceColors", ESC "5;44mA", {"A"}, first(look(P(7), P(4), true))},
        {"BlinkBrightensTheBackgroundUnderIceColors",
         ESC "5;44mA",
         {"A"},
         first(look(P(7), P(12))),
         80,
         true},
        {"BlinkOnBlackUnderIceColors", ESC "5mA", {"A"}, first(look(P(7), P(8))), 80, true},
        {"BlinkOff", ESC "5;44;25mA", {"A"}, first(look(P(7), P(4))), 80, true},
        {"IceColorsSwitchedOn", ESC "?33h" ESC "5;44mA", {"A"}, first(look(P(7), P(12)))},
        {"IceColorsSwitchedOff",
         ESC "?33l" ESC "5;44mA",
         {"A"},
         first(look(P(7), P(4), true)),
         80,
         true},
        {"IceColorsSwitchTheCurrentPen",
         ESC "5;44mA" ESC "?33hB" ESC "?33lC",
         {"ABC"},
         {{0, 0, look(P(7), P(4), true)},
          {0, 1, look(P(7), P(12))},
          {0, 2, look(P(7), P(4), true)}}},
        {"OtherPrivateModesLeaveIceColors",
         ESC "?25h" ESC "?7l" ESC "5;44mA",
         {"A"},
         first(look(P(7), P(4), true))},
        {"Inverse", ESC "7;31;44mA", {"A"}, first(look(P(4), P(1)))},
        {"InverseOfTheDefault", ESC "7mA", {"A"}, first(look(P(0), P(7)))},
        {"InverseThenBoldBrightensTheNewForeground",
         ESC "1;7;31;44mA",
         {"A"},
         first(look(P(12), P(1)))},
        {"InverseThenBlinkBrightensTheNewBackground",
         ESC "5;7;31;44mA",
         {"A"},
         first(look(P(4), P(9))),
         80,
         true},
        {"InverseOff", ESC "7;31;44;27mA", {"A"}, first(look(P(1), P(4)))},
        {"Conceal", ESC "8;31;44mA", {"A"}, first(look(P(4), P(4)))},
        {"ConcealOff", ESC "8;31;44;28mA", {"A"}, first(look(P(1), P(4)))},
        {"UnknownCodesAreSkipped", ESC "2;3;4;6;31;53;99;108mA", {"A"}, first(look(P(1), P(0)))},
        {"Palette256", ESC "38;5;196;48;5;21mA", {"A"}, first(look(P(196), P(21)))},
        {"Palette256LowEntries", ESC "38;5;3;48;5;12mA", {"A"}, first(look(P(3), P(12)))},
        {"ColorAfterAPaletteColor", ESC "38;5;100;44mA", {"A"}, first(look(P(100), P(4)))},
        {"PaletteEntryPastTheTableEndsTheSequence",
         ESC "31;38;5;256;44mA",
         {"A"},
         first(look(P(1), P(0)))},
        {"PaletteEntryMissing", ESC "31m" ESC "38;5mA", {"A"}, first(look(P(1), P(0)))},
        {"TwentyFourBit",
         ESC "38;2;1;2;3;48;2;250;251;252mA",
         {"A"},
         first(look(AnsiColor::rgb(1, 2, 3), AnsiColor::rgb(250, 251, 252)))},
        {"TwentyFourBitNotBrightenedByBold",
         ESC "1;38;2;0;0;170mA",
         {"A"},
         first(look(AnsiColor::rgb(0, 0, 170), P(0)))},
        {"TwentyFourBitMissingAComponent", ESC "38;2;1;2mA", {"A"}, first(kPlain)},
        {"TwentyFourBitComponentTooLarge", ESC "48;2;1;256;3;31mA", {"A"}, first(kPlain)},
        {"UnknownColorKindEndsTheSequence", ESC "38;7;1;44mA", {"A"}, first(kPlain)},
        {"EditorTwentyFourBitForeground",
         ESC "31m" ESC "1;10;20;30tA",
         {"A"},
         first(look(AnsiColor::rgb(10, 20, 30), P(0)))},
        {"EditorTwentyFourBitBackground",
         ESC "44m" ESC "0;255;128;0tA",
         {"A"},
         first(look(P(7), AnsiColor::rgb(255, 128, 0)))},
        {"EditorTwentyFourBitThenSgrColor",
         ESC "1;10;20;30t" ESC "32mA",
         {"A"},
         first(look(P(2), P(0)))},
        {"EditorTwentyFourBitMalformed",
         ESC "1;10;20tA" ESC "2;10;20;30tB" ESC "1;256;0;0tC" ESC "1;1;1;1;1tD" ESC "tE",
         {"ABCDE"},
         {{0, 0, kPlain}, {0, 1, kPlain}, {0, 2, kPlain}, {0, 3, kPlain}, {0, 4, kPlain}}},
        {"ColorsStayAcrossRows", ESC "31mAB\r\nC", {"AB", "C"}, {{1, 0, look(P(1), P(0))}}},
        {"ColorsOfOverwrittenCells",
         ESC "31mAB\r" ESC "32mC",
         {"CB"},
         {{0, 0, look(P(2), P(0))}, {0, 1, look(P(1), P(0))}}},
        {"UntouchedCellsArePlain", ESC "41mA" ESC "5CB", {"A     B"}, {{0, 3, kPlain}}},
    };
}

std::vector<ScreenCase> malformedCases() {
    return {
        {"UnknownFinalByte", "A" ESC "5zB", {"AB"}},
        {"UnknownFinalByteAfterColors", ESC "31;44@A", {"A"}, {{0, 0, kPlain}}},
        {"IntermediateBytes", "A" ESC "1 qB" ESC "31$mC", {"ABC"}, {{0, 2, kPlain}}},
        {"ParameterAfterIntermediate", "A" ESC " 2CB", {"AB"}},
        {"PrivateMarkerOnSgr", ESC "?31mA" ESC "=1mB", {"AB"}, {{0, 0, kPlain}, {0, 1, kPlain}}},
        {"MarkerInTheMiddle", ESC "3?1mA", {"A"}, {{0, 0, kPlain}}},
        {"SubParameters", ESC "38:5:196mA", {"A"}, {{0, 0, kPlain}}},
        {"BrokenOffByAByte",
         ESC "31\xDB"
             "A",
         {"\xDB"
          "A"},
         {{0, 0, kPlain}}},
        {"BrokenOffByALineFeed", ESC "31\nA", {"", "A"}, {{1, 0, kPlain}}},
        {"BrokenOffByAnEscape", ESC "31" ESC "44mA", {"A"}, {{0, 0, {P(7), P(4), false}}}},
        {"EscapeBeforeAnotherByte",
         "\x1B"
         "cA\x1B\xDB"
         "B",
         {"A\xDB"
          "B"}},
        {"EscapeBeforeABreak", "A\x1B\r\nB", {"A", "B"}},
        {"DoubledEscape", "\x1B\x1B[31mA", {"A"}, {{0, 0, {P(1), P(0), false}}}},
        {"UnfinishedAtTheEnd", "A" ESC "31;4", {"A"}},
        {"LoneEscapeAtTheEnd", "A\x1B", {"A"}},
        {"HugeCount", ESC "99999999999999999999999999CX", {"         X"}, {}, 10},
        {"HugePosition", ESC "1;4294967297HX", {"         X"}, {}, 10},
        {"HugeSgrCode", ESC "4294967327mA", {"A"}, {{0, 0, kPlain}}},
        {"HugeColorComponent", ESC "38;2;99999999999;0;0mA", {"A"}, {{0, 0, kPlain}}},
        {"ThirtyTwoParametersAreRead",
         ESC "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;31mA",
         {"A"},
         {{0, 0, {P(1), P(0), false}}}},
        {"MoreParametersThanAnySequenceTakes",
         ESC "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;31mA",
         {"A"},
         {{0, 0, kPlain}}},
    };
}

std::vector<ScreenCase> controlStringCases() {
    const AnsiLook red{P(1), P(0), false};
    std::string picture = "A\x1B]1337;File=inline=1:";
    for (int row = 0; row < 45; ++row) {
        picture += std::string(76, 'Q') + "\r\n";
    }
    picture += "\x07"
               "B";
    return {
        {"OperatingSystemCommandEndedByBell",
         "A\x1B]0;title\x07"
         "B",
         {"AB"}},
        {"OperatingSystemCommandEndedByStringTerminator", "A\x1B]4;1;rgb:ff/00/00\x1B\\B", {"AB"}},
        {"PictureForATerminal", picture, {"AB"}},
        {"DeviceControlString", "A\x1BPq#0;2;0;0;0#0~~\x1B\\B", {"AB"}},
        {"StartOfString", "A\x1BXany\r\ntext\x1B\\B", {"AB"}},
        {"PrivacyMessage", "A\x1B^secret\x1B\\B", {"AB"}},
        {"ApplicationProgramCommand", "A\x1B_command\x1B\\B", {"AB"}},
        {"BellEndsOnlyAnOperatingSystemCommand", "A\x1BPx\x07y\x1B\\B", {"AB"}},
        {"EightBitTerminatorIsPartOfTheString",
         "A\x1B]0;x\x9Cy\x07"
         "B",
         {"AB"}},
        {"EightBitIntroducersAreCharacters",
         "\x90\x9B\x9D\x9E\x9F"
         "A",
         {"\x90\x9B\x9D\x9E\x9F"
          "A"}},
        {"AnotherEscapeEndsTheStringAndIsRead",
         "A\x1B]0;title" ESC "31mB",
         {"AB"},
         {{0, 0, kPlain}, {0, 1, red}}},
        {"ColorsStayAcrossAString", ESC "31mA\x1B_x\x1B\\B", {"AB"}, {{0, 1, red}}},
        {"UnendedStringHidesTheRest", "A\x1B]0;title\r\nB\r\nC", {"A"}},
        {"EndOfFileByteInAString",
         "A\x1B]0;x\x1A\x07"
         "B",
         {"A"}},
    };
}

std::vector<ScreenCase> repeatCases() {
    const AnsiLook red{P(1), P(0), false};
    return {
        {"RepeatsTheCharacterJustDrawn", "A" ESC "3bB", {"AAAAB"}},
        {"RepeatsOnceByDefault", "A" ESC "bB" ESC "0bC", {"AABBC"}},
        {"RepeatWrapsAtTheRowEnd", "AB" ESC "5b", {"ABBB", "BBB"}, {}, 4},
        {"RepeatKeepsTheLook", ESC "31mX" ESC "2b", {"XXX"}, {{0, 2, red}, {0, 3, kPlain}}},
        {"RepeatAfterARepeat", "X" ESC "2b" ESC "b", {"XXXX"}},
        {"RepeatOfAControlByteAndASpace",
         "\x01" ESC "2b"
         " " ESC "2bB",
         {"\x01\x01\x01   B"}},
        {"RepeatWithNothingBeforeDoesNothing", ESC "5bA", {"A"}},
        {"RepeatAfterACursorMoveDoesNothing", "A" ESC "C" ESC "3bB", {"A B"}},
        {"RepeatAfterABreakDoesNothing", "A\r\n" ESC "3bB", {"A", "B"}},
        {"RepeatAfterColorsDoesNothing", "A" ESC "31m" ESC "3bB", {"AB"}},
        {"RepeatAfterAStringDoesNothing", "A\x1B]0;x\x07" ESC "3bB", {"AB"}},
        {"MalformedRepeatDoesNothing", "A" ESC "?3b" ESC "3 bB", {"AB"}},
    };
}

std::string caseName(const testing::TestParamInfo<ScreenCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Text, AnsiInterpreterTest, testing::ValuesIn(textCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Cursor, AnsiInterpreterTest, testing::ValuesIn(cursorCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Erase, AnsiInterpreterTest, testing::ValuesIn(eraseCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Colors, AnsiInterpreterTest, testing::ValuesIn(colorCases()), caseName);
INSTANTIATE_TEST_SUITE_P(ControlStrings, AnsiInterpreterTest,
                         testing::ValuesIn(controlStringCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Repeat, AnsiInterpreterTest, testing::ValuesIn(repeatCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Malformed, AnsiInterpreterTest, testing::ValuesIn(malformedCases()),
                         caseName);

struct WidthCase {
    std::uint64_t sauceWidth;
    std::size_t width;
};

class AnsiWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(AnsiWidthTest, TakesTheSauceWidthFromOneToAThousand) {
    EXPECT_EQ(ansiWidth(GetParam().sauceWidth), GetParam().width);
    const std::string row(GetParam().width + 1, 'x');
    const AnsiScreen screen = interpretAnsi(row, {.width = GetParam().sauceWidth});
    EXPECT_EQ(screen.width(), GetParam().width);
    EXPECT_EQ(screen.height(), 2U);
}

INSTANTIATE_TEST_SUITE_P(Widths, AnsiWidthTest,
                         testing::Values(WidthCase{0, 80}, WidthCase{1, 1}, WidthCase{40, 40},
                                         WidthCase{80, 80}, WidthCase{132, 132},
                                         WidthCase{1000, 1000}, WidthCase{1001, 80},
                                         WidthCase{65535, 80}, WidthCase{1ULL << 40, 80}),
                         [](const auto& test) { return std::to_string(test.param.sauceWidth); });

// Three rows of four columns.
constexpr AnsiOptions kSmall{.width = 4, .iceColors = false, .mostCells = 12};

TEST(AnsiScreenLimitTest, RowsStopAtTheLimitAndTheScreenSaysItWasCut) {
    const AnsiScreen screen = interpretAnsi("A\nB\nC\nD\nE", kSmall);
    EXPECT_EQ(trimmedRows(screen), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(screen.wasCut());
}

TEST(AnsiScreenLimitTest, ArtThatFitsIsNotCut) {
    const AnsiScreen screen = interpretAnsi("ABCDEFGHIJKL\r\n\r\n" ESC "9B", kSmall);
    EXPECT_EQ(screen.height(), 3U);
    EXPECT_FALSE(screen.wasCut());
}

TEST(AnsiScreenLimitTest, ArtBelowTheLimitIsDroppedAndWhatComesBackAboveIsKept) {
    const AnsiScreen screen = interpretAnsi(ESC "99999BX" ESC "HY" ESC "999;2HZ" ESC "2AW", kSmall);
    EXPECT_EQ(trimmedRows(screen), (std::vector<std::string>{"Y", "  W"}));
    EXPECT_TRUE(screen.wasCut());
}

TEST(AnsiScreenLimitTest, ErasingBelowTheLimitMakesNoRows) {
    const AnsiScreen screen = interpretAnsi(ESC "99999B" ESC "2K" ESC "J", kSmall);
    EXPECT_EQ(screen.height(), 0U);
}

TEST(AnsiScreenLimitTest, RepeatingStopsAtTheLimit) {
    const AnsiScreen screen = interpretAnsi("AB" ESC "99999b" ESC "99999b", kSmall);
    EXPECT_EQ(trimmedRows(screen), (std::vector<std::string>{"ABBB", "BBBB", "BBBB"}));
    EXPECT_TRUE(screen.wasCut());
}

TEST(AnsiScreenLimitTest, AClearForgetsWhatWasCut) {
    const AnsiScreen screen = interpretAnsi("A\nB\nC\nD\nE" ESC "2JF", kSmall);
    EXPECT_EQ(trimmedRows(screen), (std::vector<std::string>{"F"}));
    EXPECT_FALSE(screen.wasCut());
}

TEST(AnsiScreenLimitTest, TheLimitIsAtLeastOneRow) {
    const AnsiScreen screen = interpretAnsi("ABCDEF", {.width = 4, .mostCells = 1});
    EXPECT_EQ(trimmedRows(screen), (std::vector<std::string>{"ABCD"}));
    EXPECT_TRUE(screen.wasCut());
}

TEST(AnsiScreenLimitTest, TheDefaultLimitHoldsAHundredThousandRowsOfEighty) {
    std::string text;
    for (int row = 0; row < 100'001; ++row) {
        text += "A\r\n";
    }
    const AnsiScreen screen = interpretAnsi(text);
    EXPECT_EQ(screen.height(), 100'000U);
    EXPECT_TRUE(screen.wasCut());
}

// Art that steps to the bottom of the most rows a screen holds and then erases over and over:
// each erase once blanked every row. The screen must be what the art draws.
struct EraseBombCase {
    const char* name;
    std::size_t width;
    // Cursor steps of 99 999 rows down before the one character drawn.
    int steps;
    std::string erase;
    std::size_t bytes;
    std::vector<std::string> rows;
    std::size_t height;
};

void PrintTo(const EraseBombCase& c, std::ostream* out) {
    *out << c.name;
}

class AnsiEraseBombTest : public testing::TestWithParam<EraseBombCase> {};

TEST_P(AnsiEraseBombTest, LeavesTheScreenTheArtDraws) {
    const EraseBombCase& c = GetParam();
    std::string text;
    for (int i = 0; i < c.steps; ++i) {
        text += ESC "99999B";
    }
    text += "x";
    while (text.size() < c.bytes) {
        text += c.erase;
    }
    text += "y";
    const AnsiScreen screen = interpretAnsi(text, {.width = c.width});
    ASSERT_EQ(screen.height(), c.height);
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        std::string bytes(screen.rowBytes(row));
        bytes.erase(bytes.find_last_not_of(' ') + 1);
        EXPECT_EQ(bytes, c.rows[row]) << "row " << row;
    }
    EXPECT_EQ(screen.rowBytes(c.height - 1).find('x'), std::string_view::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Bombs, AnsiEraseBombTest,
    testing::Values(
        EraseBombCase{"Clear", 80, 1, ESC "2J", 100 << 10, {"y"}, 1},
        EraseBombCase{"ClearOneColumn", 1, 80, ESC "2J", 10 << 10, {"y"}, 1},
        EraseBombCase{
            "ClearInColors", 80, 1, ESC "41m" ESC "2J" ESC "42m" ESC "2J", 100 << 10, {"y"}, 1},
        EraseBombCase{
            "HomeAndEraseToTheEnd", 80, 1, ESC "H" ESC "J", 100 << 10, {"y", ""}, 100'000},
        EraseBombCase{"EraseFromTheStart", 80, 1, ESC "1J", 10 << 10, {"", ""}, 100'000}),
    [](const auto& test) { return std::string(test.param.name); });

// Rows drawn in many blocks of the screen come back blank after erases and clears.
TEST(AnsiEraseTest, ErasedRowsFarApartComeBackBlank) {
    std::string text;
    for (int row = 0; row < 300; ++row) {
        text += "ABC\r\n";
    }
    text += ESC "100;2H" ESC "J" ESC "200;1Hx" ESC "2J" ESC "250;1Hy" ESC "60;1H" ESC "1J";
    const AnsiScreen screen = interpretAnsi(text);
    std::vector<std::string> rows(250);
    rows[249] = "y";
    EXPECT_EQ(trimmedRows(screen), rows);
}

TEST(AnsiScreenLookTest, CellsOfTheSameLookShareItsNumber) {
    const AnsiScreen screen = interpretAnsi(ESC "31mAB" ESC "32mC" ESC "31mD" ESC "0mE");
    const auto looks = screen.rowLooks(0);
    EXPECT_EQ(looks[0], looks[1]);
    EXPECT_EQ(looks[0], looks[3]);
    EXPECT_NE(looks[0], looks[2]);
    EXPECT_EQ(looks[4], AnsiScreen::kPlainLook);
    EXPECT_EQ(looks[5], AnsiScreen::kPlainLook);
    EXPECT_EQ(screen.lookCount(), 3U);
    EXPECT_EQ(screen.look(looks[2]), (AnsiLook{P(2), P(0), false}));
}

TEST(AnsiScreenLookTest, LooksPastTheTableAreDrawnPlain) {
    std::string text;
    const std::size_t looks = AnsiScreen::kMostLooks + 1;
    for (std::size_t i = 0; i < looks; ++i) {
        text += ESC "48;2;" + std::to_string(i >> 16) + ";" + std::to_string(i >> 8 & 0xFF) + ";" +
                std::to_string(i & 0xFF) + "mX";
    }
    text += ESC "48;2;0;0;1mY";
    const AnsiScreen screen = interpretAnsi(text, {.width = 1000});
    EXPECT_EQ(screen.lookCount(), AnsiScreen::kMostLooks);
    // The table starts with the plain look, so the last two new ones found no room.
    const std::size_t last = looks - 1;
    EXPECT_EQ(screen.cell(last / 1000, last % 1000).look, kPlain);
    EXPECT_EQ(screen.cell((last - 1) / 1000, (last - 1) % 1000).look, kPlain);
    const std::size_t lastWithRoom = last - 2;
    EXPECT_EQ(screen.cell(lastWithRoom / 1000, lastWithRoom % 1000).look.background,
              AnsiColor::rgb(0x0F, 0xFF, 0xFE));
    // A look the table has is still found.
    EXPECT_EQ(screen.cell(looks / 1000, looks % 1000).look.background, AnsiColor::rgb(0, 0, 1));
}

// Every place a text can be cut in two, sequences too, gives the screen of the whole text.
TEST(AnsiInterpreterPiecesTest, TextInPiecesGivesTheSameScreen) {
    const std::string text =
        "\xDB\xDB" ESC "1;33;44mAB\tC" ESC "2;3H" ESC "38;5;200mD\x1B\x1B[5C" ESC "0;1;2;3tE" ESC
        "?33h" ESC "5mF\r\nG" ESC "K" ESC "s\n" ESC "uH" ESC "3b\x1B]0;title\x07I\x1BPdata\x1B\\J"
        "\x1B_x" ESC "44m" ESC "2JK"
        "\x1A"
        "I";
    const AnsiOptions options{.width = 12};
    const AnsiScreen whole = interpretAnsi(text, options);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        AnsiInterpreter interpreter(options);
        interpreter.feed(std::string_view(text).substr(0, cut));
        interpreter.feed(std::string_view(text).substr(cut));
        const AnsiScreen& pieces = interpreter.screen();
        ASSERT_EQ(pieces.height(), whole.height()) << "cut at " << cut;
        for (std::size_t row = 0; row < whole.height(); ++row) {
            EXPECT_EQ(pieces.rowBytes(row), whole.rowBytes(row)) << "cut at " << cut;
            for (std::size_t column = 0; column < whole.width(); ++column) {
                EXPECT_EQ(pieces.cell(row, column), whole.cell(row, column))
                    << "cut at " << cut << ", row " << row << ", column " << column;
            }
        }
        EXPECT_TRUE(interpreter.ended());
    }
}

} // namespace
} // namespace vellumo
