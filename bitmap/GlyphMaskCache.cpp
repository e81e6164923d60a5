#include "bitmap/GlyphMaskCache.h"

#include "bitmap/IbmScreenMasks.h"
#include "bitmap/ScreenFontName.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vellumo {

namespace {

// The start of every file; the number after it changes with the layout, so that files of an
// older layout are drawn again rather than misread.
constexpr char kMagic[8] = {'V', 'L', 'M', 'G', 'L', 'Y', 'P', 'H'};
constexpr std::uint32_t kFormat = 1;
// More than any font's masks and header: 512 glyphs of 32 rows and a long path.
constexpr std::size_t kMostFileBytes = 64 << 10;

// What tells a font file apart from another or from itself before a change.
struct FontFileStamp {
    std::uint64_t size = 0;
    std::uint64_t inode = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    friend bool operator==(const FontFileStamp&, const FontFileStamp&) = default;
};

std::optional<FontFileStamp> stampOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FontFileStamp{static_cast<std::uint64_t>(status.st_size),
                         static_cast<std::uint64_t>(status.st_ino),
                         static_cast<std::int64_t>(status.st_mtim.tv_sec),
                         static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

// A folder only this user can change: their own, writable by no group and no one else.
bool isOwnFolder(const std::filesystem::path& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::uint64_t fnv1a(std::span<const char32_t> characters, std::string_view family) {
    std::uint64_t hash = 14695981039346656037ULL;
    const auto add = [&](std::uint32_t value) { hash = (hash ^ value) * 1099511628211ULL; };
    for (const char32_t character : characters) {
        add(static_cast<std::uint32_t>(character));
    }
    for (const char c : family) {
        add(static_cast<unsigned char>(c));
    }
    return hash;
}

class Writer {
public:
    void bytes(const void* data, std::size_t size) {
        out_.append(static_cast<const char*>(data), size);
    }
    template <typename T> void value(T v) { bytes(&v, sizeof v); }
    void text(std::string_view s) {
        value(static_cast<std::uint32_t>(s.size()));
        bytes(s.data(), s.size());
    }
    const std::string& data() const { return out_; }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool bytes(void* out, std::size_t size) {
        if (data_.size() < size) {
            return false;
        }
        std::memcpy(out, data_.data(), size);
        data_.remove_prefix(size);
        return true;
    }
    template <typename T> bool value(T& v) { return bytes(&v, sizeof v); }
    bool text(std::string& s) {
        std::uint32_t size = 0;
        if (!value(size) || size > data_.size()) {
            return false;
        }
        s.assign(data_.substr(0, size));
        data_.remove_prefix(size);
        return true;
    }
    std::string_view rest() const { return data_; }

private:
    std::string_view data_;
};

// The whole of a kept file, if it is the user's own regular file of a sensible size.
std::optional<std::string> readOwnFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> data;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        static_cast<std::uint64_t>(status.st_size) <= kMostFileBytes) {
        std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        if (done == bytes.size()) {
            data = std::move(bytes);
        }
    }
    ::close(fd);
    return data;
}

bool writeWhole(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t wrote = ::write(fd, data.data(), data.size());
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

} // namespace

std::filesystem::path GlyphMaskCache::userFolder() {
    // The XDG base directory rules ignore a relative or empty $XDG_CACHE_HOME.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') {
        return std::filesystem::path(cache) / "vellumo";
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return std::filesystem::path(home) / ".cache" / "vellumo";
    }
    return {};
}

std::filesystem::path GlyphMaskCache::fileOf(std::string_view family,
                                             const std::array<char32_t, 256>& characters) const {
    std::string name = "glyph-masks-";
    for (const char c : family) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name.push_back(plain ? c : '_');
    }
    char hash[20];
    std::snprintf(hash, sizeof hash, "-%016llx",
                  static_cast<unsigned long long>(fnv1a(characters, family)));
    return folder_ / (name + hash);
}

