#include "core/ansi/AnsiInterpreter.h"

#include "core/charsets/TabStops.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>

namespace vellumo {

namespace {

constexpr char kEscape = '\x1B';
constexpr char kEndOfFile = '\x1A';
constexpr char kBell = '\x07';
constexpr char kPcboardCode = '@';
constexpr char kAvatarClear = '\x0C';
constexpr char kAvatarCommand = '\x16';
constexpr char kAvatarRepeat = '\x19';

// Every byte but the five that the text acts on is a character, control bytes too; the options
// take the bytes that begin their codes as well.
std::array<bool, 256> textBreaks(const AnsiOptions& options) {
    std::array<bool, 256> breaks{};
    for (const char byte : {'\r', '\n', '\t', kEscape, kEndOfFile}) {
        breaks[static_cast<unsigned char>(byte)] = true;
    }
    if (options.pcboardCodes) {
        breaks[static_cast<unsigned char>(kPcboardCode)] = true;
    }
    if (options.avatarCodes) {
        for (const char byte : {kAvatarClear, kAvatarCommand, kAvatarRepeat}) {
            breaks[static_cast<unsigned char>(byte)] = true;
        }
    }
    return breaks;
}

bool isHexDigit(char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') ||
           (byte >= 'a' && byte <= 'f');
}

std::uint8_t hexValue(char byte) {
    if (byte >= '0' && byte <= '9') {
        return static_cast<std::uint8_t>(byte - '0');
    }
    return static_cast<std::uint8_t>((byte | 0x20) - 'a' + 10);
}

// How far the bytes of a PCBoard code have got.
enum class CodeProgress : std::uint8_t { Partial, Complete, Broken };

CodeProgress pcboardProgress(std::string_view code) {
    constexpr std::string_view kClear = "@CLS@";
    constexpr std::string_view kPosition = "@POS:";
    constexpr std::size_t kMostColumnDigits = 3;
    if (code.size() >= 2 && code[1] == 'X') {
        if (code.size() > 2 && !isHexDigit(code.back())) {
            return CodeProgress::Broken;
        }
        return code.size() == 4 ? CodeProgress::Complete : CodeProgress::Partial;
    }
    if (kClear.starts_with(code)) {
        return code.size() == kClear.size() ? CodeProgress::Complete : CodeProgress::Partial;
    }
    if (kPosition.starts_with(code)) {
        return CodeProgress::Partial;
    }
    if (!code.starts_with(kPosition)) {
        return CodeProgress::Broken;
    }
    const std::string_view digits = code.substr(kPosition.size());
    if (digits.back() == '@' && digits.size() > 1) {
        return CodeProgress::Complete;
    }
    const bool isDigit = digits.back() >= '0' && digits.back() <= '9';
    return isDigit && digits.size() <= kMostColumnDigits ? CodeProgress::Partial
                                                         : CodeProgress::Broken;
}

// How many bytes an Avatar code takes, once its first two are known.
std::size_t avatarCodeLength(std::string_view code) {
    if (code[0] == kAvatarClear) {
        return 1;
    }
    if (code[0] == kAvatarRepeat) {
        return 3;
    }
    if (code.size() < 2) {
        return 2;
    }
    switch (code[1]) {
    case '\x01':
        return 3;
    case '\x08':
        return 4;
    default:
        return 2;
    }
}

std::size_t rowsFor(const AnsiOptions& options) {
    return std::max<std::size_t>(options.mostCells / ansiWidth(options.width), 1);
}

} // namespace

AnsiInterpreter::AnsiInterpreter(const AnsiOptions& options)
    : breaksText_(textBreaks(options)), pcboardCodes_(options.pcboardCodes),
      avatarCodes_(options.avatarCodes),
      ownScreen_(std::make_unique<AnsiScreen>(ansiWidth(options.width), rowsFor(options))),
      screen_(*ownScreen_), pen_(options.iceColors), look_(screen_.lookId(pen_.look())) {}

AnsiInterpreter::AnsiInterpreter(AnsiScreen& screen, const AnsiOptions& options)
    : breaksText_(textBreaks(options)), pcboardCodes_(options.pcboardCodes),
      avatarCodes_(options.avatarCodes), screen_(screen), pen_(options.iceColors),
      look_(screen_.lookId(pen_.look())) {}

AnsiScreen::LookId AnsiInterpreter::blankLook() {
    return screen_.lookId(pen_.blankLook());
}

void AnsiInterpreter::feed(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        switch (state_) {
        case State::Text: {
            // Most of a text is characters: they go in as runs.
            std::size_t end = i;
            while (end < text.size() && isCharacter(text[end])) {
                ++end;
            }
            if (end > i) {
                writeCharacters(text.substr(i, end - i));
                i = end - 1;
            } else {
                writeText(byte);
            }
            break;
        }
        case State::Escape:
            readEscape(byte);
            break;
        case State::Sequence:
            if (!readSequence(byte)) {
                state_ = State::Text;
                lastCharacter_.reset();
                writeText(byte);
            }
            break;
        case State::ControlString:
            i = skipControlString(text, i);
            break;
        case State::ControlStringEscape:
            if (byte == '\\') {
                state_ = State::Text;
            } else {
                readEscape(byte);
            }
            break;
        case State::Code:
            readCode(byte);
            break;
        case State::Ended:
            return;
        }
    }
}

