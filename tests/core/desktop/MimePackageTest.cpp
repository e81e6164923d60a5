#include "core/desktop/MimePackage.h"

#include <gtest/gtest.h>

namespace vellumo {
namespace {

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"text/x-t\">\n";
const std::string kSubClass = "    <sub-class-of type=\"text/plain\"/>\n";
const std::string kIcon = "    <icon name=\"text-x-t\"/>\n";
const std::string kTail = "  </mime-type>\n</mime-info>\n";

std::string comment(const std::string& text) {
    return "    <comment>" + text + "</comment>\n";
}

std::string glob(const std::string& extension, int weight = 80) {
    return "    <glob pattern=\"*" + extension + "\" weight=\"" + std::to_string(weight) + "\"/>\n";
}

// The package before, the extension added, and the package after.
struct ExtensionCase {
    const char* name;
    std::string before;
    std::string extension;
    bool withIcon;
    std::string after;
};

class PackageWithExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(PackageWithExtension, AddsTheGlobAndKeepsTheCommentAndTheOthers) {
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(mimePackageWithExtension(c.before, "text/x-t", c.extension, c.withIcon), c.after);
}

// Registering again must leave the package as the first registration wrote it.
TEST_P(PackageWithExtension, WritingAgainChangesNothing) {
    const ExtensionCase& c = GetParam();
    const std::string once =
        mimePackageWithExtension(c.before, "text/x-t", c.extension, c.withIcon);
    EXPECT_EQ(mimePackageWithExtension(once, "text/x-t", c.extension, c.withIcon), once);
}

INSTANTIATE_TEST_SUITE_P(
    Packages, PackageWithExtension,
    ::testing::Values(
        ExtensionCase{"NoFile", "", ".nfo", true, kHead + kSubClass + kIcon + glob(".nfo") + kTail},
        ExtensionCase{"NoIcon", "", ".nfo", false, kHead + kSubClass + glob(".nfo") + kTail},
        ExtensionCase{
            "AddedAfterTheOthers",
            kHead + comment("Art") + kSubClass + kIcon + glob(".diz") + kTail, ".nfo", true,
            kHead + comment("Art") + kSubClass + kIcon + glob(".diz") + glob(".nfo") + kTail},
        ExtensionCase{"AlreadyThereKeepsItsPlace",
                      kHead + kSubClass + glob(".diz") + glob(".nfo") + kTail, ".diz", false,
                      kHead + kSubClass + glob(".diz") + glob(".nfo") + kTail},
        ExtensionCase{"IconDroppedWhenNoneIsWanted", kHead + kSubClass + kIcon + kTail, ".asc",
                      false, kHead + kSubClass + glob(".asc") + kTail},
        ExtensionCase{"OtherWeightsRewritten", kHead + kSubClass + glob(".diz", 50) + kTail, ".nfo",
                      false, kHead + kSubClass + glob(".diz") + glob(".nfo") + kTail},
        ExtensionCase{"CommentEntitiesReadBack",
                      kHead + comment("A &amp; &lt;B&gt; &quot;c&quot; &apos;d&apos; &unknown;") +
                          kTail,
                      ".nfo", false,
                      kHead + comment("A &amp; &lt;B&gt; &quot;c&quot; 'd' &amp;unknown;") +
                          kSubClass + glob(".nfo") + kTail},
        ExtensionCase{"UnclosedCommentDropped", kHead + "    <comment>Art\n" + kTail, ".nfo", false,
                      kHead + kSubClass + glob(".nfo") + kTail},
        // What a glob could not hold, or holds twice, is not read back.
        ExtensionCase{"InvalidAndRepeatedGlobsDropped",
                      kHead + glob(".diz") + glob(".diz") + glob(".a*") + glob("") + glob(".") +
                          glob(".a b") + glob("/.x") + glob(".c++") + kTail,
                      ".nfo", false,
                      kHead + kSubClass + glob(".diz") + glob(".c++") + glob(".nfo") + kTail},
        ExtensionCase{"BrokenGlobSkipped",
                      kHead + glob(".diz") + "    <glob pattern=\"*.asc/>\n" + glob(".nfo"), ".txt",
                      false,
                      kHead + kSubClass + glob(".diz") + glob(".nfo") + glob(".txt") + kTail},
        ExtensionCase{"UnclosedGlobEndsTheReading",
                      kHead + glob(".diz") + "    <glob pattern=\"*.asc/>\n", ".txt", false,
                      kHead + kSubClass + glob(".diz") + glob(".txt") + kTail},
        ExtensionCase{"ForeignText", "not a package at all", ".nfo", false,
                      kHead + kSubClass + glob(".nfo") + kTail}),
    [](const auto& test) { return std::string(test.param.name); });

// The package before, the comment given, and the package after.
struct CommentCase {
    const char* name;
    std::string before;
    std::string comment;
    std::string after;
};

class PackageWithComment : public ::testing::TestWithParam<CommentCase> {};

TEST_P(PackageWithComment, SetsTheCommentAndKeepsTheGlobs) {
    const CommentCase& c = GetParam();
    EXPECT_EQ(mimePackageWithComment(c.before, "text/x-t", c.comment, true), c.after);
}

TEST_P(PackageWithComment, WritingAgainChangesNothing) {
    const CommentCase& c = GetParam();
    const std::string once = mimePackageWithComment(c.before, "text/x-t", c.comment, true);
    EXPECT_EQ(mimePackageWithComment(once, "text/x-t", c.comment, true), once);
}

// The comment is read back exactly as it was given: a glob added afterwards changes nothing else.
TEST_P(PackageWithComment, IsKeptByAGlobAddedAfterIt) {
    const CommentCase& c = GetParam();
    std::string expected = c.after;
    expected.insert(expected.size() - kTail.size(), glob(".x"));
    EXPECT_EQ(mimePackageWithExtension(c.after, "text/x-t", ".x", true), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Packages, PackageWithComment,
    ::testing::Values(
        CommentCase{"NoFile", "", "Vellumo file",
                    kHead + comment("Vellumo file") + kSubClass + kIcon + kTail},
        CommentCase{"Escaped", "", "Art & <ANSI> \"files\" 'q'",
                    kHead + comment("Art &amp; &lt;ANSI&gt; &quot;files&quot; 'q'") + kSubClass +
                        kIcon + kTail},
        CommentCase{"EntitiesAsText", "", "&amp;",
                    kHead + comment("&amp;amp;") + kSubClass + kIcon + kTail},
        CommentCase{"LinesAndUnicode", "", "caf\xc3\xa9\n\xe2\x98\x83\ttab",
                    kHead + comment("caf\xc3\xa9\n\xe2\x98\x83\ttab") + kSubClass + kIcon + kTail},
        CommentCase{"ReplacesTheOldOneAndKeepsTheGlobs",
                    kHead + comment("Old") + kSubClass + glob(".diz") + glob(".nfo") + kTail, "New",
                    kHead + comment("New") + kSubClass + kIcon + glob(".diz") + glob(".nfo") +
                        kTail},
        CommentCase{"EmptyLeavesNone", kHead + comment("Old") + kSubClass + glob(".diz") + kTail,
                    "", kHead + kSubClass + kIcon + glob(".diz") + kTail}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MimePackage, TheIconOfATypeIsNamedAfterIt) {
    EXPECT_EQ(mimeTypeIconName("text/x-tarnik-vellumo"), "text-x-tarnik-vellumo");
    EXPECT_EQ(mimeTypeIconName("a/b/c"), "a-b-c");
}

struct ExtensionValidity {
    std::string extension;
    bool valid;
};

class ValidExtension : public ::testing::TestWithParam<ExtensionValidity> {};

TEST_P(ValidExtension, IsWhatAGlobCanHold) {
    EXPECT_EQ(isValidExtension(GetParam().extension), GetParam().valid) << GetParam().extension;
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, ValidExtension,
    ::testing::Values(ExtensionValidity{".nfo", true}, ExtensionValidity{".NFO", true},
                      ExtensionValidity{".c++", true}, ExtensionValidity{".tar-gz_1", true},
                      ExtensionValidity{"", false}, ExtensionValidity{".", false},
                      ExtensionValidity{"nfo", false}, ExtensionValidity{"..", false},
                      ExtensionValidity{".a.b", false}, ExtensionValidity{".*", false},
                      ExtensionValidity{".[ch]", false}, ExtensionValidity{".a b", false},
                      ExtensionValidity{".a/b", false}, ExtensionValidity{".a\"", false},
                      ExtensionValidity{std::string(".a\0b", 4), false},
                      ExtensionValidity{".caf\xc3\xa9", false}));

} // namespace
} // namespace vellumo
