#include "core/ansi/AnsiPen.h"

#include <utility>

namespace vellumo {

namespace {

AnsiColor brightened(AnsiColor color) {
    if (color.isPalette() && color.paletteIndex() < 8) {
        return AnsiColor::palette(static_cast<std::uint8_t>(color.paletteIndex() + 8));
    }
    return color;
}

// Reads the color of an extended SGR (38 or 48) starting at parameters[at], the 5 or 2 after
// the 38/48. Returns how many parameters it took, or 0 when they make no color.
std::size_t readExtendedColor(std::span<const std::uint32_t> parameters, std::size_t at,
                              AnsiColor& color) {
    if (at >= parameters.size()) {
        return 0;
    }
    if (parameters[at] == 5 && at + 1 < parameters.size() && parameters[at + 1] <= 255) {
        color = AnsiColor::palette(static_cast<std::uint8_t>(parameters[at + 1]));
        return 2;
    }
    if (parameters[at] == 2 && at + 3 < parameters.size() && parameters[at + 1] <= 255 &&
        parameters[at + 2] <= 255 && parameters[at + 3] <= 255) {
        color = AnsiColor::rgb(static_cast<std::uint8_t>(parameters[at + 1]),
                               static_cast<std::uint8_t>(parameters[at + 2]),
                               static_cast<std::uint8_t>(parameters[at + 3]));
        return 4;
    }
    return 0;
}

} // namespace

void AnsiPen::setIceColors(bool on) {
    ice_ = on;
    resolve();
}

void AnsiPen::reset() {
    foreground_ = kDefaultAnsiForeground;
    background_ = kDefaultAnsiBackground;
    bold_ = false;
    blink_ = false;
    inverse_ = false;
    conceal_ = false;
}

void AnsiPen::applySgr(std::span<const std::uint32_t> parameters) {
    if (parameters.empty()) {
        reset();
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::uint32_t code = parameters[i];
        if (code >= 30 && code <= 37) {
            foreground_ = AnsiColor::palette(static_cast<std::uint8_t>(code - 30));
        } else if (code >= 40 && code <= 47) {
            background_ = AnsiColor::palette(static_cast<std::uint8_t>(code - 40));
        } else if (code >= 90 && code <= 97) {
            foreground_ = AnsiColor::palette(static_cast<std::uint8_t>(code - 90 + 8));
        } else if (code >= 100 && code <= 107) {
            background_ = AnsiColor::palette(static_cast<std::uint8_t>(code - 100 + 8));
        } else if (code == 38 || code == 48) {
            AnsiColor color;
            const std::size_t taken = readExtendedColor(parameters, i + 1, color);
            if (taken == 0) {
                break;
            }
            (code == 38 ? foreground_ : background_) = color;
            i += taken;
        } else {
            switch (code) {
            case 0:
                reset();
                break;
            case 1:
                bold_ = true;
                break;
            case 5:
                blink_ = true;
                break;
            case 7:
                inverse_ = true;
                break;
            case 8:
                conceal_ = true;
                break;
            case 22:
                bold_ = false;
                break;
            case 25:
                blink_ = false;
                break;
            case 27:
                inverse_ = false;
                break;
            case 28:
                conceal_ = false;
                break;
            case 39:
                foreground_ = kDefaultAnsiForeground;
                break;
            case 49:
                background_ = kDefaultAnsiBackground;
                break;
            default:
                break;
            }
        }
    }
    resolve();
}

void AnsiPen::setRgb(bool foreground, AnsiColor color) {
    (foreground ? foreground_ : background_) = color;
    resolve();
}

void AnsiPen::resolve() {
    AnsiColor foreground = foreground_;
    AnsiColor background = background_;
    if (inverse_) {
        std::swap(foreground, background);
    }
    if (bold_) {
        foreground = brightened(foreground);
    }
    if (blink_ && ice_) {
        background = brightened(background);
    }
    if (conceal_) {
        foreground = background;
    }
    look_ = {foreground, background, blink_ && !ice_};
}

} // namespace vellumo