void AnsiInterpreter::readCode(char byte) {
    code_[codeLength_++] = byte;
    const std::string_view code(code_.data(), codeLength_);
    if (code[0] != kPcboardCode) {
        if (codeLength_ == avatarCodeLength(code)) {
            state_ = State::Text;
            runAvatarCode();
        }
        return;
    }
    switch (pcboardProgress(code)) {
    case CodeProgress::Partial:
        return;
    case CodeProgress::Complete:
        state_ = State::Text;
        runPcboardCode();
        return;
    case CodeProgress::Broken: {
        // Not a code after all: the @ is a character, and what came after it is read again, as
        // it may begin a code or a sequence itself.
        state_ = State::Text;
        const std::string rest(code.substr(1));
        writeCharacters(code.substr(0, 1));
        feed(rest);
        return;
    }
    }
}

void AnsiInterpreter::finishCode() {
    while (state_ == State::Code && code_[0] == kPcboardCode) {
        state_ = State::Text;
        const std::string rest(code_.data() + 1, codeLength_ - 1);
        writeCharacters("@");
        feed(rest);
    }
    if (state_ == State::Code) {
        state_ = State::Text;
    }
}

void AnsiInterpreter::runPcboardCode() {
    lastCharacter_.reset();
    const std::string_view code(code_.data(), codeLength_);
    if (code[1] == 'X') {
        setAttribute(static_cast<std::uint8_t>(hexValue(code[2]) << 4 | hexValue(code[3])));
    } else if (code[1] == 'C') {
        screen_.clear(blankLook());
        moveTo(0, 0);
    } else {
        std::size_t column = 0;
        for (const char digit : code.substr(5, code.size() - 6)) {
            column = column * 10 + static_cast<std::size_t>(digit - '0');
        }
        moveTo(row_, std::max<std::size_t>(column, 1) - 1);
    }
}

void AnsiInterpreter::runAvatarCode() {
    lastCharacter_.reset();
    constexpr std::uint8_t kCyanOnBlack = 0x03;
    const auto parameter = [this](std::size_t index) {
        return std::size_t{static_cast<unsigned char>(code_[index])};
    };
    if (code_[0] == kAvatarClear) {
        setAttribute(kCyanOnBlack);
        screen_.clear(blankLook());
        moveTo(0, 0);
        return;
    }
    if (code_[0] == kAvatarRepeat) {
        repeat(code_[1], parameter(2));
        return;
    }
    switch (code_[1]) {
    case '\x01':
        setAttribute(static_cast<std::uint8_t>(parameter(2)));
        break;
    case '\x02': {
        constexpr std::array<std::uint32_t, 1> kBlink = {5};
        pen_.applySgr(kBlink);
        look_ = screen_.lookId(pen_.look());
        break;
    }
    case '\x03':
        moveTo(row_ - std::min<std::size_t>(row_, 1), column_);
        break;
    case '\x04':
        moveTo(row_ + 1, column_);
        break;
    case '\x05':
        moveTo(row_, column_ - std::min<std::size_t>(column_, 1));
        break;
    case '\x06':
        moveTo(row_, column_ + 1);
        break;
    case '\x07':
        screen_.blank(row_, column_, screen_.width(), blankLook());
        break;
    case '\x08':
        moveTo(std::max<std::size_t>(parameter(2), 1) - 1,
               std::max<std::size_t>(parameter(3), 1) - 1);
        break;
    default:
        break;
    }
}

