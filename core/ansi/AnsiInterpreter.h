#pragma once

#include "core/ansi/AnsiPen.h"
#include "core/ansi/AnsiScreen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace vellumo {

inline constexpr std::size_t kDefaultAnsiWidth = 80;
inline constexpr std::size_t kWidestAnsi = 1000;
// The most cells a screen holds (five bytes each): 100 000 rows of 80 columns. Art far longer
// than any drawn by hand is cut there rather than exhaust memory.
inline constexpr std::size_t kMostAnsiCells = 8'000'000;

// The width art is drawn at: a width from the art's SAUCE record when it is 1 to 1000,
// otherwise (0 for none) 80 columns.
constexpr std::size_t ansiWidth(std::uint64_t sauceWidth) {
    return sauceWidth >= 1 && sauceWidth <= kWidestAnsi ? static_cast<std::size_t>(sauceWidth)
                                                        : kDefaultAnsiWidth;
}

struct AnsiOptions {
    // Columns; a width outside 1-1000 is taken as 80 (see ansiWidth).
    std::size_t width = kDefaultAnsiWidth;
    // Blink means a bright background (SAUCE flag bit 0); CSI ?33h and ?33l switch it too.
    bool iceColors = false;
    // Rows stop at mostCells / width (at least one).
    std::size_t mostCells = kMostAnsiCells;
    // PCBoard's colour and screen codes in the text: @X followed by two hexadecimal digits (the
    // background's, then the foreground's, as a PC text attribute) sets the colours, @CLS@
    // clears the screen and homes the cursor, @POS:n@ moves to column n (from 1). Any other @
    // is a character, and so is a code broken off or left unfinished at the end.
    bool pcboardCodes = false;
    // The AVT/0 codes of Avatar: ^L clears the screen, homes the cursor and sets cyan on black;
    // ^Y c n repeats the character c n times; ^V ^A a sets the PC text attribute a, ^V ^B
    // blink, ^V ^C ^D ^E ^F move up, down, left and right, ^V ^G erases to the end of the row,
    // ^V ^H r c moves to row r, column c (from 1). Other ^V codes do nothing, and a code left
    // unfinished at the end is dropped.
    bool avatarCodes = false;
};

// Turns the text of ANSI art into a screen of cells. The text is everything before the SAUCE
// record; a byte 0x1A (the DOS end of file) ends it too, and what follows is not looked at.
//
// CR returns to column 0, LF goes to column 0 of the next row, TAB to the next multiple of 8
// (at most the last column); writing the last column of a row goes on at the start of the next,
// as the DOS console did. Other bytes, control bytes too, are characters (0x80-0x9F as well:
// in DOS art they are letters, never 8-bit controls). ECMA-48 control sequences set colors
// (SGR and the 24-bit "t"), move the cursor (A B C D G H f d), erase (J, K), repeat the
// character just drawn (b), save and restore the cursor (s u), and switch iCE colors (?33h,
// ?33l); any other sequence is read to its end and does nothing. A sequence broken off by a
// byte that cannot be part of it does nothing either, and that byte is read as if the sequence
// had not begun.
//
// ESC[2J clears the screen and homes the cursor, as ANSI.SYS did: the art is what is drawn
// after it, and rows that come in afterwards are blank in the background it was given.
//
// Control strings (ESC P, ESC ], ESC X, ESC ^ and ESC _, ended by ESC \, an operating system
// command by BEL too) are skipped whole: titles, palettes and pictures for terminals are not
// part of the art. Another escape ends a string as well and begins its own sequence; a string
// that is never ended hides the rest of the text, as it does on a terminal.
//
// Options add the codes of PCBoard and Avatar, which bulletin boards sent beside ANSI's.
//
// The text may be given in pieces, split anywhere.
class AnsiInterpreter {
public:
    explicit AnsiInterpreter(const AnsiOptions& options = {});
    // Draws on a screen held elsewhere, which must be blank and outlive the interpreter; its
    // width and rows stand for the options' width and cells. Whoever holds it may read it
    // between feeds, once settled.
    AnsiInterpreter(AnsiScreen& screen, const AnsiOptions& options);
    AnsiInterpreter(const AnsiInterpreter&) = delete;
    AnsiInterpreter& operator=(const AnsiInterpreter&) = delete;

