#include "vellumo-thumbnailer/ThumbnailFile.h"

#include "core/files/AtomicOutputFile.h"

#include <cstdio>

namespace vellumo {

void complain(const std::string& message) {
    std::fprintf(stderr, "vellumo-thumbnailer: %s\n", message.c_str());
}

int writeThumbnail(const ThumbnailerOptions& options, const PngRowEncoder::File& picture) {
    AtomicOutputFile png(options.output);
    if (png.replaces(options.input)) {
        complain("the thumbnail would replace the file it shows: \"" + options.output + "\"");
        return 1;
    }
    if (!png.open()) {
        complain("cannot write \"" + options.output + "\": " + png.error());
        return 1;
    }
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

} // namespace vellumo
