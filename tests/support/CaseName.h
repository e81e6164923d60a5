#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vellumo::test {

// A table case's text as part of a test name: CTest takes the name from GoogleTest's listing,
// so anything but letters, digits and "+-." is written as %HH to keep names unique and plain.
inline std::string caseName(std::string_view text) {
    if (text.empty()) {
        return "empty";
    }
    std::string name;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (plain) {
            name += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            name += escaped;
        }
    }
    return name;
}

} // namespace vellumo::test
