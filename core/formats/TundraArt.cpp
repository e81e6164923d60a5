/*
 * Interprets TundraDraw files. feed() first matches the header byte by byte. It then splits the
 * stream into runs of characters, written straight to the screen, and command bytes, which are
 * gathered in command_ until the command's full length has come and is then run. The header count
 * and a partial command are kept in members, so pieces may be split anywhere. writeCharacters,
 * moveTo and runCommand share the cursor (row_, column_) and the current look.
 */
#include "core/formats/TundraArt.h"

#include <algorithm>
#include <utility>

namespace vellumo {

namespace {

constexpr char kPosition = '\x01';
constexpr char kForeground = '\x02';
constexpr char kBackground = '\x04';
constexpr char kBothColors = '\x06';

bool isCommand(char byte) {
    return byte == kPosition || byte == kForeground || byte == kBackground || byte == kBothColors;
}

// How many bytes a command takes, its own included.
std::size_t commandLength(char command) {
    // The position command is the command byte plus two four-byte numbers. A colour command is the
    // command byte, a character and one colour; the both-colours command carries two colours.
    switch (command) {
    case kPosition:
        return 9;
    case kBothColors:
        return 10;
    default:
        return 6;
    }
}

// The four bytes are read most significant first: 00 00 01 02 gives 258.
std::uint32_t bigEndian(const char* bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

AnsiColor rgbAt(const char* bytes) {
    const std::uint32_t value = bigEndian(bytes);
    // The narrowing casts drop the top byte of 0x00RRGGBB.
    return AnsiColor::rgb(static_cast<std::uint8_t>(value >> 16),
                          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
}

} // namespace

TundraInterpreter::TundraInterpreter(std::size_t mostCells)
    : screen_(kTundraWidth, std::max<std::size_t>(mostCells / kTundraWidth, 1)),
      lookId_(screen_.lookId(look_)) {}

void TundraInterpreter::feed(std::string_view bytes) {
    std::size_t i = 0;
    // Once a byte has failed to match, hasHeader() stays false, and this and every later call
    // return without drawing.
    while (i < bytes.size() && !hasHeader()) {
        if (headerFailed_) {
            return;
        }
        readHeader(bytes[i++]);
    }
    while (i < bytes.size()) {
        // A command begun earlier, in this piece or the last one, takes the next bytes until it is
        // complete.
        if (commandLength_ > 0) {
            readCommand(bytes[i++]);
            continue;
        }
        // Most of the stream is characters: they go in as runs.
        std::size_t end = i;
        while (end < bytes.size() && !isCommand(bytes[end])) {
            ++end;
        }
        writeCharacters(bytes.substr(i, end - i));
        if (end < bytes.size()) {
            // The command byte starts a new command in command_, and its remaining bytes come on
            // later passes.
            readCommand(bytes[end]);
            ++end;
        }
        i = end;
    }
}

void TundraInterpreter::readHeader(char byte) {
    if (byte == kTundraHeader[headerBytes_]) {
        ++headerBytes_;
    } else {
        headerFailed_ = true;
    }
}

void TundraInterpreter::readCommand(char byte) {
    command_[commandLength_++] = byte;
    // The first byte fixes the length, and no length passes kLongestCommand, so command_ cannot
    // overflow.
    if (commandLength_ == commandLength(command_[0])) {
        runCommand();
        commandLength_ = 0;
    }
}

void TundraInterpreter::runCommand() {
    const char* const data = command_.data();
    switch (command_[0]) {
    case kPosition:
        moveTo(bigEndian(data + 1), bigEndian(data + 5));
        return;
    case kForeground:
        // The colour starts at byte 2, because byte 1 is the character the command draws.
        look_.foreground = rgbAt(data + 2);
        break;
    case kBackground:
        look_.background = rgbAt(data + 2);
        break;
    default:
        look_.foreground = rgbAt(data + 2);
        look_.background = rgbAt(data + 6);
        break;
    }
    // The look is registered again before the command's own character is drawn, so that character
    // gets the new colours.
    lookId_ = screen_.lookId(look_);
    writeCharacters(std::string_view(data + 1, 1));
}

void TundraInterpreter::writeCharacters(std::string_view characters) {
    // A column_ of kTundraWidth is off the row, and characters are dropped there until the next
    // position command.
    while (!characters.empty() && column_ < kTundraWidth) {
        const std::size_t inRow = std::min(characters.size(), kTundraWidth - column_);
        // The test is made before the put: the put at row mostRows is still made, so the screen is
        // marked cut, but nothing further is written.
        const bool belowTheLimit = row_ >= screen_.mostRows();
        screen_.put(row_, column_, characters.substr(0, inRow), lookId_);
        // Below the limit every character is dropped: the first has marked the screen cut.
        if (belowTheLimit) {
            return;
        }
        characters.remove_prefix(inRow);
        column_ += inRow;
        if (column_ == kTundraWidth) {
            // Filling the last column wraps to the start of the next row, where moveTo clamps the
            // row.
            moveTo(row_ + std::uint64_t{1}, 0);
        }
    }
}

void TundraInterpreter::moveTo(std::uint64_t row, std::uint64_t column) {
    // One row past the last that may hold cells, where writing is dropped and marks the cut.
    row_ = static_cast<std::size_t>(std::min<std::uint64_t>(row, screen_.mostRows()));
    // A column past the last is off the row: what is drawn there is lost, up to the next place.
    column_ = static_cast<std::size_t>(std::min<std::uint64_t>(column, kTundraWidth));
}

std::optional<ArtScreen> readTundraArt(std::string_view text,
                                       const std::optional<SauceRecord>& sauce,
                                       const AnsiReadLimits& limits) {
    // Without the header the text is not TundraDraw, so the caller may show it as text.
    if (!text.starts_with(kTundraHeader)) {
        return std::nullopt;
    }
    // The cell cap comes from the row limit. mostRows 100 gives 8000 cells, and 0 gives one row of
    // 80. The comparison keeps the product below kMostAnsiCells.
    const std::size_t mostCells = limits.mostRows < kMostAnsiCells / kTundraWidth
                                      ? std::max<std::size_t>(limits.mostRows, 1) * kTundraWidth
                                      : kMostAnsiCells;
    TundraInterpreter interpreter(mostCells);
    // Only the first limits.mostTextBytes bytes are fed to the interpreter.
    interpreter.feed(text.substr(0, std::min<std::uint64_t>(text.size(), limits.mostTextBytes)));
    return artScreenOf(AnsiArt{interpreter.takeScreen(), sauce});
}

} // namespace vellumo
