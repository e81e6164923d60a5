// vellumo-cat --png for art drawn in glyph masks that are at hand: the art's own font, IBM's
// glyphs read from their files, or the masks of its screen font kept from an earlier picture.
// Plain C++: no GUI library, no font engine and no fontconfig are loaded, so that a picture
// costs little more than its drawing. Anything else is left to the other module, before a word
// is said or a byte written.
#include "bitmap/ArtCharacters.h"
#include "bitmap/GlyphMaskCache.h"
#include "core/ansi/ArtScreen.h"
#include "core/options/CatOptions.h"
#include "vellumo-cat/PictureExportEntry.h"
#include "vellumo-cat/ScreenPictureExport.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

using namespace vellumo;

__attribute__((visibility("default"))) int vellumo_cat_png_from_masks(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const CatOptions options = parseCatOptions(arguments);
        if (options.action != CatOptions::Action::Print || options.pngFile.empty()) {
            return kNotDrawnFromMasks;
        }
        // A file that cannot be read, or is text, is the other module's to tell about.
        std::optional<ArtScreen> art = readArtScreen(options.files.front(), {}, options.overrides);
        if (!art) {
            return kNotDrawnFromMasks;
        }
        applyFontOption(options, *art);
        std::string note;
        const std::optional<GlyphMasks> masks =
            keptArtScreenMasks(*art, artCharactersIn(options.charset, art->font.codePage),
                               GlyphMaskCache(GlyphMaskCache::userFolder()), note);
        if (!masks) {
            return kNotDrawnFromMasks;
        }
        // Too large a scale for even one cell: the other module says why.
        const ScreenPictureCells cells = screenPictureCells(options, *art, *masks);
        if (cells.rows == 0 || cells.columns == 0) {
            return kNotDrawnFromMasks;
        }
        sayStandIn(options, *art);
        if (!note.empty()) {
            complain(note);
        }
        return exportScreenPicture(options, *art, *masks);
    } catch (const std::exception&) {
        return kNotDrawnFromMasks;
    }
}
