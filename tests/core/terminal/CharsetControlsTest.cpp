#include "core/terminal/CharsetControls.h"

#include <gtest/gtest.h>

namespace vellumo {
namespace {

// Code page 437 shows its control bytes as the PC's glyphs; every other charset decodes some
// byte to a control character (C0 bytes at least), and a double-byte one is never told apart
// by its bytes.
TEST(CharsetControls, OnlyTheDosCodePageHoldsNone) {
    for (const Charset& charset : charsets()) {
        EXPECT_EQ(textMayHoldControls(charset.code), charset.code != kOemCharset)
            << charset.commandLineName;
    }
    // A code no entry has is read in code page 437.
    EXPECT_FALSE(textMayHoldControls(1));
}

} // namespace
} // namespace vellumo
