#include "core/desktop/MimeGlobs.h"

#include <algorithm>

namespace vellumo {

namespace {

constexpr std::string_view kNoGlobs = "__NOGLOBS__";

// A name "type/subtype" of the characters a MIME type name may hold, so that it can stand in a
// desktop entry's list and a mimeapps.list key as it is.
bool isMimeTypeName(std::string_view name) {
    const auto isNameCharacter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$&^_.+-").find(c) != std::string_view::npos;
    };
    const std::size_t slash = name.find('/');
    return slash != std::string_view::npos && slash > 0 && slash + 1 < name.size() &&
           std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(slash),
                       isNameCharacter) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(slash) + 1, name.end(),
                       isNameCharacter);
}

} // namespace

void addGlobs2(MimeTypeGlobs& globs, std::string_view globs2Text) {
    MimeTypeGlobs added;
    std::set<std::string> dropped;
    while (!globs2Text.empty()) {
        const std::size_t end = globs2Text.find('\n');
        std::string_view line = globs2Text.substr(0, end);
        globs2Text.remove_prefix(end == std::string_view::npos ? globs2Text.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t afterWeight = line.find(':');
        const std::size_t afterType =
            afterWeight == std::string_view::npos ? afterWeight : line.find(':', afterWeight + 1);
        if (afterType == std::string_view::npos) {
            continue;
        }
        const std::string type(line.substr(afterWeight + 1, afterType - afterWeight - 1));
        if (!isMimeTypeName(type)) {
            continue;
        }
        // The flags, if any, follow the pattern after one more colon.
        const std::string_view pattern =
            line.substr(afterType + 1, line.find(':', afterType + 1) - afterType - 1);
        if (pattern.empty()) {
            continue;
        }
        if (pattern == kNoGlobs) {
            dropped.insert(type);
        } else {
            added[type].emplace(pattern);
        }
    }
    for (const std::string& type : dropped) {
        globs.erase(type);
    }
    for (auto& [type, patterns] : added) {
        globs[type].merge(patterns);
    }
}

std::vector<std::string> typesMatchedOnlyBy(const MimeTypeGlobs& globs,
                                            const std::set<std::string>& patterns,
                                            std::string_view except) {
    std::vector<std::string> types;
    for (const auto& [type, own] : globs) {
        if (type != except && !own.empty() &&
            std::includes(patterns.begin(), patterns.end(), own.begin(), own.end())) {
            types.push_back(type);
        }
    }
    return types;
}

} // namespace vellumo
