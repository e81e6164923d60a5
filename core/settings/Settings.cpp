#include "core/settings/Settings.h"

#include "core/settings/ProfileFile.h"

#include <string>

namespace vellumo {

Settings loadSettings(const ProfileFile& file) {
    const Settings defaults;
    Settings settings;
    settings.top = file.readInteger("Position", "Top", defaults.top);
    settings.left = file.readInteger("Position", "Left", defaults.left);
    settings.height = file.readInteger("Size", "Height", defaults.height);
    settings.width = file.readInteger("Size", "Width", defaults.width);
    // Only the low byte is a charset code; 300 gives 44 and -1 gives 255.
    settings.charset = static_cast<CharsetCode>(
        static_cast<std::uint32_t>(file.readInteger("Charset", "Index", defaults.charset)) & 0xFF);
    settings.fontSize = file.readInteger("Font", "Size", defaults.fontSize);
    settings.fontColor = static_cast<ColorRef>(
        file.readInteger("Font", "Color", static_cast<std::int32_t>(defaults.fontColor)));
    settings.backgroundColor = static_cast<ColorRef>(file.readInteger(
        "Background", "Color", static_cast<std::int32_t>(defaults.backgroundColor)));
    return settings;
}

void saveSettings(ProfileFile& file, const Settings& settings) {
    // Colors are stored as the signed decimal of the 32-bit value, so a color with the top bit
    // set reads back as the same bits.
    const ProfileValue values[] = {
        {"Position", "Top", std::to_string(settings.top)},
        {"Position", "Left", std::to_string(settings.left)},
        {"Size", "Height", std::to_string(settings.height)},
        {"Size", "Width", std::to_string(settings.width)},
        {"Charset", "Index", std::to_string(settings.charset)},
        {"Font", "Size", std::to_string(settings.fontSize)},
        {"Font", "Color", std::to_string(static_cast<std::int32_t>(settings.fontColor))},
        {"Background", "Color",
         std::to_string(static_cast<std::int32_t>(settings.backgroundColor))},
    };
    // One replacement of the whole file: windows closing at the same moment (as at logout) each
    // leave their complete set in turn, never a mix of two or a set with a key missing.
    file.writeStrings(values);
}

} // namespace vellumo
