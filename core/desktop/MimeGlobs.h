#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// The file-name patterns of each MIME type, as the shared MIME database of the data folders lists
// them: type -> its patterns ("*.nfo").
using MimeTypeGlobs = std::map<std::string, std::set<std::string>>;

// Adds what one data folder's <data>/mime/globs2 says to the patterns of the less important
// folders read before it. The file holds lines "weight:type:pattern", some with ":flags" after
// them, and "#" comments; a type's "__NOGLOBS__" line drops the patterns the folders before gave
// it, keeping only this folder's. Lines that do not read so are passed over.
void addGlobs2(MimeTypeGlobs& globs, std::string_view globs2Text);

// The types, but `except`, that have at least one pattern and no pattern outside `patterns`: the
// types whose files all match one of them. In name order.
std::vector<std::string> typesMatchedOnlyBy(const MimeTypeGlobs& globs,
                                            const std::set<std::string>& patterns,
                                            std::string_view except);

} // namespace vellumo
