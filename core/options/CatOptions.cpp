/*
 * Turns vellumo-cat's argument list into a CatOptions in one left-to-right pass, then checks the
 * options against each other once every argument has been seen. Options that take values go
 * through optionValue, which may advance the loop index past the value it consumes, so that value
 * is never also read as a file or an option. Help, version and list end the pass at once. Any bad
 * argument ends it with an Error result built by failure. catHelpText and catCharsetList only
 * build the text that those actions print.
 */
#include "core/options/CatOptions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace vellumo {

namespace {

// Every rejection goes through here, so an Error result carries default values for everything
// except its message.
CatOptions failure(std::string message) {
    CatOptions options;
    options.action = CatOptions::Action::Error;
    options.error = std::move(message);
    return options;
}

// The value of an option that takes one: "--name VALUE", "--name=VALUE", or, when the option
// has a short form, "-x VALUE" and "-xVALUE". `matched` is false when the argument is another
// option; `missing` is true when it is this one but no value follows.
struct OptionValue {
    bool matched = false;
    bool missing = false;
    // Empty both when nothing matched and when the joined form gives nothing, as with "--png=";
    // callers that need a value test for that themselves.
    std::string value;
};

// Tries the forms in order: the exact name, then "name=", then the short prefix. On an exact match
// with a following argument it increments the caller's i, so that argument becomes the value
// whatever it looks like: "--png --info" names a file "--info". The short prefix matches anything
// that begins with it, so "-cfoo" gives "foo". A long name has no such prefix form, so "--fontX"
// does not match "--font".
OptionValue optionValue(std::span<const std::string> arguments, std::size_t& i,
                        std::string_view longName, std::string_view shortName = {}) {
    const std::string& argument = arguments[i];
    OptionValue result;
    if (argument == longName || (!shortName.empty() && argument == shortName)) {
        result.matched = true;
        // A bare name as the last argument has nothing to take, so it is flagged as missing rather
        // than read past the end.
        if (i + 1 == arguments.size()) {
            result.missing = true;
        } else {
            result.value = arguments[++i];
        }
    } else if (argument.size() > longName.size() && argument.starts_with(longName) &&
               argument[longName.size()] == '=') {
        result.matched = true;
        result.value = argument.substr(longName.size() + 1);
    } else if (!shortName.empty() && argument.starts_with(shortName)) {
        result.matched = true;
        result.value = argument.substr(shortName.size());
    }
    return result;
}

// "utf-8", "UTF8", "unicode": the names -c takes for Unicode, case and punctuation aside.
bool namesUnicode(std::string_view name) {
    // Keeps only letters and digits, lowered, so "UTF-8", "utf_8" and "Unicode" each fold to one
    // of the two accepted words.
    std::string folded;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return folded == "utf8" || folded == "unicode";
}

// The widest art drawn, as the ANSI interpreter's widest screen.
constexpr int kMostColumns = 1000;

// Accepts only text that is wholly decimal digits with an optional leading minus. from_chars takes
// no plus sign or blanks, a trailing character leaves stop short of end, and a value past int's
// range sets error. So "12" gives 12, while "12px", "+12" and "" give nothing.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The fixed format takes "2" and "2.5" but not "2e0". Infinity and NaN are refused here because
// NaN would pass both range tests of --scale: every comparison with it is false.
std::optional<double> number(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The words GNU ls takes for --color's WHEN, so that habits carry over.
std::optional<CatOptions::Color> colorWhen(std::string_view when) {
    if (when == "always" || when == "yes" || when == "force") {
        return CatOptions::Color::Always;
    }
    if (when == "never" || when == "no" || when == "none") {
        return CatOptions::Color::Never;
    }
    if (when == "auto" || when == "tty" || when == "if-tty") {
        return CatOptions::Color::Auto;
    }
    return std::nullopt;
}

} // namespace

CatOptions parseCatOptions(std::span<const std::string> arguments) {
    CatOptions options;
    bool optionsEnded = false;
    bool pictureOptionGiven = false;
    std::string pictureOption;
    // i is shared with optionValue, which advances it past a consumed value, so the next round
    // starts after that value.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--", and for an argument that is empty, "-" alone or not led by "-", the argument
        // is a file name.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Help, version and list return at once, so later arguments are not checked, even bad
        // ones, and a missing file is not reported.
        if (argument == "-h" || argument == "--help") {
            options.action = CatOptions::Action::ShowHelp;
            return options;
        }
        if (argument == "--version") {
            options.action = CatOptions::Action::ShowVersion;
            return options;
        }
        if (argument == "-l" || argument == "--list") {
            options.action = CatOptions::Action::ListCharsets;
            return options;
        }
        // Unlike those, --info keeps reading: it still needs files, and the checks after the loop
        // apply to it.
        if (argument == "--info") {
            options.action = CatOptions::Action::ShowInfo;
            continue;
        }
        // Only the joined form takes a value: "--color FILE" prints FILE in color.
        if (argument == "--color") {
            options.color = CatOptions::Color::Always;
            continue;
        }
        // The offset 8 is the length of "--color="; an empty WHEN, as in "--color=", is refused
        // like an unknown word.
        if (argument.starts_with("--color=")) {
            const auto when = colorWhen(std::string_view(argument).substr(8));
            if (!when) {
                return failure("option '--color' takes always, never or auto, not '" +
                               argument.substr(8) + "'");
            }
            options.color = *when;
            continue;
        }

        // Each optionValue call sees the same i, and only the call that matches moves it, so a
        // failed match leaves the argument for the next test.
        if (const OptionValue charset = optionValue(arguments, i, "--charset", "-c");
            charset.matched) {
            if (charset.missing) {
                // argument still names the option as typed ("-c" or "--charset"), since it refers
                // to the element at i from before optionValue advanced i.
                return failure("option '" + argument + "' needs a charset");
            }
            // Unicode names are checked before the charset table, so they choose Unicode reading
            // and leave options.charset as it was.
            if (namesUnicode(charset.value)) {
                options.reading = CatOptions::Reading::Unicode;
                continue;
            }
            const auto code = parseCharsetName(charset.value);
            if (!code) {
                return failure("unknown charset '" + charset.value + "' (see --list)");
            }
            options.charset = *code;
            options.reading = CatOptions::Reading::Charset;
        } else if (const OptionValue png = optionValue(arguments, i, "--png"); png.matched) {
            if (png.missing || png.value.empty()) {
                return failure("option '--png' needs a file name");
            }
            options.pngFile = png.value;
        } else if (const OptionValue size = optionValue(arguments, i, "--font-size");
                   size.matched) {
            // A missing value and an unreadable one end in the same message, which also states the
            // bounds.
            const auto points = size.missing ? std::nullopt : wholeNumber(size.value);
            if (!points || *points < kMinFontSize || *points > kMaxFontSize) {
                return failure("option '--font-size' needs a whole number of points from " +
                               std::to_string(kMinFontSize) + " to " +
                               std::to_string(kMaxFontSize));
            }
            options.fontSize = *points;
            // pictureOption keeps the last picture option seen, only to name it if --png turns out
            // to be absent.
            pictureOptionGiven = true;
            pictureOption = "--font-size";
        } else if (const OptionValue scale = optionValue(arguments, i, "--scale"); scale.matched) {
            // For example, "--scale=1.5" gives 1.5, while "--scale=9" and "--scale=1e0" are
            // refused.
            const auto ratio = scale.missing ? std::nullopt : number(scale.value);
            if (!ratio || *ratio < kMinScale || *ratio > kMaxScale) {
                return failure("option '--scale' needs a number from 1 to 8");
            }
            options.scale = *ratio;
            pictureOptionGiven = true;
            pictureOption = "--scale";
        } else if (const OptionValue font = optionValue(arguments, i, "--font"); font.matched) {
            if (font.missing || font.value.empty()) {
                return failure("option '--font' needs a SAUCE font name, such as \"IBM VGA\"");
            }
            options.font = font.value;
            pictureOptionGiven = true;
            pictureOption = "--font";
        } else if (argument == "--ice" || argument == "--no-ice") {
            // Whichever of --ice and --no-ice comes last wins; the same holds for any option given
            // twice.
            options.overrides.iceColors = argument == "--ice";
        } else if (const OptionValue spacing = optionValue(arguments, i, "--letter-spacing");
                   spacing.matched) {
            const auto pixels = spacing.missing ? std::nullopt : wholeNumber(spacing.value);
            if (!pixels || (*pixels != 8 && *pixels != 9)) {
                return failure("option '--letter-spacing' takes 8 or 9 (pixels a cell)");
            }
            options.overrides.letterSpacing = *pixels;
        } else if (const OptionValue columns = optionValue(arguments, i, "--columns");
                   columns.matched) {
            const auto width = columns.missing ? std::nullopt : wholeNumber(columns.value);
            // Widths such as 0 or 1001 are refused here, so the cast to 16 bits below never loses
            // a value.
            if (!width || *width < 1 || *width > kMostColumns) {
                return failure("option '--columns' needs a whole number from 1 to " +
                               std::to_string(kMostColumns));
            }
            options.overrides.columns = static_cast<std::uint16_t>(*width);
        } else if (argument == "--aspect") {
            options.aspect = true;
            pictureOptionGiven = true;
            pictureOption = "--aspect";
        } else {
            return failure("unknown option '" + argument + "'");
        }
    }
    // These checks run only after every argument is read, so they see the final state whatever the
    // order. "no file given" is tested first, so --info with no file reports that.
    if (options.files.empty()) {
        return failure("no file given");
    }
    if (options.action == CatOptions::Action::ShowInfo && !options.pngFile.empty()) {
        return failure("--info tells about files and makes no picture");
    }
    if (options.action == CatOptions::Action::ShowInfo && options.overrides.any()) {
        return failure("--info tells what the files' SAUCE records say: --ice, --no-ice, "
                       "--letter-spacing and --columns are for printing and pictures");
    }
    // For example, "--scale 2 a.ans" without --png fails naming --scale; with several picture
    // options, it names the last one.
    if (pictureOptionGiven && options.pngFile.empty()) {
        return failure("option '" + pictureOption + "' is for pictures and needs --png");
    }
    // A picture is made of exactly one file: "--png out.png a b" fails with "not 2".
    if (!options.pngFile.empty() && options.files.size() != 1) {
        return failure("--png makes a picture of one file, not " +
                       std::to_string(options.files.size()));
    }
    return options;
}