std::optional<GlyphMasks> GlyphMaskCache::find(std::string_view family,
                                               const std::array<char32_t, 256>& characters) const {
    if (folder_.empty() || !isOwnFolder(folder_)) {
        return std::nullopt;
    }
    const std::optional<std::string> data = readOwnFile(fileOf(family, characters));
    if (!data) {
        return std::nullopt;
    }
    Reader in(*data);
    char magic[sizeof kMagic] = {};
    std::uint32_t format = 0;
    std::string keptFamily;
    std::string fontFile;
    FontFileStamp kept;
    std::array<char32_t, 256> keptCharacters{};
    std::uint32_t height = 0;
    std::uint32_t glyphs = 0;
    if (!in.bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !in.value(format) || format != kFormat || !in.text(keptFamily) || keptFamily != family ||
        !in.text(fontFile) || !in.value(kept.size) || !in.value(kept.inode) ||
        !in.value(kept.seconds) || !in.value(kept.nanoseconds) ||
        !in.bytes(keptCharacters.data(), sizeof keptCharacters) || keptCharacters != characters ||
        !in.value(height) || !in.value(glyphs) || height < 1 || height > 32 || glyphs != 256 ||
        in.rest().size() != std::size_t{glyphs} * height) {
        return std::nullopt;
    }
    // The font file must be the one the masks were drawn from, unchanged.
    if (stampOf(fontFile) != kept) {
        return std::nullopt;
    }
    const auto* rows = reinterpret_cast<const std::uint8_t*>(in.rest().data());
    return GlyphMasks::fromRows(std::span(rows, in.rest().size()), static_cast<int>(height));
}

bool GlyphMaskCache::keep(std::string_view family, const std::filesystem::path& fontFile,
                          const std::array<char32_t, 256>& characters,
                          const GlyphMasks& masks) const {
    const std::optional<FontFileStamp> stamp = stampOf(fontFile);
    if (folder_.empty() || !stamp || masks.glyphCount() != 256 || !fontFile.is_absolute()) {
        return false;
    }
    // Made only this user's, as a cache should be; one that is not theirs is not used.
    ::mkdir(folder_.parent_path().c_str(), 0700);
    ::mkdir(folder_.c_str(), 0700);
    if (!isOwnFolder(folder_)) {
        return false;
    }
    Writer out;
    out.bytes(kMagic, sizeof kMagic);
    out.value(kFormat);
    out.text(family);
    out.text(fontFile.string());
    out.value(stamp->size);
    out.value(stamp->inode);
    out.value(stamp->seconds);
    out.value(stamp->nanoseconds);
    out.bytes(characters.data(), sizeof characters);
    out.value(static_cast<std::uint32_t>(masks.height()));
    out.value(static_cast<std::uint32_t>(masks.glyphCount()));
    const std::span<const std::uint8_t> rows = masks.rows();
    out.bytes(rows.data(), rows.size());

    const std::filesystem::path file = fileOf(family, characters);
    std::string temporary = file.string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = writeWhole(fd, out.data());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<GlyphMasks> keptArtScreenMasks(const ArtScreen& art,
                                             const std::array<char32_t, 256>& characters,
                                             const GlyphMaskCache& cache, std::string& note,
                                             const std::filesystem::path& ibmGlyphFolder) {
    note.clear();
    if (!art.embeddedFont.empty()) {
        return GlyphMasks::fromRows(art.embeddedFont, art.font.cell.height);
    }
    const FontFace face = art.font.face;
    const std::string_view family = screenFontName(face).family;
    std::string problem;
    const std::optional<IbmScreenMasks> ibm =
        ibmScreenMasks(face, characters, ibmGlyphFolder, problem);
    if (!ibm) {
        std::optional<GlyphMasks> kept = cache.find(family, characters);
        if (kept && !problem.empty()) {
            note = unreadableIbmGlyphsNote(face, problem);
        }
        return kept;
    }
    if (ibm->missing.empty()) {
        return ibm->masks;
    }
    const std::optional<GlyphMasks> standIn =
        cache.find(family, standInCharacters(characters, ibm->missing));
    if (!standIn) {
        return std::nullopt;
    }
    note = lackedIbmGlyphsNote(face, characters, ibm->missing);
    return withStandIns(*ibm, *standIn);
}

} // namespace vellumo
