// vellumo-thumbnailer: PNG previews of text art for file managers, by the freedesktop.org
// thumbnailer convention (see vellumo.thumbnailer).
#include "bitmap/ArtCharacters.h"
#include "bitmap/GlyphMaskCache.h"
#include "bitmap/ScreenThumbnail.h"
#include "core/ansi/ArtScreen.h"
#include "core/files/RunningExecutable.h"
#include "core/options/ThumbnailerOptions.h"
#include "vellumo-thumbnailer/ThumbnailFile.h"
#include "vellumo-thumbnailer/ThumbnailerEntry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace vellumo;

constexpr const char* kProgram = "vellumo-thumbnailer";

// The thumbnail of art whose glyph masks are at hand, drawn and written here; nullopt, having
// done and said nothing, for any other file (or one that cannot be read: the module says why).
std::optional<int> makeThumbnailFromMasks(const ThumbnailerOptions& options) {
    std::optional<ArtScreen> art;
    try {
        art = readArtScreen(options.input, thumbnailAnsiLimits());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!art) {
        return std::nullopt;
    }
    // The first-run charset is OEM: the art's own code page draws its bytes. What stands in for
    // IBM's glyphs goes unsaid, as in the module: the thumbnailer speaks only of what failed.
    std::string note;
    const std::optional<GlyphMasks> masks =
        keptArtScreenMasks(*art, screenCharactersOf(art->font.codePage),
                           GlyphMaskCache(GlyphMaskCache::userFolder()), note);
    if (!masks) {
        return std::nullopt;
    }
    return writeThumbnail(options, encodePixels(drawScreenThumbnail(*art, *masks, options.size)));
}

// Hands the thumbnail to the module with the GUI libraries, installed at a fixed place beside
// this program.
int makeThumbnailInModule(int argc, char** argv) {
    const std::filesystem::path self = runningExecutable();
    if (self.empty()) {
        complain("cannot find the thumbnail module: the system does not say where this program is");
        return 1;
    }
    const std::filesystem::path module =
        (self.parent_path() / VELLUMO_THUMBNAILER_MODULE).lexically_normal();
    const std::string cannotLoad = "cannot load the thumbnail module \"" + module.string() + "\": ";
    if (::access(module.c_str(), R_OK) != 0) {
        complain(cannotLoad + std::strerror(errno));
        return 1;
    }
    void* loaded = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        loaded ? reinterpret_cast<ThumbnailerEntry>(::dlsym(loaded, kThumbnailerEntry)) : nullptr;
    if (!entry) {
        const char* why = ::dlerror();
        complain(cannotLoad + (why ? why : "no entry point"));
        return 1;
    }
    return entry(argc, argv);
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
        if (const std::optional<int> status = makeThumbnailFromMasks(options)) {
            return *status;
        }
        return makeThumbnailInModule(argc, argv);
    } catch (const std::exception& error) {
        complain(error.what());
        return 1;
    }
}
