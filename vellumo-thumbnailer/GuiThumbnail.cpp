// The thumbnails the thumbnailer cannot draw from glyph masks at hand: text, and art whose
// screen font must first be drawn by the font engine (its masks are then kept, so that the
// next thumbnail in that font needs none of this).
#include "bitmap/GlyphMaskCache.h"
#include "bitmap/ScreenThumbnail.h"
#include "core/ansi/ArtScreen.h"
#include "core/charsets/LineDecoder.h"
#include "core/charsets/UnicodeDecoder.h"
#include "core/document/ArtExcerpt.h"
#include "core/options/ThumbnailerOptions.h"
#include "core/settings/Settings.h"
#include "render/ArtFont.h"
#include "render/ArtPicture.h"
#include "render/ColorConversion.h"
#include "render/OffscreenGui.h"
#include "render/ScreenFont.h"
#include "render/Thumbnail.h"
#include "vellumo-thumbnailer/ThumbnailFile.h"
#include "vellumo-thumbnailer/ThumbnailerEntry.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vellumo;

// ANSI art in its own colors and the screen font its SAUCE record names (in the text font when
// that is not installed); any other file as text, in the viewer's first-run look: the art as a
// new user sees it.
PngRowEncoder::File drawFileThumbnail(const std::string& input, int size) {
    const Settings look;
    const ArtStyle style{artFont(look.fontSize), colorFromRef(look.fontColor),
                         colorFromRef(look.backgroundColor)};
    if (const auto art = readArtScreen(input, thumbnailAnsiLimits())) {
        // The first-run charset is OEM: the art's own code page draws its bytes.
        const std::array<char32_t, 256> characters = screenCharactersOf(art->font.codePage);
        std::string problem;
        const std::optional<GlyphMasks> masks = artScreenMasks(*art, characters, problem);
        if (masks) {
            keepArtScreenMasks(*art, characters, *masks,
                               GlyphMaskCache(GlyphMaskCache::userFolder()));
            return encodePixels(drawScreenThumbnail(*art, *masks, size));
        }
        complain(problem);
        const QImage thumbnail =
            drawAnsiThumbnail(art->cells, *makeLineDecoder(look.charset), style, size);
        return thumbnail.isNull() ? PngRowEncoder::File{} : encodePicture(thumbnail);
    }
    const ArtExcerpt excerpt = readArtExcerpt(input, thumbnailExcerptLimits());
    // A Unicode file comes as UTF-8 (UTF-16 converted); any other in the first-run charset.
    const std::unique_ptr<LineDecoder> decoder =
        excerpt.unicode ? std::make_unique<UnicodeDecoder>(TextEncoding::Utf8)
                        : makeLineDecoder(look.charset);
    const QImage thumbnail = drawThumbnail(excerpt.document, *decoder, style, size);
    return thumbnail.isNull() ? PngRowEncoder::File{} : encodePicture(thumbnail);
}

} // namespace

__attribute__((visibility("default"))) int vellumo_thumbnailer_draw(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const ThumbnailerOptions options = parseThumbnailerOptions(arguments);
        if (options.action != ThumbnailerOptions::Action::Make) {
            complain("the thumbnail module was asked for no thumbnail");
            return 1;
        }
        const OffscreenGui gui("vellumo-thumbnailer");
        OffscreenGui::exitNow(
            writeThumbnail(options, drawFileThumbnail(options.input, options.size)));
    } catch (const std::exception& error) {
        complain(error.what());
        return 1;
    }
}
