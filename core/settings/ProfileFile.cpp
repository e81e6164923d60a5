#include "core/settings/ProfileFile.h"

#include "core/files/LockedRewrite.h"
#include "core/files/WholeFile.h"
#include "core/settings/ProfileText.h"

#include <string>

namespace vellumo {

namespace {

// Windows hands out at most this much of a value to a reader with the usual 2048-byte buffer.
constexpr std::size_t kMaxValueLength = 2047;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// Where one key stands in an INI text, or where it would go. Offsets are into the text.
struct Lookup {
    // The first section of that name.
    bool sectionFound = false;
    // Where a new key goes: just after that section's last key line, or after its header;
    // appendAtHasBreak is false when that line is the file's last and has no line break.
    std::size_t appendAt = 0;
    bool appendAtHasBreak = true;
    // The first key of that name in any section of that name: its value.
    bool keyFound = false;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

// One pass over the text, that keeps nothing of the sections it passes: a file of any size
// takes no more memory than its bytes. Lines before the first section header, comments (";")
// and lines without "=" belong to no key; they are kept by writes because writes only splice.
Lookup find(std::string_view bytes, std::string_view section, std::string_view key) {
    Lookup lookup;
    bool inSection = false;      // a section of that name
    bool inFirstSection = false; // the first of them
    std::size_t pos = bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    while (pos < bytes.size()) {
        const std::size_t lineBreak = bytes.find('\n', pos);
        const bool hasBreak = lineBreak != std::string_view::npos;
        const std::size_t contentEnd = hasBreak ? lineBreak : bytes.size();
        const std::size_t next = hasBreak ? lineBreak + 1 : bytes.size();
        const std::string_view text = trimmed(bytes.substr(pos, contentEnd - pos));
        pos = next;

        if (text.starts_with('[')) {
            const std::size_t close = text.find(']');
            const std::string_view name = trimmed(text.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            inSection = sameName(name, section);
            inFirstSection = inSection && !lookup.sectionFound;
            if (inFirstSection) {
                lookup.sectionFound = true;
                lookup.appendAt = next;
                lookup.appendAtHasBreak = hasBreak;
            }
            continue;
        }
        if (!inSection || text.starts_with(';')) {
            continue;
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view name = trimmed(text.substr(0, equals));
        if (name.empty()) {
            continue;
        }
        if (sameName(name, key)) {
            // text is trimmed at its end already, so the value runs to the end of text.
            const std::size_t textBegin = static_cast<std::size_t>(text.data() - bytes.data());
            lookup.keyFound = true;
            lookup.valueEnd = textBegin + text.size();
            lookup.valueBegin = textBegin + equals + 1;
            while (lookup.valueBegin < lookup.valueEnd && isBlank(bytes[lookup.valueBegin])) {
                ++lookup.valueBegin;
            }
            return lookup;
        }
        if (inFirstSection) {
            lookup.appendAt = next;
            lookup.appendAtHasBreak = hasBreak;
        }
    }
    return lookup;
}

std::string_view lineEndOf(std::string_view bytes) {
    const std::size_t lineBreak = bytes.find('\n');
    if (lineBreak != std::string_view::npos && lineBreak > 0 && bytes[lineBreak - 1] == '\r') {
        return "\r\n";
    }
    return "\n";
}

// The file's text with the one value set, every other byte as it was.
std::string withValue(std::string bytes, std::string_view section, std::string_view key,
                      std::string_view value) {
    const Lookup lookup = find(bytes, section, key);
    const std::string_view lineEnd = lineEndOf(bytes);
    std::string keyLine;
    keyLine.append(key).append("=").append(value);

    if (lookup.keyFound) {
        bytes.replace(lookup.valueBegin, lookup.valueEnd - lookup.valueBegin, value);
    } else if (lookup.sectionFound) {
        if (lookup.appendAtHasBreak) {
            bytes.insert(lookup.appendAt, keyLine.append(lineEnd));
        } else {
            // The last line has no line break: keep it that way.
            bytes.insert(lookup.appendAt, std::string(lineEnd).append(keyLine));
        }
    } else {
        std::string block;
        block.append("[").append(section).append("]").append(lineEnd).append(keyLine);
        const bool emptyText = bytes.empty() || bytes == kUtf8Bom;
        if (emptyText || bytes.back() == '\n') {
            bytes.append(block).append(lineEnd);
        } else {
            bytes.append(lineEnd).append(block);
        }
    }
    return bytes;
}

// Why a section, key or value cannot be stored so that it reads back, or nullptr.
const char* unstorableEntry(std::string_view section, std::string_view key,
                            std::string_view value) {
    const auto hasLineBreak = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    if (section.empty() || trimmed(section) != section || hasLineBreak(section) ||
        section.find(']') != std::string_view::npos) {
        return "The section name cannot be stored";
    }
    if (key.empty() || trimmed(key) != key || hasLineBreak(key) ||
        key.find('=') != std::string_view::npos || key.starts_with('[') || key.starts_with(';')) {
        return "The key name cannot be stored";
    }
    if (hasLineBreak(value)) {
        return "The value holds a line break";
    }
    return nullptr;
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : path_(std::move(path)) {}

std::optional<std::string> ProfileFile::readString(std::string_view section,
                                                   std::string_view key) const {
    WholeFile whole = readWholeFile(path_, kAnySize);
    if (whole.state != WholeFile::State::Read) {
        return std::nullopt;
    }
    const ProfileText content = decodeProfileText(std::move(whole.bytes));
    const Lookup lookup = find(content.text, section, key);
    if (!lookup.keyFound) {
        return std::nullopt;
    }
    std::string_view value(content.text.data() + lookup.valueBegin,
                           lookup.valueEnd - lookup.valueBegin);
    // A value in matching quotes reads without them, as Windows does.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, kMaxValueLength));
}

std::int32_t ProfileFile::readInteger(std::string_view section, std::string_view key,
                                      std::int32_t defaultValue) const {
    const std::optional<std::string> text = readString(section, key);
    if (!text) {
        return defaultValue;
    }
    return parseProfileInteger(*text).value_or(defaultValue);
}

void ProfileFile::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const ProfileValue one{section, key, std::string(value)};
    writeStrings(std::span(&one, 1));
}

void ProfileFile::writeStrings(std::span<const ProfileValue> values) {
    const auto failure = [this](std::string_view reason) {
        return SettingsWriteError("Cannot write settings file \"" + path_.string() + "\". " +
                                  std::string(reason));
    };
    for (const ProfileValue& entry : values) {
        if (const char* reason = unstorableEntry(entry.section, entry.key, entry.value)) {
            throw failure(reason);
        }
    }
    // Raised from within the rewrite, which then changes nothing.
    const std::string reason = rewriteFileLocked(path_, [&failure, values](std::string bytes) {
        ProfileText content = decodeProfileText(std::move(bytes));
        if (!content.convertsBack) {
            throw failure("It is not well-formed UTF-16");
        }
        for (const ProfileValue& entry : values) {
            content.text =
                withValue(std::move(content.text), entry.section, entry.key, entry.value);
        }
        std::optional<std::string> encoded =
            encodeProfileText(std::move(content.text), content.encoding);
        if (!encoded) {
            throw failure("A name or value is not UTF-8, which a UTF-16 file needs");
        }
        return std::move(*encoded);
    });
    if (!reason.empty()) {
        throw failure(reason);
    }
}

void ProfileFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
    writeString(section, key, std::to_string(value));
}

std::optional<std::int32_t> parseProfileInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        magnitude = magnitude * base + digit;
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Hexadecimal fills all 32 bits and is taken as signed; a sign before it negates that, with
    // the wrap-around of 32-bit arithmetic (so -0x80000000 stays -2147483648).
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative) {
        bits = 0u - bits;
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace vellumo
