#pragma once

#include "core/charsets/Charset.h"

#include <cstdint>

namespace vellumo {

class ProfileFile;

// A color as the settings file stores it: 0x00BBGGRR for a plain RGB color.
using ColorRef = std::uint32_t;

inline constexpr ColorRef kAqua = 0xFFFF00;
inline constexpr ColorRef kNavy = 0x800000;

// The eight values the settings file keeps between runs, with their first-run defaults.
struct Settings {
    int top = 0;
    int left = 0;
    int height = 410;
    int width = 570;
    // The low eight bits of the stored "Charset"/"Index".
    CharsetCode charset = kOemCharset;
    int fontSize = 8;
    ColorRef fontColor = kAqua;
    ColorRef backgroundColor = kNavy;
};

// Reads the eight keys; a missing or unreadable value gives its default.
Settings loadSettings(const ProfileFile& file);

// Writes all eight keys in the order "Position"/"Top", "Position"/"Left", "Size"/"Height",
// "Size"/"Width", "Charset"/"Index", "Font"/"Size", "Font"/"Color", "Background"/"Color", as
// one replacement of the file. Throws SettingsWriteError when they cannot be written; the file
// is then as it was.
void saveSettings(ProfileFile& file, const Settings& settings);

} // namespace vellumo
