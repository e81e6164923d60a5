#include "vellumo-cat/AnsiLines.h"

#include "core/ansi/VgaPalette.h"
#include "core/terminal/VisibleControls.h"

#include <algorithm>
#include <unicode/utf8.h>

namespace vellumo {

namespace {

constexpr const char* kReset = "\x1B[0m";

// `base` is 30 for the foreground, 40 for the background.
void appendColor(AnsiColor color, int base, std::string& out) {
    if (!color.isPalette()) {
        const std::uint32_t rgb = color.rgbValue();
        out += std::to_string(base + 8) + ";2;" + std::to_string(rgb >> 16) + ";" +
               std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF);
        return;
    }
    const int index = color.paletteIndex();
    if (index < 8) {
        out += std::to_string(base + index);
    } else if (index < 16) {
        out += std::to_string(base + 60 + index - 8);
    } else {
        out += std::to_string(base + 8) + ";5;" + std::to_string(index);
    }
}

// A cell holding NUL shows a blank, as on the PC's screen, whatever the charset: a terminal
// would drop the byte and pull the rest of the row one column to the left.
bool isBlank(std::uint8_t byte) {
    return byte == ' ' || byte == '\0';
}

bool showsNothing(std::uint8_t byte, const AnsiLook& look) {
    return isBlank(byte) && look.background == kDefaultAnsiBackground;
}

// Appends cells through the decoder, every cell one character in one column: blanks for NUL,
// and the art's own control characters (a tab among them) shown rather than obeyed.
void appendCells(std::string_view bytes, const LineDecoder& decoder, const ScreenCharacters* shown,
                 std::string& out) {
    const std::size_t start = out.size();
    if (shown) {
        // A screen's characters are all pictures (NUL a blank): none is a control.
        for (const char byte : bytes) {
            const auto cell = static_cast<unsigned char>(byte);
            const char32_t character = cell == 0 ? U' ' : (*shown)[cell];
            char utf8[U8_MAX_LENGTH];
            std::size_t length = 0;
            U8_APPEND_UNSAFE(utf8, length, static_cast<UChar32>(character));
            out.append(utf8, length);
        }
    } else if (bytes.find('\0') == std::string_view::npos) {
        decoder.appendUtf8(bytes, out);
    } else {
        std::string cells(bytes);
        std::replace(cells.begin(), cells.end(), '\0', ' ');
        decoder.appendUtf8(cells, out);
    }
    showControlsVisibly(out, start, TabUse::Shown);
}

} // namespace

std::string sgrOf(const AnsiLook& look, bool blink) {
    std::string sgr = blink && look.blink ? "\x1B[0;5;" : "\x1B[0;";
    appendColor(look.foreground, 30, sgr);
    sgr += ';';
    appendColor(look.background, 40, sgr);
    sgr += 'm';
    return sgr;
}

void appendAnsiLine(const AnsiScreen& screen, std::size_t row, const LineDecoder& decoder,
                    bool color, std::string& out, const ScreenCharacters* shown) {
    const std::string_view bytes = screen.rowBytes(row);
    const auto looks = screen.rowLooks(row);
    std::size_t end = bytes.size();
    while (end > 0 &&
           showsNothing(static_cast<std::uint8_t>(bytes[end - 1]), screen.look(looks[end - 1]))) {
        --end;
    }
    if (!color) {
        appendCells(bytes.substr(0, end), decoder, shown, out);
        out.push_back('\n');
        return;
    }
    // Runs of one look are decoded together, so that a double-byte charset keeps its pairs
    // whole wherever the color stays the same.
    for (std::size_t start = 0; start < end;) {
        std::size_t stop = start + 1;
        while (stop < end && looks[stop] == looks[start]) {
            ++stop;
        }
        out += sgrOf(screen.look(looks[start]), true);
        appendCells(bytes.substr(start, stop - start), decoder, shown, out);
        start = stop;
    }
    if (end > 0) {
        out += kReset;
    }
    out.push_back('\n');
}

} // namespace vellumo
