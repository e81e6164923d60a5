#include "core/formats/XBinReader.h"

#include "core/ansi/AnsiInterpreter.h"
#include "core/formats/ArtFormatError.h"
#include "core/formats/TextModeAttribute.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vellumo {

namespace {

constexpr std::string_view kSignature("XBIN\x1A", 5);
constexpr std::size_t kHeaderBytes = 11;
constexpr std::size_t kPaletteBytes = 16 * 3;
constexpr int kMostFontHeight = 32;

constexpr std::uint8_t kHasPalette = 0x01;
constexpr std::uint8_t kHasFont = 0x02;
constexpr std::uint8_t kCompressed = 0x04;
constexpr std::uint8_t kNoBlink = 0x08;
constexpr std::uint8_t kFiveHundredTwelve = 0x10;

// A compressed run's first byte: the top two bits say what the cells of the run share, the low
// six how many they are, less one.
constexpr unsigned kRunKindShift = 6;
constexpr unsigned kRunLengthMask = 0x3F;
enum RunKind : unsigned { Plain = 0, SameCharacter = 1, SameAttribute = 2, SameBoth = 3 };

std::uint8_t byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

std::uint16_t wordAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(byteAt(bytes, at) | byteAt(bytes, at + 1) << 8);
}

// The VGA's DAC widens its six-bit values by repeating the top bits below them, so that 63
// is full brightness.
std::uint32_t dacLevel(std::uint8_t value) {
    const unsigned six = value & 0x3FU;
    return (six << 2 | six >> 4) & 0xFFU;
}

// Places cells one after another, row by row, with the look each attribute byte gives.
class CellWriter {
public:
    CellWriter(ArtScreen& art, std::size_t cells, bool iceColors, bool twoFonts)
        : art_(art), cells_(cells), iceColors_(iceColors), twoFonts_(twoFonts) {}

    bool full() const { return written_ == cells_; }

    void write(std::uint8_t character, std::uint8_t attribute) {
        AnsiScreen& screen = art_.cells;
        const std::size_t row = written_ / screen.width();
        const std::size_t column = written_ % screen.width();
        const char byte = static_cast<char>(character);
        screen.put(row, column, std::string_view(&byte, 1), lookOf(attribute));
        ++written_;
    }

private:
    AnsiScreen::LookId lookOf(std::uint8_t attribute) {
        std::optional<AnsiScreen::LookId>& known = looks_[attribute];
        if (!known) {
            unsigned foreground = attribute & 0x0FU;
            unsigned background = attribute >> 4;
            AnsiLook look;
            // Without iCE colours the top bit blinks the cell; with them it brightens the
            // background. In 512-glyph mode the foreground's bright bit picks the font instead.
            if (!iceColors_) {
                look.blink = (background & 0x08U) != 0;
                background &= 0x07U;
            }
            if (twoFonts_) {
                look.secondFont = (foreground & 0x08U) != 0;
                foreground &= 0x07U;
            }
            look.foreground =
                AnsiColor::palette(ansiIndexOfPcColour(static_cast<std::uint8_t>(foreground)));
            look.background =
                AnsiColor::palette(ansiIndexOfPcColour(static_cast<std::uint8_t>(background)));
            known = art_.cells.lookId(look);
        }
        return *known;
    }

    ArtScreen& art_;
    std::size_t cells_;
    bool iceColors_;
    bool twoFonts_;
    std::size_t written_ = 0;
    std::array<std::optional<AnsiScreen::LookId>, 256> looks_{};
};

// Uncompressed cells: a character and an attribute each, to the picture's end or the data's.
void readPlainCells(std::string_view data, CellWriter& writer) {
    for (std::size_t at = 0; at + 1 < data.size() && !writer.full(); at += 2) {
        writer.write(byteAt(data, at), byteAt(data, at + 1));
    }
}