// The pieces joined with + are std::string; the adjacent literals between them are joined into one
// at compile time.
std::string catHelpText(std::string_view programName) {
    const std::string name(programName);
    return "Usage: " + name +
           " [-c CHARSET] FILE...\n"
           "   or: " +
           name +
           " [-c CHARSET] --png OUT.png [--font-size N] [--scale N] [--font NAME]\n"
           "        [--aspect] [--ice | --no-ice] [--letter-spacing 8|9] [--columns N] FILE\n"
           "   or: " +
           name +
           " --info FILE...\n"
           "Prints text-art files (.nfo, .diz, .asc) as UTF-8, decoded with a Windows charset,\n"
           "or draws one as a PNG picture that looks as it does in the Vellumo window.\n"
           "Lines end at CR, LF or CR LF and are printed with LF; the text ends at the first\n"
           "NUL byte, or where a SAUCE record (the metadata of art tools) begins.\n"
           "A file in UTF-8 or UTF-16 is read as such unless a charset is given.\n"
           "ANSI art (.ans, .ice, .ansi, or a SAUCE record saying so) is printed as the screen\n"
           "its escape sequences draw, in its colors when printing to a terminal.\n"
           "\n"
           "  -c, --charset CHARSET  charset code (255), code page (437, cp1251) or name\n"
           "                         (oem, russian); the default is OEM (DOS), code page 437;\n"
           "                         utf-8 (or unicode) reads every file as Unicode\n"
           "      --info             tell each file's text encoding, size, where its text\n"
           "                         ends and why, and its SAUCE record\n"
           "      --png OUT.png      write the picture to OUT.png (replaced only once complete)\n"
           "      --font-size N      the picture's font size in points, 1 to 400 (default 8)\n"
           "      --scale N          device pixels per pixel for high-resolution screens,\n"
           "                         1 to 8 (default 1); ANSI art takes whole numbers\n"
           "      --font NAME        draw in this SAUCE font (\"IBM VGA\", \"IBM EGA\",\n"
           "                         \"IBM VGA50 866\", \"Amiga Topaz 1\"...) instead of the\n"
           "                         one the art's SAUCE record names; text too\n"
           "      --aspect           stretch ANSI art whose SAUCE record says its screen's\n"
           "                         pixels were taller than wide\n"
           "      --ice, --no-ice    iCE colours on or off (blink bit as bright background),\n"
           "                         whatever the art's SAUCE record says\n"
           "      --letter-spacing N cells of VGA art 8 or 9 pixels wide, whatever the\n"
           "                         record says\n"
           "      --columns N        the width of ANSI art (and PCBoard, Avatar) or\n"
           "                         BinaryText art (an even number), 1 to 1000\n"
           "      --color[=WHEN]     colors of ANSI art as SGR escapes: auto (the default:\n"
           "                         only on a terminal), always or never; alone, always\n"
           "  -l, --list             list the charsets\n"
           "  -h, --help             show this help\n"
           "      --version          show the version\n"
           "  --                     end of options\n"
           "\n"
           "A picture is as tall as the art and at most 32767 pixels wide; the columns beyond\n"
           "that are left out, and a message says so.\n";
}

std::string catCharsetList() {
    // The header's spacing matches the field widths below: 11 for the name, 4 for the code and 9
    // for the code page, each followed by two spaces.
    std::string list = "name         code  code page  menu entry\n";
    for (const Charset& charset : charsets()) {
        char line[96];
        // Each string_view is printed with a precision of its own length, because its data need
        // not end in a NUL. %-11 pads the name to line up under the header, and snprintf writes at
        // most sizeof line bytes.
        std::snprintf(line, sizeof line, "%-11.*s  %4d  %9d  %.*s\n",
                      static_cast<int>(charset.commandLineName.size()),
                      charset.commandLineName.data(), charset.code, charset.codePage,
                      static_cast<int>(charset.caption.size()), charset.caption.data());
        list += line;
    }
    return list;
}

} // namespace vellumo
