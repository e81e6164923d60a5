#pragma once

// SAUCE trailers written byte by byte, for tests of the readers that leave them out.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellumo::test {

struct SauceFields {
    std::string title = "Sauce title";
    std::string author = "Sauce author";
    std::string group = "Sauce group";
    std::string date = "20240131";
    std::uint32_t fileSize = 0;
    std::uint8_t dataType = 1;
    std::uint8_t fileType = 0;
    std::uint16_t info[4] = {80, 25, 0, 0};
    // Written as the count whatever `comments` holds, so that a record can lie about it.
    std::uint8_t commentCount = 0;
    std::uint8_t flags = 0;
    std::string fontName = "IBM VGA";
};

// The record of ANSI art (character data, ANSi) of that width and flags, in that font.
inline SauceFields ansiSauceFields(std::uint16_t width, std::uint8_t flags,
                                   std::string fontName = "IBM VGA") {
    SauceFields fields;
    fields.dataType = 1;
    fields.fileType = 1;
    fields.info[0] = width;
    fields.flags = flags;
    fields.fontName = std::move(fontName);
    return fields;
}

// A field of `width` bytes: the text, cut or padded with blanks.
inline std::string sauceField(std::string_view text, std::size_t width, char pad = ' ') {
    std::string field(text.substr(0, width));
    field.resize(width, pad);
    return field;
}

// The 128-byte record.
inline std::string sauceRecord(const SauceFields& fields) {
    std::string record = "SAUCE00";
    record += sauceField(fields.title, 35);
    record += sauceField(fields.author, 20);
    record += sauceField(fields.group, 20);
    record += sauceField(fields.date, 8);
    for (int i = 0; i < 4; ++i) {
        record.push_back(static_cast<char>((fields.fileSize >> (8 * i)) & 0xFF));
    }
    record.push_back(static_cast<char>(fields.dataType));
    record.push_back(static_cast<char>(fields.fileType));
    for (const std::uint16_t info : fields.info) {
        record.push_back(static_cast<char>(info & 0xFF));
        record.push_back(static_cast<char>(info >> 8));
    }
    record.push_back(static_cast<char>(fields.commentCount));
    record.push_back(static_cast<char>(fields.flags));
    record += sauceField(fields.fontName, 22, '\0');
    return record;
}

// "COMNT" and the lines, 64 bytes each.
inline std::string sauceComments(const std::vector<std::string>& lines) {
    std::string block = "COMNT";
    for (const std::string& line : lines) {
        block += sauceField(line, 64);
    }
    return block;
}

// A whole trailer: 0x1A when asked, the comment block when there are lines, the record (whose
// comment count is the number of lines).
inline std::string sauceTrailer(SauceFields fields, const std::vector<std::string>& comments,
                                bool endOfFileByte) {
    fields.commentCount = static_cast<std::uint8_t>(comments.size());
    std::string trailer = endOfFileByte ? "\x1A" : "";
    if (!comments.empty()) {
        trailer += sauceComments(comments);
    }
    return trailer + sauceRecord(fields);
}

} // namespace vellumo::test
