#pragma once

#include "core/charsets/Charset.h"
#include "core/document/SauceOverrides.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// What vellumo-cat was asked to do.
struct CatOptions {
    enum class Action { Print, ShowInfo, ShowHelp, ShowVersion, ListCharsets, Error };
    Action action = Action::Print;
    // How the text is read: Unicode when the file is (UTF-8 or UTF-16), else in `charset`;
    // always in `charset`; or always as Unicode.
    enum class Reading { Detect, Charset, Unicode };
    Reading reading = Reading::Detect;
    CharsetCode charset = kOemCharset;
    // In the order given; never empty for Action::Print, and exactly one file with a picture.
    std::vector<std::string> files;
    // Where to write the file as a PNG picture instead of printing it; empty to print.
    std::string pngFile;
    // The picture's font size in points, as the view's font size.
    int fontSize = 8;
    // Device pixels per logical pixel of the picture, for high-resolution screens. ANSI art,
    // drawn in its screen font's own pixels, takes the nearest whole number.
    double scale = 1.0;
    // The SAUCE font name (e.g. "IBM VGA 866") that draws the picture instead of the one the
    // art's record names; given, it also draws text in that screen font. Empty: the record's.
    std::string font;
    // Whether a picture of ANSI art is stretched to the shape of the screen it was drawn on
    // when its SAUCE record says its pixels were not square.
    bool aspect = false;
    // Whether ANSI art is printed with its colors as SGR escapes: when standard output is a
    // terminal, always, or never.
    enum class Color { Auto, Always, Never };
    Color color = Color::Auto;
    // What the user says of the art in place of its SAUCE record: iCE colours, letter spacing
    // and width, for printing and pictures alike.
    SauceOverrides overrides;
    // For Action::Error: what was wrong, for the user.
    std::string error;
};

// The bounds of the picture options: the view's own font sizes, and scales of real screens.
inline constexpr int kMinFontSize = 1;
inline constexpr int kMaxFontSize = 400;
inline constexpr double kMinScale = 1.0;
inline constexpr double kMaxScale = 8.0;

// Reads vellumo-cat's arguments (without the program name):
//   -c CODE, -cCODE, --charset CODE, --charset=CODE   charset by code, code page or name, or
//                                 "utf-8" / "unicode" for Unicode
//   --info          tell each file's encoding, size, where its text ends and its SAUCE record
//   --png OUT, --png=OUT          write the one file as a picture to OUT
//   --font-size N, --font-size=N  the picture's font size in points (1 to 400, default 8)
//   --scale N, --scale=N          the picture's device pixel ratio (1 to 8, default 1)
//   --font NAME, --font=NAME      the SAUCE font name to draw the picture in
//   --aspect        stretch ANSI art as its SAUCE record's aspect ratio asks
//   --ice, --no-ice               iCE colours on or off, whatever the SAUCE record says
//   --letter-spacing N            8 or 9 pixels a cell for VGA art, whatever the record says
//   --columns N                   the width of ANSI or BinaryText art (1 to 1000)
//   --color[=WHEN]  colors of ANSI art: auto (the default: when printing to a terminal),
//                   always or never; alone it means always, as GNU ls takes it
//   -l, --list      list the charsets
//   -h, --help      --version
//   --              ends options, so files named like options can be printed
// Anything else starting with "-" (other than "-" itself) is an unknown option.
CatOptions parseCatOptions(std::span<const std::string> arguments);

std::string catHelpText(std::string_view programName);

// One line per charset of the menu: the name -c takes, code, code page and caption.
std::string catCharsetList();

} // namespace vellumo
