#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellumo {

// How a settings file stores its text. Like the Windows profile functions, a file that begins
// with a UTF-16 byte-order mark is kept in UTF-16 of that byte order; any other file is bytes,
// read and changed as they stand (a UTF-8 byte-order mark and all).
enum class ProfileEncoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

// A settings file's text as the profile rules read it.
struct ProfileText {
    ProfileEncoding encoding = ProfileEncoding::Bytes;
    // For UTF-16, the text after the mark in UTF-8; otherwise the file's bytes.
    std::string text;
    // False for UTF-16 that does not come back unchanged from UTF-8 (an odd last byte, a lone
    // surrogate): it reads with U+FFFD in those places, and must not be written back.
    bool convertsBack = true;
};

ProfileText decodeProfileText(std::string bytes);

// The file's bytes for the text in the encoding, a UTF-16 file's mark first. Nullopt when the
// text (not UTF-8) cannot be put in UTF-16.
std::optional<std::string> encodeProfileText(std::string text, ProfileEncoding encoding);

} // namespace vellumo
