// vellumo-thumbnailer: PNG previews of text art for file managers, by the freedesktop.org
// thumbnailer convention (see vellumo.thumbnailer).
#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/ArtScreen.h"
#include "core/charsets/LineDecoder.h"
#include "core/charsets/UnicodeDecoder.h"
#include "core/document/ArtExcerpt.h"
#include "core/files/AtomicOutputFile.h"
#include "core/options/ThumbnailerOptions.h"
#include "core/settings/Settings.h"
#include "render/ArtFont.h"
#include "render/ArtPicture.h"
#include "render/ColorConversion.h"
#include "render/OffscreenGui.h"
#include "render/ScreenFont.h"
#include "render/Thumbnail.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vellumo;

constexpr const char* kProgram = "vellumo-thumbnailer";

void complain(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
}

// ANSI art in its own colors and the screen font its SAUCE record names (in the text font when
// that is not installed); any other file as text, in the viewer's first-run look: the art as a
// new user sees it.
QImage drawFileThumbnail(const std::string& input, int size) {
    const Settings look;
    const ArtStyle style{artFont(look.fontSize), colorFromRef(look.fontColor),
                         colorFromRef(look.backgroundColor)};
    if (const auto art = readArtScreen(input, thumbnailAnsiLimits())) {
        // The first-run charset is OEM: the art's own code page draws its bytes.
        std::string problem;
        const std::optional<GlyphMasks> masks =
            artScreenMasks(*art, screenCharactersOf(art->font.codePage), problem);
        if (masks) {
            return drawScreenThumbnail(*art, *masks, size);
        }
        complain(problem);
        return drawAnsiThumbnail(art->cells, *makeLineDecoder(look.charset), style, size);
    }
    const ArtExcerpt excerpt = readArtExcerpt(input, thumbnailExcerptLimits());
    // A Unicode file comes as UTF-8 (UTF-16 converted); any other in the first-run charset.
    const std::unique_ptr<LineDecoder> decoder =
        excerpt.unicode ? std::make_unique<UnicodeDecoder>(TextEncoding::Utf8)
                        : makeLineDecoder(look.charset);
    return drawThumbnail(excerpt.document, *decoder, style, size);
}

int makeThumbnail(const ThumbnailerOptions& options) {
    const QImage thumbnail = drawFileThumbnail(options.input, options.size);
    AtomicOutputFile png(options.output);
    if (png.replaces(options.input)) {
        complain("the thumbnail would replace the file it shows: \"" + options.output + "\"");
        return 1;
    }
    if (!png.open()) {
        complain("cannot write \"" + options.output + "\": " + png.error());
        return 1;
    }
    const PngRowEncoder::File picture =
        thumbnail.isNull() ? PngRowEncoder::File{} : encodePicture(thumbnail);
    if (picture.empty()) {
        complain("not enough memory for the thumbnail");
        return 1;
    }
    if (!png.commit({picture.head, picture.body})) {
        complain("cannot write \"" + options.output + "\": " + png.error());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const ThumbnailerOptions options = parseThumbnailerOptions(arguments);
        switch (options.action) {
        case ThumbnailerOptions::Action::ShowHelp:
            std::fputs(thumbnailerHelpText(kProgram).c_str(), stdout);
            return 0;
        case ThumbnailerOptions::Action::ShowVersion:
            std::printf("%s %s\n", kProgram, VELLUMO_VERSION);
            return 0;
        case ThumbnailerOptions::Action::Error:
            complain(options.error + "\nTry '" + kProgram + " --help' for more information.");
            return 1;
        case ThumbnailerOptions::Action::Make:
            break;
        }
        const OffscreenGui gui(kProgram);
        OffscreenGui::exitNow(makeThumbnail(options));
    } catch (const std::exception& error) {
        complain(error.what());
        return 1;
    }
}
