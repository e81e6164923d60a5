// Sample art for bench/export/compare-png.sh, and the time each stage of a picture takes.
//
//   vellumo-bench-export --generate art FILE    about 10 KB: 124 lines of 79 columns
//   vellumo-bench-export --generate wide FILE   about 1 MB: 1996 lines of 499 columns
//   vellumo-bench-export FILE [POINTS]          reading, laying out, and drawing and encoding
//                                               (at once, on two threads) the picture of FILE
//                                               in this process, best of five
#include "core/document/ArtExcerpt.h"
#include "render/ArtFont.h"
#include "render/ArtPicture.h"
#include "render/OffscreenGui.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace vellumo;
using Clock = std::chrono::steady_clock;

// CP437 art of frames, shades, blocks and a little text, the same on every run.
std::string artLine(unsigned row, std::size_t columns) {
    // Eleven fill bytes, the last a space; the index below takes sizeof kFill - 1 so the string's
    // closing zero is never picked.
    static const char kFill[] = "\xB0\xB1\xB2\xDB\xDC\xDF\xDD\xDE\xC4\xB3 ";
    static const std::string kText = " Vellumo release ";
    std::string line = "\xBA";
    // Seeding from the row makes each row different yet the same on every run; unsigned arithmetic
    // wraps, so these multiplications are well defined.
    unsigned state = row * 2654435761U + 12345U;
    while (line.size() < columns - 1) {
        state = state * 1103515245U + 12345U;
        // About one step in 23 inserts the text, cut to the room left so the line never passes
        // columns - 1 bytes.
        if ((state >> 16) % 23 == 0) {
            line += kText.substr(0, columns - 1 - line.size());
            continue;
        }
        const char fill = kFill[(state >> 20) % (sizeof kFill - 1)];
        // A run of 1 to 6 copies of one fill byte, clipped to the room left: with 79 columns and a
        // line already 76 bytes long, the room is 2, so a run of 5 becomes 2.
        line.append(std::min<std::size_t>(1 + (state >> 8) % 6, columns - 1 - line.size()), fill);
    }
    // The loop stops at exactly columns - 1 bytes, so with the closing edge every line is exactly
    // `columns` bytes long; columns must be at least 2.
    return line + "\xBA";
}

// Returns the process exit code: 1 for an unknown kind or a failed write, 0 otherwise.
int generate(const std::string& kind, const char* file) {
    const bool wide = kind == "wide";
    if (!wide && kind != "art") {
        std::fprintf(stderr, "unknown sample '%s' (art or wide)\n", kind.c_str());
        return 1;
    }
    const std::size_t columns = wide ? 499 : 79;
    const unsigned lines = wide ? 1996 : 124;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (unsigned row = 0; row < lines; ++row) {
        out << artLine(row, columns) << "\r\n";
    }
    // The stream's failure state sticks, so one check after all the writes catches a failure on
    // any line.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file);
        return 1;
    }
    return 0;
}

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Each of the three stages keeps its own best over the five rounds, so the printed times may come
// from different rounds; the size and byte count come from the last round.
int timeStages(const char* file, int points) {
    const OffscreenGui gui("vellumo-bench-export");
    const ArtPainter painter({artFont(points), QColor(0, 255, 255), QColor(0, 0, 128)}, 1.0);
    double read = 1e300, layout = 1e300, picture = 1e300;
    QSize size;
    std::size_t bytes = 0;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        // The read stage includes working out the cell limits and making the decoder, not only
        // reading the file.
        const CellLimits cells = cellLimits(painter.grid(), PictureLimits{});
        const ArtExcerpt excerpt = readArtExcerpt(file, {cells.rows, cells.columns * 4 + 8});
        const auto decoder = makeLineDecoder(kOemCharset);
        const auto t1 = Clock::now();
        const PictureLayout fitted =
            fitPicture(excerpt.document, *decoder, painter.grid(), PictureLimits{});
        const auto t2 = Clock::now();
        const PngRowEncoder::File png = drawPicture(painter, excerpt.document, *decoder, fitted);
        const auto t3 = Clock::now();
        read = std::min(read, milliseconds(t1 - t0));
        layout = std::min(layout, milliseconds(t2 - t1));
        picture = std::min(picture, milliseconds(t3 - t2));
        // The picture's pixel size is the fitted cell count times the cell size of the painter's
        // grid.
        size = QSize(static_cast<int>(fitted.columns) * painter.grid().cellWidth,
                     static_cast<int>(fitted.rows) * painter.grid().cellHeight);
        bytes = png.head.size() + png.body.size();
    }
    std::printf("picture  %d x %d pixels, %.1f MB of pixels, PNG %.1f KB\n", size.width(),
                size.height(), size.width() * double(size.height()) / 1e6, bytes / 1e3);
    std::printf("read     %8.2f ms\nlayout   %8.2f ms\ndraw and encode %8.2f ms\n", read, layout,
                picture);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--generate") {
        return generate(argv[2], argv[3]);
    }
    if (argc == 2 || argc == 3) {
        // POINTS defaults to 10; atoi gives 0 for text that is not a number.
        return timeStages(argv[1], argc == 3 ? std::atoi(argv[2]) : 10);
    }
    std::fprintf(stderr,
                 "usage: %s --generate art|wide FILE\n"
                 "       %s FILE [POINTS]\n",
                 argv[0], argv[0]);
    return 1;
}