void AnsiInterpreter::setAttribute(std::uint8_t attribute) {
    // The PC's colour numbers in the order of SGR's.
    constexpr std::array<std::uint32_t, 8> kSgrColor = {0, 4, 2, 6, 1, 5, 3, 7};
    std::array<std::uint32_t, 5> sgr = {0, 30 + kSgrColor[attribute & 0x07],
                                        40 + kSgrColor[(attribute >> 4) & 0x07]};
    std::size_t count = 3;
    if ((attribute & 0x08) != 0) {
        sgr[count++] = 1;
    }
    if ((attribute & 0x80) != 0) {
        sgr[count++] = 5;
    }
    pen_.applySgr(std::span<const std::uint32_t>(sgr.data(), count));
    look_ = screen_.lookId(pen_.look());
}

void AnsiInterpreter::readEscape(char byte) {
    if (byte == '[') {
        beginSequence();
        return;
    }
    lastCharacter_.reset();
    switch (byte) {
    case kEscape:
        // A doubled escape: the second one may still begin a sequence.
        state_ = State::Escape;
        return;
    case 'P': // device control string
    case 'X': // start of string
    case '^': // privacy message
    case '_': // application program command
    case ']': // operating system command
        state_ = State::ControlString;
        bellEndsString_ = byte == ']';
        return;
    default:
        state_ = State::Text;
        if (static_cast<unsigned char>(byte) < 0x40 || static_cast<unsigned char>(byte) > 0x7E) {
            writeText(byte);
        }
        // Otherwise a two-byte escape, which art has no use for.
        return;
    }
}

std::size_t AnsiInterpreter::skipControlString(std::string_view text, std::size_t i) {
    for (; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == kEscape) {
            state_ = State::ControlStringEscape;
            return i;
        }
        if (byte == kEndOfFile) {
            state_ = State::Ended;
            return i;
        }
        if (byte == kBell && bellEndsString_) {
            state_ = State::Text;
            return i;
        }
    }
    return text.size() - 1;
}

void AnsiInterpreter::writeText(char byte) {
    if ((pcboardCodes_ && byte == kPcboardCode) ||
        (avatarCodes_ &&
         (byte == kAvatarClear || byte == kAvatarCommand || byte == kAvatarRepeat))) {
        code_[0] = byte;
        codeLength_ = 1;
        if (byte == kAvatarClear) {
            runAvatarCode();
        } else {
            lastCharacter_.reset();
            state_ = State::Code;
        }
        return;
    }
    switch (byte) {
    case '\r':
        lastCharacter_.reset();
        column_ = 0;
        return;
    case '\n':
        lastCharacter_.reset();
        moveTo(row_ + 1, 0);
        return;
    case '\t':
        lastCharacter_.reset();
        column_ = std::min<std::size_t>(tabStopAfter(column_), screen_.width() - 1);
        return;
    case kEscape:
        state_ = State::Escape;
        return;
    case kEndOfFile:
        state_ = State::Ended;
        return;
    default:
        writeCharacters(std::string_view(&byte, 1));
        return;
    }
}

void AnsiInterpreter::writeCharacters(std::string_view characters) {
    lastCharacter_ = characters.back();
    while (!characters.empty()) {
        const std::size_t inRow = std::min(characters.size(), screen_.width() - column_);
        screen_.put(row_, column_, characters.substr(0, inRow), look_);
        characters.remove_prefix(inRow);
        column_ += inRow;
        if (column_ == screen_.width()) {
            moveTo(row_ + 1, 0);
        }
    }
}

void AnsiInterpreter::moveTo(std::size_t row, std::size_t column) {
    // One row past the last that may hold cells, where writing is dropped and marks the cut.
    row_ = std::min(row, screen_.mostRows());
    column_ = std::min(column, screen_.width() - 1);
}

void AnsiInterpreter::beginSequence() {
    state_ = State::Sequence;
    parameters_[0] = 0;
    parameterCount_ = 0;
    privateMarker_ = 0;
    hasIntermediates_ = false;
    malformed_ = false;
}

bool AnsiInterpreter::readSequence(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 0x40 && code <= 0x7E) {
        state_ = State::Text;
        if (!malformed_ && !hasIntermediates_) {
            runSequence(byte);
        } else {
            lastCharacter_.reset();
        }
        return true;
    }
    if (code >= 0x20 && code <= 0x2F) {
        hasIntermediates_ = true;
        return true;
    }
    if (code < 0x30 || code > 0x3F) {
        return false;
    }
    if (hasIntermediates_) {
        malformed_ = true; // parameters after intermediates
        return true;
    }
    if (parameterCount_ == 0) {
        parameterCount_ = 1;
        parameters_[0] = 0;
        if (code >= 0x3C) {
            privateMarker_ = byte;
            return true;
        }
    }
    if (byte >= '0' && byte <= '9') {
        std::uint32_t& value = parameters_[parameterCount_ - 1];
        value = std::min(value * 10 + static_cast<std::uint32_t>(byte - '0'), kLargestParameter);
    } else if (byte == ';') {
        if (parameterCount_ < kMostParameters) {
            parameters_[parameterCount_++] = 0;
        } else {
            malformed_ = true; // more parameters than any sequence here takes
        }
    } else {
        malformed_ = true; // sub-parameters (':') or a marker in the middle
    }
    return true;
}

