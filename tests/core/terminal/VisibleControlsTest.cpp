#include "core/terminal/VisibleControls.h"

#include <gtest/gtest.h>
#include <string>
#include <unicode/utf8.h>

namespace vellumo {
namespace {

using namespace std::string_literals;

std::string utf8Of(char32_t c) {
    char bytes[4];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(c));
    return std::string(bytes, static_cast<std::size_t>(length));
}

std::string shown(std::string text, TabUse tabs = TabUse::Shown, std::size_t from = 0) {
    showControlsVisibly(text, from, tabs);
    return text;
}

struct ControlCase {
    const char* name;
    std::string text;
    TabUse tabs;
    std::string expected;
};

class VisibleControls : public testing::TestWithParam<ControlCase> {};

TEST_P(VisibleControls, ShowsControlsAsOneCharacterEach) {
    EXPECT_EQ(shown(GetParam().text, GetParam().tabs), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VisibleControls,
    testing::Values(
        ControlCase{"Empty", "", TabUse::Shown, ""},
        ControlCase{"PlainText", "Vellumo ╔═╗ 漢", TabUse::Shown, "Vellumo ╔═╗ 漢"},
        // A window title, the clipboard and a cleared screen, as a note could ask for them.
        ControlCase{"TitleSequence", "\x1B]0;owned\x07", TabUse::Shown, "␛]0;owned␇"},
        ControlCase{"ClipboardSequence", "\x1B]52;c;cm0gLXJm\x1B\\", TabUse::Layout,
                    "␛]52;c;cm0gLXJm␛\\"},
        ControlCase{"ClearScreen", "\x1B[2J\x1B[H", TabUse::Layout, "␛[2J␛[H"},
        ControlCase{"NulBellBackspaceFormFeed", "\0\x07\x08\x0C"s, TabUse::Layout, "␀␇␈␌"},
        ControlCase{"LineBreaksInsideALine", "a\rb\nc\x0B", TabUse::Layout, "a␍b␊c␋"},
        ControlCase{"Delete", "a\x7F", TabUse::Layout, "a␡"},
        ControlCase{"TabAsLayout", "a\tb\t", TabUse::Layout, "a\tb\t"},
        ControlCase{"TabShown", "a\tb", TabUse::Shown, "a␉b"},
        ControlCase{"C1Controls", "\u0080\u0085\u008D\u0090\u009B\u009F", TabUse::Shown,
                    "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        // U+00A0-U+00BF share the C1 controls' lead byte and stay.
        ControlCase{"Latin1SignsStay", "\u00A0\u00A7\u00B0\u00BF\u00C9", TabUse::Shown,
                    "\u00A0\u00A7\u00B0\u00BF\u00C9"},
        ControlCase{"LineAndParagraphSeparators", "a\u2028b\u2029", TabUse::Layout, "a␤b¶"},
        // The punctuation around them, DOS art's bullet and double exclamation among it, and
        // the marks that turn text right to left stay.
        ControlCase{"PunctuationAndBidiStay", "\u2022\u203C\u2027\u202A\u202E\u200F\u2066",
                    TabUse::Shown, "\u2022\u203C\u2027\u202A\u202E\u200F\u2066"},
        // One across the first sixteen-byte step's end, one in the bytes after the last step.
        ControlCase{"SeparatorsAcrossSteps",
                    std::string(15, 'a') + "\u2028" + std::string(14, 'b') + "\u2029",
                    TabUse::Shown, std::string(15, 'a') + "␤" + std::string(14, 'b') + "¶"},
        // Controls on both sides of the sixteen-byte steps the search takes.
        ControlCase{"ControlsAcrossSteps",
                    std::string(15, 'a') + "\x1B" + "\x1B" + std::string(14, 'b') + "\x07\u009B" +
                        std::string(20, 'c') + "\x7F",
                    TabUse::Shown,
                    std::string(15, 'a') + "␛␛" + std::string(14, 'b') + "␇\uFFFD" +
                        std::string(20, 'c') + "␡"},
        ControlCase{"ManyTabsThenAControl", std::string(40, '\t') + "\x1B", TabUse::Layout,
                    std::string(40, '\t') + "␛"}),
    [](const testing::TestParamInfo<ControlCase>& test) { return test.param.name; });

// Each character that is shown, and each that shares its first bytes and stays, at every place
// of the steps the search takes and at every distance from the text's end.
TEST(VisibleControlsPlaces, FindsEachCharacterWhereverItIs) {
    const std::pair<std::string, std::string> characters[] = {
        {"\x1B", "␛"},        {"\t", "␉"},          {"\x7F", "␡"},        {"\u0085", "\uFFFD"},
        {"\u009F", "\uFFFD"}, {"\u2028", "␤"},      {"\u2029", "¶"},      {"\u00A0", "\u00A0"},
        {"\u00B0", "\u00B0"}, {"\u2027", "\u2027"}, {"\u202A", "\u202A"}, {"\u2550", "\u2550"},
    };
    for (std::size_t before = 0; before < 40; ++before) {
        for (std::size_t after = 0; after < 20; after += 3) {
            for (const auto& [character, expected] : characters) {
                const std::string text =
                    std::string(before, 'a') + character + std::string(after, 'b');
                EXPECT_EQ(shown(text),
                          std::string(before, 'a') + expected + std::string(after, 'b'))
                    << before << " before, " << after << " after";
            }
        }
    }
}

// What comes before `from` is the caller's own, escapes and all.
TEST(VisibleControlsFrom, LeavesWhatComesBeforeAlone) {
    EXPECT_EQ(shown("\x1B[0;31m\x1B[2J", TabUse::Shown, 7), "\x1B[0;31m␛[2J");
    EXPECT_EQ(shown("\x07", TabUse::Shown, 1), "\x07");
}

// Every code point: the controls and separators become their one visible character, everything
// else stays, and nothing below U+0020, DEL, U+0080-U+009F, U+2028 or U+2029 is left.
TEST(VisibleControlsEveryCodePoint, ShowsControlsAndKeepsTheRest) {
    std::string text;
    std::string expected;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        text += utf8Of(c);
        if (c < 0x20) {
            expected += utf8Of(0x2400 + c);
        } else if (c == 0x7F) {
            expected += "␡";
        } else if (c >= 0x80 && c <= 0x9F) {
            expected += "\uFFFD";
        } else if (c == 0x2028) {
            expected += "␤";
        } else if (c == 0x2029) {
            expected += "¶";
        } else {
            expected += utf8Of(c);
        }
    }
    const std::string result = shown(text);
    EXPECT_EQ(result, expected);
    for (std::size_t i = 0; i < result.size(); ++i) {
        const auto byte = static_cast<unsigned char>(result[i]);
        ASSERT_TRUE(byte >= 0x20 && byte != 0x7F) << "byte " << i;
        ASSERT_FALSE(byte == 0xC2 && static_cast<unsigned char>(result[i + 1]) < 0xA0)
            << "byte " << i;
        ASSERT_NE(result.compare(i, 3, "\u2028"), 0) << "byte " << i;
        ASSERT_NE(result.compare(i, 3, "\u2029"), 0) << "byte " << i;
    }
}

} // namespace
} // namespace vellumo
