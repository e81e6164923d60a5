#pragma once

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/AnsiInterpreter.h"
#include "core/ansi/AnsiScreen.h"
#include "core/ansi/ArtScreen.h"
#include "core/document/SauceRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vellumo {

// The bytes a TundraDraw file begins with.
inline constexpr std::string_view kTundraHeader{"\x18TUNDRA24", 9};
inline constexpr std::size_t kTundraWidth = 80;

// Turns the bytes of a TundraDraw file into a screen of 80 columns. After the header comes a
// stream in which byte 1 moves to a place (row, then column, each four bytes big-endian, from
// 0), 2 sets the foreground and 4 the background to a 24-bit colour and 6 both (each then
// draws the character that follows the command byte, before its colours of four bytes
// 0x00RRGGBB), and every other byte is a character drawn in the current colours; the last
// column goes on at the start of the next row, while a place past the last column loses what
// is drawn there until the next place. Until a colour is given the characters are light grey
// on black.
//
// The bytes may be given in pieces, split anywhere. A file that does not begin with the
// header draws nothing; a command cut off at the end does nothing.
class TundraInterpreter {
public:
    // Rows stop at mostCells / 80 (at least one).
    explicit TundraInterpreter(std::size_t mostCells = kMostAnsiCells);

    void feed(std::string_view bytes);

    // False once a byte has differed from the header, or while it has not all come.
    bool hasHeader() const { return headerBytes_ == kTundraHeader.size(); }

    AnsiScreen takeScreen() {
        screen_.settle();
        return std::move(screen_);
    }

private:
    // The longest command: 6, a character and two colours.
    static constexpr std::size_t kLongestCommand = 10;

    void readHeader(char byte);
    void readCommand(char byte);
    void runCommand();
    void writeCharacters(std::string_view characters);
    void moveTo(std::uint64_t row, std::uint64_t column);

    AnsiScreen screen_;
    AnsiLook look_;
    AnsiScreen::LookId lookId_;
    std::size_t headerBytes_ = 0;
    bool headerFailed_ = false;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    // The command being read.
    std::array<char, kLongestCommand> command_{};
    std::size_t commandLength_ = 0;
};

// TundraDraw art as a screen: `text` is what the file holds before its SAUCE trailer, `sauce`
// the trailer's record. nullopt when the text does not begin with the header: then it is no
// TundraDraw file, and may be shown as text.
std::optional<ArtScreen> readTundraArt(std::string_view text,
                                       const std::optional<SauceRecord>& sauce,
                                       const AnsiReadLimits& limits = {});

} // namespace vellumo