std::uint32_t AnsiInterpreter::count() const {
    return std::max<std::uint32_t>(parameter(0), 1);
}

void AnsiInterpreter::runSequence(char final) {
    // Only the character right before REP is repeated, so any other sequence forgets it.
    const std::optional<char> lastCharacter = std::exchange(lastCharacter_, std::nullopt);
    if (privateMarker_ != 0) {
        if (privateMarker_ == '?' && (final == 'h' || final == 'l')) {
            for (std::size_t i = 0; i < parameterCount_; ++i) {
                if (parameters_[i] == 33) {
                    pen_.setIceColors(final == 'h');
                    look_ = screen_.lookId(pen_.look());
                }
            }
        }
        return;
    }
    switch (final) {
    case 'm':
        pen_.applySgr(std::span<const std::uint32_t>(parameters_.data(), parameterCount_));
        look_ = screen_.lookId(pen_.look());
        break;
    case 't':
        if (parameterCount_ == 4 && parameters_[0] <= 1 && parameters_[1] <= 255 &&
            parameters_[2] <= 255 && parameters_[3] <= 255) {
            pen_.setRgb(parameters_[0] == 1,
                        AnsiColor::rgb(static_cast<std::uint8_t>(parameters_[1]),
                                       static_cast<std::uint8_t>(parameters_[2]),
                                       static_cast<std::uint8_t>(parameters_[3])));
            look_ = screen_.lookId(pen_.look());
        }
        break;
    case 'A':
        moveTo(row_ - std::min<std::size_t>(row_, count()), column_);
        break;
    case 'B':
        moveTo(row_ + count(), column_);
        break;
    case 'C':
        moveTo(row_, column_ + count());
        break;
    case 'D':
        moveTo(row_, column_ - std::min<std::size_t>(column_, count()));
        break;
    case 'G':
        moveTo(row_, count() - 1);
        break;
    case 'd':
        moveTo(count() - 1, column_);
        break;
    case 'H':
    case 'f':
        moveTo(count() - 1, std::max<std::uint32_t>(parameter(1), 1) - 1);
        break;
    case 'J':
        if (parameter(0) == 0) {
            screen_.blank(row_, column_, screen_.width(), blankLook());
            screen_.blankRows(row_ + 1, screen_.height(), blankLook());
        } else if (parameter(0) == 1) {
            screen_.blankRows(0, row_, blankLook());
            screen_.blank(row_, 0, column_ + 1, blankLook());
        } else if (parameter(0) == 2) {
            screen_.clear(blankLook());
            moveTo(0, 0);
        }
        break;
    case 'K':
        if (parameter(0) == 0) {
            screen_.blank(row_, column_, screen_.width(), blankLook());
        } else if (parameter(0) == 1) {
            screen_.blank(row_, 0, column_ + 1, blankLook());
        } else if (parameter(0) == 2) {
            screen_.blank(row_, 0, screen_.width(), blankLook());
        }
        break;
    case 'b':
        if (lastCharacter) {
            repeat(*lastCharacter, count());
        }
        break;
    case 's':
        savedRow_ = row_;
        savedColumn_ = column_;
        break;
    case 'u':
        moveTo(savedRow_, savedColumn_);
        break;
    default:
        break;
    }
}

void AnsiInterpreter::repeat(char character, std::size_t times) {
    const std::string row(std::min(times, screen_.width()), character);
    while (times > 0) {
        const std::size_t inRow = std::min(times, screen_.width() - column_);
        const bool belowTheLimit = row_ >= screen_.mostRows();
        writeCharacters(std::string_view(row).substr(0, inRow));
        // Below the limit every character is dropped: the first has marked the screen cut.
        if (belowTheLimit) {
            break;
        }
        times -= inRow;
    }
}

AnsiScreen interpretAnsi(std::string_view text, const AnsiOptions& options) {
    AnsiInterpreter interpreter(options);
    interpreter.feed(text);
    return interpreter.takeScreen();
}

} // namespace vellumo