// Compressed cells: runs that may cross rows; a run cut short keeps the cells it has.
void readCompressedCells(std::string_view data, CellWriter& writer) {
    std::size_t at = 0;
    while (at < data.size() && !writer.full()) {
        const std::uint8_t head = byteAt(data, at++);
        const auto kind = static_cast<RunKind>(head >> kRunKindShift);
        const std::size_t count = (head & kRunLengthMask) + 1U;
        const std::size_t shared = kind == SameBoth ? 2 : kind == Plain ? 0 : 1;
        if (data.size() - at < shared) {
            return;
        }
        const std::uint8_t first = shared > 0 ? byteAt(data, at) : 0;
        const std::uint8_t second = shared > 1 ? byteAt(data, at + 1) : 0;
        at += shared;
        for (std::size_t i = 0; i < count && !writer.full(); ++i) {
            switch (kind) {
            case Plain:
                if (data.size() - at < 2) {
                    return;
                }
                writer.write(byteAt(data, at), byteAt(data, at + 1));
                at += 2;
                break;
            case SameCharacter:
                if (at >= data.size()) {
                    return;
                }
                writer.write(first, byteAt(data, at++));
                break;
            case SameAttribute:
                if (at >= data.size()) {
                    return;
                }
                writer.write(byteAt(data, at++), first);
                break;
            case SameBoth:
                writer.write(first, second);
                break;
            }
        }
    }
}

} // namespace

ArtScreen readXBin(std::string_view bytes, std::size_t mostRows) {
    if (!bytes.starts_with(kSignature.substr(0, std::min(bytes.size(), kSignature.size())))) {
        throw ArtFormatError("the file does not start as an XBin picture does (\"XBIN\" and 0x1A)");
    }
    if (bytes.size() < kHeaderBytes) {
        throw ArtFormatError("the XBin header is cut short");
    }
    const std::size_t width = wordAt(bytes, 5);
    const std::size_t height = wordAt(bytes, 7);
    const int fontHeight = byteAt(bytes, 9);
    const std::uint8_t flags = byteAt(bytes, 10);
    if (width == 0 || height == 0) {
        throw ArtFormatError("the XBin picture is " + std::to_string(width) + " x " +
                             std::to_string(height) + " cells: there is nothing to show");
    }
    const bool hasFont = (flags & kHasFont) != 0;
    if (hasFont && (fontHeight < 1 || fontHeight > kMostFontHeight)) {
        throw ArtFormatError("the XBin font is " + std::to_string(fontHeight) +
                             " pixels tall, not 1 to 32");
    }
    // The second font is the second half of the file's own: without one, there is none.
    const bool twoFonts = hasFont && (flags & kFiveHundredTwelve) != 0;
    const bool iceColors = (flags & kNoBlink) != 0;

    const std::size_t rows =
        std::max<std::size_t>(1, std::min({height, mostRows, kMostAnsiCells / width}));
    ArtScreen art{.cells = AnsiScreen(width, rows), .font = {}, .embeddedFont = {}, .sauce = {}};
    art.iceColors = iceColors;

    std::size_t at = kHeaderBytes;
    if ((flags & kHasPalette) != 0) {
        if (bytes.size() - at < kPaletteBytes) {
            throw ArtFormatError("the XBin palette is cut short");
        }
        for (std::size_t entry = 0; entry < art.palette.size(); ++entry) {
            const std::size_t rgb = at + entry * 3;
            art.palette[ansiIndexOfPcColour(static_cast<std::uint8_t>(entry))] =
                dacLevel(byteAt(bytes, rgb)) << 16 | dacLevel(byteAt(bytes, rgb + 1)) << 8 |
                dacLevel(byteAt(bytes, rgb + 2));
        }
        at += kPaletteBytes;
    }
    if (hasFont) {
        const std::size_t fontBytes =
            (twoFonts ? 512U : 256U) * static_cast<std::size_t>(fontHeight);
        if (bytes.size() - at < fontBytes) {
            throw ArtFormatError("the XBin font is cut short");
        }
        art.embeddedFont.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + fontBytes));
        art.font.cell = {8, fontHeight};
        at += fontBytes;
    }

    // One row past those kept, so that the screen knows the picture went on below them.
    const std::size_t keptRows = std::min(height, rows + 1);
    CellWriter writer(art, width * keptRows, iceColors, twoFonts);
    const std::string_view data = bytes.substr(at);
    if ((flags & kCompressed) != 0) {
        readCompressedCells(data, writer);
    } else {
        readPlainCells(data, writer);
    }
    art.cells.settle();
    return art;
}

} // namespace vellumo
