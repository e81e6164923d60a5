#pragma once

#include "core/ansi/AnsiColor.h"
#include "core/ansi/AnsiLook.h"

#include <cstdint>
#include <span>

namespace vellumo {

// The graphic rendition that SGR sequences set, and the look of the cells written with it.
//
// Inverse exchanges the two colors first; then bold brightens the foreground and, under iCE
// colors, blink brightens the background, each only for the eight dark VGA colors. Conceal
// draws the character in its background color.
class AnsiPen {
public:
    explicit AnsiPen(bool iceColors = false) : ice_(iceColors) { resolve(); }

    // The look of characters written now.
    const AnsiLook& look() const { return look_; }
    // The look of cells an erase blanks: the current colors, never blinking.
    AnsiLook blankLook() const { return {look_.foreground, look_.background, false}; }

    bool iceColors() const { return ice_; }
    void setIceColors(bool on);

    // Applies one SGR sequence's parameters (none at all means 0). Codes it does not know are
    // skipped; a malformed 38/48 color ends the sequence, as what follows cannot be told apart.
    void applySgr(std::span<const std::uint32_t> parameters);

    // The 24-bit color sequence of ANSI editors (CSI 0;R;G;B t sets the background, CSI
    // 1;R;G;B t the foreground).
    void setRgb(bool foreground, AnsiColor color);

private:
    void resolve();
    void reset();

    AnsiColor foreground_ = kDefaultAnsiForeground;
    AnsiColor background_ = kDefaultAnsiBackground;
    bool bold_ = false;
    bool blink_ = false;
    bool inverse_ = false;
    bool conceal_ = false;
    bool ice_ = false;
    AnsiLook look_;
};

} // namespace vellumo
