#include "app/ProfileFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vellumo {

namespace fs = std::filesystem;

namespace {

// Windows hands out at most this much of a value to a reader with the usual 2048-byte buffer.
constexpr std::size_t kMaxValueLength = 2047;
// A settings file holds eight short lines; anything far larger is not ours to load into memory,
// and rewriting it from a partial read would drop what it holds.
constexpr off_t kMaxFileSize = 1 << 20;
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

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    // Closes now, so the caller can see an error that close reports (as NFS does for writes).
    int reset() {
        int result = 0;
        if (fd_ >= 0) {
            result = ::close(fd_);
        }
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

struct FileContent {
    enum class State { Read, Missing, Failed };
    State state = State::Missing;
    std::string bytes;
    std::string failure; // why it could not be read, for State::Failed
    struct stat info {};
};

FileContent readWholeFile(const fs::path& path) {
    FileContent content;
    // O_NONBLOCK keeps a FIFO standing at the settings path from hanging the program.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return content;
        }
        content.state = FileContent::State::Failed;
        content.failure = std::strerror(errno);
        return content;
    }
    content.state = FileContent::State::Failed;
    if (::fstat(fd.get(), &content.info) != 0) {
        content.failure = std::strerror(errno);
        return content;
    }
    if (S_ISDIR(content.info.st_mode)) {
        content.failure = std::strerror(EISDIR);
        return content;
    }
    if (!S_ISREG(content.info.st_mode)) {
        content.failure = "It is not a regular file";
        return content;
    }
    const std::string tooLarge = "It is larger than 1 MiB";
    if (content.info.st_size > kMaxFileSize) {
        content.failure = tooLarge;
        return content;
    }
    // The size can change while we read: read on to the end, but never past the limit.
    content.bytes.reserve(static_cast<std::size_t>(content.info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            content.failure = std::strerror(errno);
            content.bytes.clear();
            return content;
        }
        if (got == 0) {
            break;
        }
        if (content.bytes.size() + static_cast<std::size_t>(got) >
            static_cast<std::size_t>(kMaxFileSize)) {
            content.failure = tooLarge;
            content.bytes.clear();
            return content;
        }
        content.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    content.state = FileContent::State::Read;
    return content;
}

// One "key=value" line; offsets are into the file's bytes.
struct Entry {
    std::string_view name;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

struct Section {
    std::string_view name;
    std::vector<Entry> keys;
    // Where a new key goes: just after the section's last key line, or after its header.
    std::size_t appendAt = 0;
    // False when that line is the file's last and has no line break.
    bool appendAtHasBreak = true;
};

// The sections of an INI text. Lines before the first section header, comments (";") and
// lines without "=" belong to no key; they are kept by writes because writes only splice.
std::vector<Section> parseProfile(std::string_view bytes) {
    std::vector<Section> sections;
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
            Section section;
            section.name = trimmed(text.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            section.appendAt = next;
            section.appendAtHasBreak = hasBreak;
            sections.push_back(section);
            continue;
        }
        if (sections.empty() || text.starts_with(';')) {
            continue;
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        Entry entry;
        entry.name = trimmed(text.substr(0, equals));
        if (entry.name.empty()) {
            continue;
        }
        // text is trimmed at its end already, so the value runs to the end of text.
        const std::size_t textBegin = static_cast<std::size_t>(text.data() - bytes.data());
        entry.valueEnd = textBegin + text.size();
        entry.valueBegin = textBegin + equals + 1;
        while (entry.valueBegin < entry.valueEnd && isBlank(bytes[entry.valueBegin])) {
            ++entry.valueBegin;
        }
        Section& section = sections.back();
        section.keys.push_back(entry);
        section.appendAt = next;
        section.appendAtHasBreak = hasBreak;
    }
    return sections;
}

struct Lookup {
    const Section* section = nullptr; // the first section of that name
    const Entry* entry = nullptr;     // the first key of that name in any such section
};

Lookup find(const std::vector<Section>& sections, std::string_view section, std::string_view key) {
    Lookup lookup;
    for (const Section& candidate : sections) {
        if (!sameName(candidate.name, section)) {
            continue;
        }
        if (lookup.section == nullptr) {
            lookup.section = &candidate;
        }
        for (const Entry& entry : candidate.keys) {
            if (sameName(entry.name, key)) {
                lookup.entry = &entry;
                return lookup;
            }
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
    const std::vector<Section> sections = parseProfile(bytes);
    const Lookup lookup = find(sections, section, key);
    const std::string_view lineEnd = lineEndOf(bytes);
    std::string keyLine;
    keyLine.append(key).append("=").append(value);

    if (lookup.entry != nullptr) {
        bytes.replace(lookup.entry->valueBegin, lookup.entry->valueEnd - lookup.entry->valueBegin,
                      value);
    } else if (lookup.section != nullptr) {
        if (lookup.section->appendAtHasBreak) {
            bytes.insert(lookup.section->appendAt, keyLine.append(lineEnd));
        } else {
            // The last line has no line break: keep it that way.
            bytes.insert(lookup.section->appendAt, std::string(lineEnd).append(keyLine));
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

// The file a write replaces: a symbolic link is followed to its target, so the link stays.
fs::path writeTarget(const fs::path& path, int& error) {
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(target, ec);
        if (ec || !fs::is_symlink(status)) {
            return target;
        }
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) {
            error = ec.value();
            return target;
        }
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    error = ELOOP;
    return target;
}

// Creates a missing folder and its missing parents, private to the user as the XDG base
// directory rules ask.
int makeFolders(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    }
    if (errno != ENOENT) {
        return errno;
    }
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) {
        if (const int error = makeFolders(parent)) {
            return error;
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return errno;
    }
    return 0;
}

// The process's file-creation mask, read without changing it (umask() itself would).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:")) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    return 022;
}

// Writes the bytes to a temporary file beside target and renames it over target. Returns 0 or
// the errno of the step that failed; the temporary file is gone either way.
int replaceAtomically(const fs::path& target, std::string_view bytes, const struct stat* old) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (const int error = makeFolders(folder)) {
        return error;
    }
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return errno;
    }
    const auto fail = [&](int error) {
        fd.reset();
        ::unlink(pattern.c_str());
        return error;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        written += static_cast<std::size_t>(put);
    }
    if (old != nullptr) {
        // Owner first: changing it clears set-id bits, which the mode then restores. Only root
        // may give the file away; for anyone else the file is theirs already or stays so.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd.get(), old->st_uid, old->st_gid);
        }
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0) {
            return fail(errno);
        }
    } else if (::fchmod(fd.get(), 0666 & ~currentUmask()) != 0) {
        return fail(errno);
    }
    if (::fsync(fd.get()) != 0) {
        return fail(errno);
    }
    if (fd.reset() != 0) {
        return fail(errno);
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        return fail(errno);
    }
    // Make the rename itself durable; the new file is complete whatever this reports.
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0) {
        ::fsync(folderFd.get());
    }
    return 0;
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : path_(std::move(path)) {}

