/*
 * Checks withClosingFullStop against a table. Text whose last character sorts after the full stop
 * gains one '.': a letter, a digit, '/' or the last byte of a UTF-8 é. Text ending in '.', ',',
 * '-', ')', '!' or a space comes back unchanged, and so does empty text.
 */
#include "core/window/ErrorText.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <ostream>

namespace vellumo {
namespace {

struct FullStopCase {
    const char* text;
    const char* expected;
};

void PrintTo(const FullStopCase& c, std::ostream* out) {
    *out << test::caseName(c.text);
}

class WithClosingFullStop : public testing::TestWithParam<FullStopCase> {};

TEST_P(WithClosingFullStop, AddsOneAfterCharactersSortingAfterFullStop) {
    EXPECT_EQ(withClosingFullStop(GetParam().text), GetParam().expected);
}

// For "x-", '-' sorts before '.', so no stop is added; for "x/", '/' sorts after it, giving "x/.".
INSTANTIATE_TEST_SUITE_P(Cases, WithClosingFullStop,
                         testing::Values(FullStopCase{"x", "x."}, FullStopCase{"x.", "x."},
                                         FullStopCase{"x,", "x,"}, FullStopCase{"x)", "x)"},
                                         FullStopCase{"x!", "x!"}, FullStopCase{"x ", "x "},
                                         FullStopCase{"x-", "x-"}, FullStopCase{"", ""},
                                         FullStopCase{"x/", "x/."}, FullStopCase{"x1", "x1."},
                                         FullStopCase{"denied", "denied."},
                                         FullStopCase{"caf\xC3\xA9", "caf\xC3\xA9."}));

} // namespace
} // namespace vellumo
