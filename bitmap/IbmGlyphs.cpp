/*
 * Keeps glyphs in two vectors in step: characters_ sorted rising, and rows_ holding height_ bytes
 * for the character at the same index, so add() and find() locate it by binary search. fileBytes()
 * writes header, characters and rows straight out. fromFileBytes() takes them back only after
 * checking mark, format, height range, exact length and strictly rising order, so an accepted file
 * keeps find()'s invariant. read() loads a file within a size bound and hands it on.
 */
#include "bitmap/IbmGlyphs.h"

#include "core/files/RunningExecutable.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vellumo {

namespace {

constexpr char kMagic[8] = {'V', 'L', 'M', 'I', 'B', 'M', 'G', 'L'};
constexpr std::uint32_t kFormat = 1;
// Mark, then format, height and count as 32-bit words: 8 + 12 = 20 bytes.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 3 * 4;
// Every character Unicode has, at the tallest cell a text mode shows, is far less.
constexpr std::size_t kMostFileBytes = 8 << 20;
constexpr int kMostHeight = 32;

void putLittleEndian(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFFU));
    }
}

// Reads four bytes least significant first; the caller must have checked that at + 4 is within
// bytes.
std::uint32_t littleEndianAt(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

} // namespace

// Heights outside 1-32 are clamped, e.g. 40 becomes 32, so fileBytes() records the height the rows
// really have.
IbmGlyphs::IbmGlyphs(int height) : height_(std::clamp(height, 1, kMostHeight)) {}

bool IbmGlyphs::add(char32_t character, std::span<const std::uint8_t> rows) {
    const auto at = std::lower_bound(characters_.begin(), characters_.end(), character);
    if (at != characters_.end() && *at == character) {
        return false;
    }
    const auto index = static_cast<std::size_t>(at - characters_.begin());
    characters_.insert(at, character);
    // Rows are cut or zero-padded to height_, so every entry is height_ bytes and index * height_
    // finds it; at height 14, sixteen given rows keep the first 14.
    std::vector<std::uint8_t> glyph(static_cast<std::size_t>(height_), 0);
    std::copy_n(rows.begin(), std::min(rows.size(), glyph.size()), glyph.begin());
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index * glyph.size()), glyph.begin(),
                 glyph.end());
    return true;
}

std::span<const std::uint8_t> IbmGlyphs::find(char32_t character) const noexcept {
    const auto at = std::lower_bound(characters_.begin(), characters_.end(), character);
    if (at == characters_.end() || *at != character) {
        return {};
    }
    const auto height = static_cast<std::size_t>(height_);
    return std::span(rows_).subspan(static_cast<std::size_t>(at - characters_.begin()) * height,
                                    height);
}

std::string IbmGlyphs::fileBytes() const {
    std::string out(kMagic, sizeof kMagic);
    putLittleEndian(out, kFormat);
    putLittleEndian(out, static_cast<std::uint32_t>(height_));
    putLittleEndian(out, static_cast<std::uint32_t>(characters_.size()));
    for (const char32_t character : characters_) {
        putLittleEndian(out, static_cast<std::uint32_t>(character));
    }
    out.append(reinterpret_cast<const char*>(rows_.data()), rows_.size());
    return out;
}

std::optional<IbmGlyphs> IbmGlyphs::fromFileBytes(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        littleEndianAt(bytes, 8) != kFormat) {
        return std::nullopt;
    }
    const std::uint32_t height = littleEndianAt(bytes, 12);
    // Widened to 64 bits so count * (4 + height) cannot wrap when count is near 2^32.
    const std::uint64_t count = littleEndianAt(bytes, 16);
    // The rest must be exactly 4 bytes per character plus height bytes per glyph: 100 glyphs at
    // height 16 need 2000 bytes after the header.
    if (height < 1 || height > kMostHeight ||
        bytes.size() - kHeaderBytes != count * (4 + std::uint64_t{height})) {
        return std::nullopt;
    }
    IbmGlyphs glyphs(static_cast<int>(height));
    glyphs.characters_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t character = littleEndianAt(bytes, kHeaderBytes + 4 * i);
        // In rising order, each once: what find() looks up by halves.
        if (!glyphs.characters_.empty() && character <= glyphs.characters_.back()) {
            return std::nullopt;
        }
        glyphs.characters_.push_back(character);
    }
    const std::string_view rows = bytes.substr(kHeaderBytes + 4 * count);
    glyphs.rows_.assign(rows.begin(), rows.end());
    return glyphs;
}

std::optional<IbmGlyphs> IbmGlyphs::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes;
    char chunk[16384];
    // The last short read sets failbit, but gcount() still reports its bytes, so they are appended
    // before the loop ends.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Stops as soon as the bound is passed, before an oversized file is held whole.
        if (bytes.size() > kMostFileBytes) {
            return std::nullopt;
        }
    }
    // Only bad() is a failure; eof and failbit are expected after the final short read.
    if (in.bad()) {
        return std::nullopt;
    }
    return fromFileBytes(bytes);
}

bool showsNothing(char32_t character) noexcept {
    return character < 0x20 || character == U' ' || (character >= 0x7F && character < 0xA0) ||
           character == U'\uFFFD';
}

std::string_view ibmGlyphFileName(FontFace face) noexcept {
    switch (face) {
    case FontFace::IbmVga:
        return "ibm-8x16.glyphs";
    case FontFace::IbmEga:
        return "ibm-8x14.glyphs";
    // DOS's code-page fonts for the EGA and the VGA have one 8x8 for both: the EGA's 43 lines
    // and the VGA's 50 show the same glyphs.
    case FontFace::IbmVga50:
    case FontFace::IbmEga43:
        return "ibm-8x8.glyphs";
    // Any other face has no glyph file; ibmScreenMasks() treats the empty name as no IBM masks.
    default:
        return {};
    }
}

std::filesystem::path installedIbmGlyphFolder() {
    const std::filesystem::path self = runningExecutable();
    // Without the executable's path an empty folder is returned, not one relative to the working
    // directory.
    if (self.empty()) {
        return {};
    }
    return (self.parent_path() / VELLUMO_IBM_GLYPH_FOLDER_FROM_BIN).lexically_normal();
}

} // namespace vellumo
