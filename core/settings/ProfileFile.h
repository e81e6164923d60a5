#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vellumo {

// Raised when a settings value cannot be written. The text names the settings file.
class SettingsWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An INI settings file read and written like the Windows profile functions: "[Section]" lines
// open sections, "key=value" lines follow; section and key names match without regard to case;
// a read takes at most 2047 characters of a value.
//
// One key's new value, for writing several at once.
struct ProfileValue {
    std::string_view section;
    std::string_view key;
    std::string value;
};

// The object only holds the path: every read goes to the file, and every write rewrites it
// atomically (a temporary file in the same folder, then a rename), keeping every other byte as
// it was - other sections and keys, comments, blank lines and the file's own line ends. A file
// that the user may write in a folder that takes no new file is rewritten in place instead; a
// file that the user may not write is never replaced. A failed write leaves the old file
// readable and as it was. A file that exists but cannot be read is never replaced. The file may
// be of any size that memory holds.
//
// A file that begins with a UTF-16 byte-order mark (either byte order) is read and written in
// UTF-16 of that order, as the Windows profile functions do; names and values are UTF-8 here.
// Any other file is taken as bytes, a UTF-8 byte-order mark kept where it stands.
//
// Writers take turns: each write holds an advisory lock on the file from reading it to renaming
// the new version over it, so two programs writing at once both get their keys in, one after
// the other. Links are followed by the kernel; through a link to a character device (/dev/null,
// to keep no settings) the keys are written into the device.
class ProfileFile {
public:
    explicit ProfileFile(std::filesystem::path path);

    const std::filesystem::path& path() const noexcept { return path_; }

    // The value, or nullopt when the file, section or key is missing.
    std::optional<std::string> readString(std::string_view section, std::string_view key) const;
    // The value read as a number by parseProfileInteger, or defaultValue.
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    // Written as a signed decimal number.
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    // The values set one after another, as that many writeString calls would set them, but in
    // one replacement of the file: another writer sees all of them or none, and a failure
    // leaves none written.
    void writeStrings(std::span<const ProfileValue> values);

private:
    std::filesystem::path path_;
};

// A stored value read as a number: leading blanks, an optional sign, then decimal digits in
// 32-bit range or a "$", "x", "X", "0x" or "0X" prefix and up to 32 bits of hexadecimal taken as
// signed; nothing may follow. Anything else gives nullopt.
std::optional<std::int32_t> parseProfileInteger(std::string_view text);

} // namespace vellumo
