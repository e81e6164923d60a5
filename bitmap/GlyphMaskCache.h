#pragma once

#include "bitmap/GlyphMasks.h"
#include "bitmap/IbmGlyphs.h"
#include "core/ansi/ArtScreen.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vellumo {

// Glyph masks kept in files between runs, so that a picture in a screen font needs no font
// engine once the font was drawn: a file for each font family and set of characters, naming the
// font file the masks were drawn from with its size, modification time and inode. A kept file
// is used only while that font file is unchanged; one that is damaged, of another format or
// not the user's own is passed over, so that the masks are drawn again, never wrong.
//
// The folder must belong to the user and be writable by no one else, so that no other user can
// put masks in it; files are written under a temporary name and renamed whole.
class GlyphMaskCache {
public:
    explicit GlyphMaskCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // $XDG_CACHE_HOME/vellumo, or ~/.cache/vellumo; empty when neither is known.
    static std::filesystem::path userFolder();

    const std::filesystem::path& folder() const noexcept { return folder_; }

    // The masks kept for the family and characters, if their font file is still as it was.
    std::optional<GlyphMasks> find(std::string_view family,
                                   const std::array<char32_t, 256>& characters) const;

    // Keeps masks drawn from `fontFile` for the family and characters; false when they could
    // not be written (the picture is made all the same).
    bool keep(std::string_view family, const std::filesystem::path& fontFile,
              const std::array<char32_t, 256>& characters, const GlyphMasks& masks) const;

    // The file that holds the masks of a family and characters.
    std::filesystem::path fileOf(std::string_view family,
                                 const std::array<char32_t, 256>& characters) const;

private:
    std::filesystem::path folder_;
};

// The masks that draw an art screen without a font engine: those of the font the art carries
// when it has one; for a face drawn in IBM's own glyphs (ibmScreenMasks(), from the files in
// `ibmGlyphFolder`), those glyphs, with the masks kept of its font for the characters they lack;
// else those kept for its face's font. Nullopt when what is needed is not kept. `note` says what
// the face's font stands in for, if anything.
std::optional<GlyphMasks>
keptArtScreenMasks(const ArtScreen& art, const std::array<char32_t, 256>& characters,
                   const GlyphMaskCache& cache, std::string& note,
                   const std::filesystem::path& ibmGlyphFolder = installedIbmGlyphFolder());

} // namespace vellumo