std::optional<std::string> ProfileFile::readString(std::string_view section,
                                                   std::string_view key) const {
    const FileContent content = readWholeFile(path_);
    if (content.state != FileContent::State::Read) {
        return std::nullopt;
    }
    const std::vector<Section> sections = parseProfile(content.bytes);
    const Lookup lookup = find(sections, section, key);
    if (lookup.entry == nullptr) {
        return std::nullopt;
    }
    std::string_view value(content.bytes.data() + lookup.entry->valueBegin,
                           lookup.entry->valueEnd - lookup.entry->valueBegin);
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
    const auto failure = [this](std::string_view reason) {
        return SettingsWriteError("Cannot write settings file \"" + path_.string() + "\". " +
                                  std::string(reason));
    };
    if (const char* reason = unstorableEntry(section, key, value)) {
        throw failure(reason);
    }
    int error = 0;
    const fs::path target = writeTarget(path_, error);
    if (error != 0) {
        throw failure(std::strerror(error));
    }
    FileContent content = readWholeFile(target);
    if (content.state == FileContent::State::Failed) {
        // Replacing a file we could not read would drop everything it holds.
        throw failure(content.failure);
    }
    const bool existed = content.state == FileContent::State::Read;
    const std::string bytes = withValue(std::move(content.bytes), section, key, value);
    if (const int writeError =
            replaceAtomically(target, bytes, existed ? &content.info : nullptr)) {
        throw failure(std::strerror(writeError));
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
