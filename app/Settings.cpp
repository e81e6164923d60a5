#include "app/Settings.h"

#include "app/ProfileFile.h"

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
    file.writeInteger("Position", "Top", settings.top);
    file.writeInteger("Position", "Left", settings.left);
    file.writeInteger("Size", "Height", settings.height);
    file.writeInteger("Size", "Width", settings.width);
    file.writeInteger("Charset", "Index", settings.charset);
    file.writeInteger("Font", "Size", settings.fontSize);
    // Stored as the signed decimal of the 32-bit value, so a colour with the top bit set reads
    // back as the same bits.
    file.writeInteger("Font", "Color", static_cast<std::int32_t>(settings.fontColor));
    file.writeInteger("Background", "Color", static_cast<std::int32_t>(settings.backgroundColor));
}

} // namespace vellumo
