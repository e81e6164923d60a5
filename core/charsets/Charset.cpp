#include "core/charsets/Charset.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace vellumo {

namespace {

// The Charset menu in its order. For the OEM and Macintosh entries the code page is the one a
// US-English system uses. A command-line name is short and needs no quoting in a shell; the
// caption is accepted as well.
constexpr std::array<Charset, 16> kCharsets{{
    {"OEM (DOS)", "mnuOEM", "oem", 255, 437},
    {"ANSI", "mnuANSI", "ansi", 0, 1252},
    {"Shift JIS", "mnuSHIFTJIS", "shift-jis", 128, 932},
    {"Hangeul", "mnuHANGEUL", "hangeul", 129, 949},
    {"GB 2312", "mnuGB2312", "gb2312", 134, 936},
    {"Chinese Big 5", "mnuCHINESEBIG5", "big5", 136, 950},
    {"Hebrew", "mnuHEBREW", "hebrew", 177, 1255},
    {"Arabic", "mnuARABIC", "arabic", 178, 1256},
    {"Greek", "mnuGREEK", "greek", 161, 1253},
    {"Turkish", "mnuTURKISH", "turkish", 162, 1254},
    {"Vietnamese", "mnuVIETNAMESE", "vietnamese", 163, 1258},
    {"Thai", "mnuTHAI", "thai", 222, 874},
    {"East Europe", "mnuEASTEUROPE", "east-europe", 238, 1250},
    {"Russian", "mnuRUSSIAN", "russian", 204, 1251},
    {"Mac", "mnuMAC", "mac", 77, 10000},
    {"Baltic", "mnuBALTIC", "baltic", 186, 1257},
}};

// Letters and digits only, lower case: "OEM (DOS)" and "oem-dos" compare equal this way.
std::string folded(std::string_view text) {
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0) {
            result.push_back(static_cast<char>(std::tolower(byte)));
        }
    }
    return result;
}

std::optional<unsigned> wholeNumber(std::string_view text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

const Charset* findByCodePage(unsigned codePage) noexcept {
    for (const Charset& charset : kCharsets) {
        if (static_cast<unsigned>(charset.codePage) == codePage) {
            return &charset;
        }
    }
    return nullptr;
}

} // namespace

std::span<const Charset> charsets() noexcept {
    return kCharsets;
}

const Charset* findCharset(CharsetCode code) noexcept {
    for (const Charset& charset : kCharsets) {
        if (charset.code == code) {
            return &charset;
        }
    }
    return nullptr;
}

std::optional<CharsetCode> parseCharsetName(std::string_view name) {
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front())) != 0) {
        name.remove_prefix(1);
    }
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())) != 0) {
        name.remove_suffix(1);
    }

    // A bare number is a charset code when an entry has that code, otherwise a code page. No
    // code page of the table is below 256 and no code above, so the two never collide.
    if (const auto number = wholeNumber(name)) {
        if (*number <= 255) {
            if (const Charset* charset = findCharset(static_cast<CharsetCode>(*number))) {
                return charset->code;
            }
        } else if (const Charset* charset = findByCodePage(*number)) {
            return charset->code;
        }
        return std::nullopt;
    }
    for (const std::string_view prefix : {"cp", "windows-", "windows", "ibm"}) {
        if (startsWithNoCase(name, prefix)) {
            if (const auto number = wholeNumber(name.substr(prefix.size()))) {
                if (const Charset* charset = findByCodePage(*number)) {
                    return charset->code;
                }
                return std::nullopt;
            }
        }
    }

    const std::string wanted = folded(name);
    if (wanted.empty()) {
        return std::nullopt;
    }
    for (const Charset& charset : kCharsets) {
        if (wanted == folded(charset.commandLineName) || wanted == folded(charset.caption)) {
            return charset.code;
        }
    }
    return std::nullopt;
}

} // namespace vellumo