    void feed(std::string_view text);

    // True once 0x1A was read: further text is ignored.
    bool ended() const { return state_ == State::Ended; }

    // The screen so far, settled to be read.
    const AnsiScreen& screen() {
        screen_.settle();
        return screen_;
    }
    // The screen once the text is over: a PCBoard code left unfinished is written as the
    // characters it is.
    AnsiScreen takeScreen() {
        finishCode();
        screen_.settle();
        return std::move(screen_);
    }

private:
    enum class State : std::uint8_t {
        Text,
        Escape,
        Sequence,
        ControlString,
        // An escape inside a control string, which ends it.
        ControlStringEscape,
        // A PCBoard or Avatar code, its bytes so far in code_.
        Code,
        Ended
    };

    static constexpr std::size_t kMostParameters = 32;
    static constexpr std::uint32_t kLargestParameter = 99'999;
    // The longest PCBoard or Avatar code: "@POS:999@".
    static constexpr std::size_t kLongestCode = 9;

    // A byte of text: a character or one of the bytes that move the cursor or begin or end
    // something.
    void writeText(char byte);
    void writeCharacters(std::string_view characters);
    bool isCharacter(char byte) const { return !breaksText_[static_cast<unsigned char>(byte)]; }
    // One more byte of a PCBoard or Avatar code.
    void readCode(char byte);
    void runPcboardCode();
    void runAvatarCode();
    // A PCBoard code cut off by the end of the text is text.
    void finishCode();
    // Sets the colours as a PC text attribute: background in the high nibble, its top bit
    // blink; foreground in the low nibble, its top bit bright.
    void setAttribute(std::uint8_t attribute);
    // The byte after an escape.
    void readEscape(char byte);
    void beginSequence();
    // Skips control string bytes from text[i] on; returns the index of the last byte read.
    std::size_t skipControlString(std::string_view text, std::size_t i);
    // Reads one byte of a control sequence; false when the byte broke the sequence off.
    bool readSequence(char byte);
    void runSequence(char final);
    void repeat(char character, std::size_t times);
    void moveTo(std::size_t row, std::size_t column);
    // The look of cells an erase blanks, as the screen numbers it.
    AnsiScreen::LookId blankLook();
    // The first parameter, with 0 or none meaning 1.
    std::uint32_t count() const;
    std::uint32_t parameter(std::size_t index) const {
        return index < parameterCount_ ? parameters_[index] : 0;
    }

    // The bytes that are not characters: the ones the text acts on and those that begin a code.
    std::array<bool, 256> breaksText_{};
    bool pcboardCodes_;
    bool avatarCodes_;

    // The screen drawn on: the interpreter's own unless it was given one.
    std::unique_ptr<AnsiScreen> ownScreen_;
    AnsiScreen& screen_;
    AnsiPen pen_;
    // The pen's look as the screen numbers it.
    AnsiScreen::LookId look_;
    State state_ = State::Text;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    std::size_t savedRow_ = 0;
    std::size_t savedColumn_ = 0;
    // The character just drawn, which REP repeats; none once anything else comes between.
    std::optional<char> lastCharacter_;
    // Whether BEL ends the control string being skipped (it does an operating system command).
    bool bellEndsString_ = false;

    // The control sequence being read.
    std::array<std::uint32_t, kMostParameters> parameters_{};
    std::size_t parameterCount_ = 0;
    char privateMarker_ = 0;
    bool hasIntermediates_ = false;
    bool malformed_ = false;

    // The PCBoard or Avatar code being read.
    std::array<char, kLongestCode> code_{};
    std::size_t codeLength_ = 0;
};

// The screen of a whole text.
AnsiScreen interpretAnsi(std::string_view text, const AnsiOptions& options = {});

} // namespace vellumo
