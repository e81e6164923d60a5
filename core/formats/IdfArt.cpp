/*
 * Reads iCE Draw art. It checks that the file can hold its header, font and palette and that its
 * width fits, then splits the font and palette off the end. The cell data between header and font
 * is streamed through a CellPairWriter, with runs through repeat() and literal pairs through
 * put(). Last, the screen's font, palette and iCE colours are replaced with the file's own.
 */
#include "core/formats/IdfArt.h"

#include "core/ansi/AnsiInterpreter.h"
#include "core/formats/ArtFormatError.h"
#include "core/formats/CellPairWriter.h"
#include "core/formats/DacColor.h"
#include "core/formats/ScreenRows.h"
#include "core/formats/TextModeAttribute.h"

#include <cstdint>
#include <string>
#include <utility>

namespace vellumo {

namespace {

// The literal is split so that the hex escape ends after 04, instead of taking the following '1'
// as another hex digit.
constexpr std::string_view kIdfSignature("\x04"
                                         "1.4",
                                         4);
// x2 is the header's third 16-bit word, after the signature, x1 and y1, so it sits in bytes 8 and
// 9.
constexpr std::size_t kX2Offset = 8;
// A run takes the 0x01 0x00 marker, two count bytes, then its character and attribute.
constexpr std::size_t kRunBytes = 6;

std::uint8_t byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

// Puts the cells of the data between header and font, until the data or the screen ends.
void putCells(std::string_view data, CellPairWriter& writer) {
    std::size_t at = 0;
    // Reading stops once the writer is full, so a long file costs no more than the screen holds.
    while (at + 1 < data.size() && !writer.full()) {
        if (byteAt(data, at) == 0x01 && byteAt(data, at + 1) == 0x00) {
            // A run cut short by the end of the data is dropped, and nothing after it is read.
            if (at + kRunBytes > data.size()) {
                return;
            }
            // The count is little-endian: the bytes 0x2C 0x01 give 300 cells. A count of 0 puts
            // nothing.
            const std::size_t count =
                std::size_t{byteAt(data, at + 2)} | std::size_t{byteAt(data, at + 3)} << 8;
            writer.repeat(byteAt(data, at + 4), byteAt(data, at + 5), count);
            at += kRunBytes;
            continue;
        }
        // The pairs up to the next run (a run's marker is always at an even offset).
        std::size_t end = at;
        // The scan steps by two, so a marker is only seen at a pair boundary. It stops at a run
        // marker or when fewer than two bytes remain, which leaves an odd last byte for put() to
        // drop.
        while (end + 1 < data.size() &&
               !(byteAt(data, end) == 0x01 && byteAt(data, end + 1) == 0x00)) {
            end += 2;
        }
        writer.put(data.substr(at, end - at));
        at = end;
    }
    if (at + 1 < data.size()) {
        // The screen is full, and more cells were to come: say it was cut.
        writer.repeat(' ', 0x07, 1);
    }
}

} // namespace

bool looksLikeIdf(std::string_view head) {
    return head.starts_with(kIdfSignature);
}

ArtScreen readIdfArt(std::string_view text, const std::optional<SauceRecord>& sauce,
                     const AnsiReadLimits& limits) {
    constexpr std::size_t kLeastBytes = kIdfHeaderBytes + kIdfFontBytes + kIdfPaletteBytes;
    // The checks are separate so that the error says whether the header itself is cut short.
    if (text.size() < kIdfHeaderBytes) {
        throw ArtFormatError("The iCE Draw file ends in its header, after " +
                             std::to_string(text.size()) + " of its " +
                             std::to_string(kIdfHeaderBytes) + " bytes");
    }
    if (text.size() < kLeastBytes) {
        throw ArtFormatError("The iCE Draw file is too short to hold its font and palette: " +
                             std::to_string(text.size()) + " bytes, the least is " +
                             std::to_string(kLeastBytes));
    }
    // The width is x2 + 1, so x2 = 79 gives 80 columns. x1 is not read.
    const std::size_t width =
        std::size_t{byteAt(text, kX2Offset)} + (std::size_t{byteAt(text, kX2Offset + 1)} << 8) + 1;
    if (width > kWidestAnsi) {
        throw ArtFormatError("The iCE Draw art is " + std::to_string(width) +
                             " columns wide; the widest shown is " + std::to_string(kWidestAnsi));
    }
    // The length check above guarantees that fontStart is at or past the header's end.
    const std::size_t fontStart = text.size() - kIdfFontBytes - kIdfPaletteBytes;
    const std::string_view font = text.substr(fontStart, kIdfFontBytes);
    const std::string_view palette = text.substr(fontStart + kIdfFontBytes, kIdfPaletteBytes);

    AnsiScreen cells(width, mostArtRows(width, limits));
    // iCE colours are on whatever the record's flags say.
    CellPairWriter writer(cells, true);
    putCells(text.substr(kIdfHeaderBytes, fontStart - kIdfHeaderBytes), writer);
    cells.settle();

    ArtScreen screen = artScreenOf(AnsiArt{std::move(cells), sauce});
    // The art brings its own eight-pixel font, whatever face a record names.
    screen.font = SauceFontChoice{};
    screen.embeddedFont.assign(font.begin(), font.end());
    // The file's colours are in the PC's order.
    for (std::uint8_t entry = 0; entry < 16; ++entry) {
        const std::size_t at = std::size_t{entry} * 3;
        // Each palette entry is stored under its ANSI index: PC entry 1 (blue) lands in
        // palette[4]. The six-bit levels are widened, so 63 becomes 0xFF.
        screen.palette[ansiIndexOfPcColour(entry)] =
            dacColor(byteAt(palette, at), byteAt(palette, at + 1), byteAt(palette, at + 2));
    }
    screen.iceColors = true;
    return screen;
}

} // namespace vellumo
