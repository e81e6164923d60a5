#include "core/desktop/MimeGlobs.h"

#include <gtest/gtest.h>

namespace vellumo {
namespace {

const std::set<std::string> kOurPatterns = {"*.asc", "*.diz", "*.nfo"};

// The folders' globs2 files, least important first, and the types only our patterns match.
struct GlobsCase {
    const char* name;
    std::vector<std::string> folders;
    std::vector<std::string> matchedOnlyByOurs;
};

class TypesMatchedOnlyBy : public ::testing::TestWithParam<GlobsCase> {};

TEST_P(TypesMatchedOnlyBy, AreThoseWithNoOtherPattern) {
    MimeTypeGlobs globs;
    for (const std::string& folder : GetParam().folders) {
        addGlobs2(globs, folder);
    }
    EXPECT_EQ(typesMatchedOnlyBy(globs, kOurPatterns, "text/x-ours"), GetParam().matchedOnlyByOurs);
}

INSTANTIATE_TEST_SUITE_P(
    Databases, TypesMatchedOnlyBy,
    ::testing::Values(
        // As Debian's shared-mime-info lists them: the PGP types and text/plain share *.asc
        // with other patterns, text/x-nfo has *.nfo alone.
        GlobsCase{"Debian",
                  {"# glob weights\n"
                   "50:text/x-texinfo:*.texinfo\n"
                   "50:text/plain:*.asc\n"
                   "50:text/plain:*.txt\n"
                   "50:text/x-nfo:*.nfo\n"
                   "10:application/pgp-keys:*.asc\n"
                   "50:application/pgp-keys:*.skr\n"
                   "10:application/pgp-signature:*.asc\n"
                   "50:application/pgp-signature:*.sig\n"},
                  {"text/x-nfo"}},
        GlobsCase{"SeveralOfOurs",
                  {"50:text/x-a:*.nfo\n50:text/x-a:*.diz\n50:text/x-b:*.asc\n"},
                  {"text/x-a", "text/x-b"}},
        GlobsCase{"OursIsLeftOut", {"80:text/x-ours:*.nfo\n"}, {}},
        // Flags after the pattern; a case-sensitive pattern is another pattern.
        GlobsCase{"Flags",
                  {"50:text/x-a:*.nfo:cs\n50:text/x-b:*.NFO:cs\n50:text/x-c:*.diz::\n"},
                  {"text/x-a", "text/x-c"}},
        // Patterns add up over the folders...
        GlobsCase{"AddedInAnotherFolder",
                  {"50:text/x-nfo:*.nfo\n", "50:text/x-nfo:*.info\n50:text/x-d:*.diz\n"},
                  {"text/x-d"}},
        // ...unless a folder drops those of the folders before it.
        GlobsCase{"DroppedByALaterFolder",
                  {"50:text/x-nfo:*.info\n50:text/x-nfo:*.nfo\n",
                   "50:text/x-nfo:*.nfo\n0:text/x-nfo:__NOGLOBS__\n"},
                  {"text/x-nfo"}},
        GlobsCase{"DroppedAltogether", {"50:text/x-nfo:*.nfo\n", "0:text/x-nfo:__NOGLOBS__\n"}, {}},
        // Names that could not stand in a desktop entry's list, and lines that do not read.
        GlobsCase{"BadLines",
                  {"50:text/x;y:*.nfo\n50:text:*.nfo\n50:/x:*.nfo\n50:text/:*.nfo\n"
                   "50:text/x-e:\n50\n\n50:text/x-f\n50:text/x-g:*.nfo\r\n"
                   "50:text/x-h:*.nfo"},
                  {"text/x-h"}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vellumo
