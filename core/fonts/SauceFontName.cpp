#include "core/fonts/SauceFontName.h"

#include "core/charsets/CodePage.h"
#include "core/charsets/SingleByteTable.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace vellumo {

namespace {

constexpr std::array kFaces = {
    FontFace::IbmVga,          FontFace::IbmVga50,         FontFace::IbmVga25G,
    FontFace::IbmEga,          FontFace::IbmEga43,         FontFace::AmigaTopaz1,
    FontFace::AmigaTopaz1Plus, FontFace::AmigaTopaz2,      FontFace::AmigaTopaz2Plus,
    FontFace::AmigaPotNoodle,  FontFace::AmigaMicroKnight, FontFace::AmigaMicroKnightPlus,
    FontFace::AmigaMosOul,
};

// The code pages that SAUCE names by letters: Kamenický, Mazovia and MIK (Bulgarian). No
// converter here has them. Those it names by number are the screen code pages.
constexpr std::array<std::string_view, 3> kLetteredCodePages = {"KAM", "MAZ", "MIK"};

bool isBlank(char c) {
    return c == ' ' || c == '\0';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// The name as it may be shown: printable ASCII as it is, any other byte as \xNN, so that no
// control byte of the record reaches a terminal.
std::string shown(std::string_view name) {
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

// The face a name starts with, and what follows it: nothing, or blanks and a code page.
struct FaceAndRest {
    FontFace face;
    std::string_view rest;
};

std::optional<FaceAndRest> splitFace(std::string_view name) {
    for (const FontFace face : kFaces) {
        const std::string_view faceName = fontFaceName(face);
        if (name.size() < faceName.size() ||
            !equalIgnoringCase(name.substr(0, faceName.size()), faceName)) {
            continue;
        }
        const std::string_view rest = name.substr(faceName.size());
        // "IBM VGA" is the start of "IBM VGA50": a code page comes after a blank.
        if (rest.empty() || rest.front() == ' ') {
            return FaceAndRest{face, trimmed(rest)};
        }
    }
    return std::nullopt;
}

std::optional<int> numberedCodePage(std::string_view name) {
    for (const int codePage : screenCodePages()) {
        if (name == std::to_string(codePage)) {
            return codePage;
        }
    }
    return std::nullopt;
}

const std::string_view* findLetteredCodePage(std::string_view name) {
    const auto* found =
        std::find_if(kLetteredCodePages.begin(), kLetteredCodePages.end(),
                     [&](std::string_view letters) { return equalIgnoringCase(letters, name); });
    return found != kLetteredCodePages.end() ? found : nullptr;
}

// The choice but for the cell's size.
SauceFontChoice chooseFaceAndCodePage(std::string_view fontName) {
    SauceFontChoice choice;
    const std::string_view name = trimmed(fontName);
    if (name.empty()) {
        return choice;
    }
    const std::optional<FaceAndRest> split = splitFace(name);
    // An Amiga face takes no code page: a name that gives one is none of SAUCE's.
    if (!split || (isAmigaFace(split->face) && !split->rest.empty())) {
        choice.faceKnown = false;
        choice.standIn = "font \"" + shown(name) + "\" is unknown; IBM VGA with code page " +
                         std::to_string(kDosCodePage) + " stands in";
        return choice;
    }
    choice.face = split->face;
    if (isAmigaFace(choice.face)) {
        choice.codePage = kAmigaCodePage;
        choice.namedCodePage = "ISO 8859-1";
        return choice;
    }
    if (split->rest.empty()) {
        return choice;
    }
    choice.namedCodePage = shown(split->rest);
    const std::string standsIn = std::to_string(kDosCodePage) + " stands in";
    const std::optional<int> number = numberedCodePage(split->rest);
    const std::string_view* letters = findLetteredCodePage(split->rest);
    if (number && findSingleByteTable(*number) != nullptr) {
        choice.codePage = *number;
    } else if (number || letters != nullptr) {
        if (letters != nullptr) {
            choice.namedCodePage = std::string(*letters);
        }
        choice.codePageKnown = false;
        choice.standIn =
            "code page " + choice.namedCodePage + " has no converter here; " + standsIn;
    } else {
        choice.codePageKnown = false;
        choice.standIn = "code page " + choice.namedCodePage + " is unknown; " + standsIn;
    }
    return choice;
}

} // namespace

SauceFontChoice chooseSauceFont(std::string_view fontName, LetterSpacing spacing) {
    SauceFontChoice choice = chooseFaceAndCodePage(fontName);
    choice.cell = nativeCellSize(choice.face);
    if (isVgaTextFace(choice.face) && spacing == LetterSpacing::NinePixels) {
        choice.cell.width = 9;
    }
    return choice;
}

} // namespace vellumo
