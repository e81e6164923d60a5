// Times the ANSI interpreter on generated art of the kind BBS art packs hold: 80-column rows of
// shaded blocks and letters whose colors change every few cells (SGR with bold, blink and
// backgrounds), cursor steps over empty stretches, CR LF row ends, and now and then 256-color
// and 24-bit colors. Prints MB/s of ANSI into cells, best of a few rounds, by the clock and by
// the processor time the process was given (the two part when other work shares the machine).
// Then times files that erase over and over a screen they made tall with one cursor step:
// erasing must cost what the art draws, not what the screen could hold. Last, reads the art and
// the worst of those files from a file in steps, as the window does while it shows them: the
// longest step is how long the window's events wait.
//
//   vellumo-bench-ansi [ROWS]        (default 60 000 rows, about 15 MB)
#include "core/ansi/AnsiArtReading.h"
#include "core/ansi/AnsiInterpreter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string generateArt(std::size_t rows) {
    static const char kShades[] = "\xB0\xB1\xB2\xDB\xDC\xDF\xDD\xDE";
    std::mt19937 random(15);
    const auto pick = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    std::string art = "\x1B[0m\x1B[2J";
    char sequence[48];
    for (std::size_t row = 0; row < rows; ++row) {
        // A full row wraps by itself, as art drawn for the DOS console relies on; every
        // eighth row stops a column short and ends with CR LF instead.
        const unsigned rowWidth = row % 8 == 7 ? 79 : 80;
        for (unsigned column = 0; column < rowWidth;) {
            const unsigned kind = pick(20);
            if (kind < 12) {
                std::snprintf(sequence, sizeof sequence, "\x1B[%u;%u;%um", pick(2) * 5,
                              30 + pick(8), 40 + pick(8));
            } else if (kind < 14) {
                std::snprintf(sequence, sizeof sequence, "\x1B[%u;%um", pick(2), 30 + pick(8));
            } else if (kind < 15) {
                std::snprintf(sequence, sizeof sequence, "\x1B[38;5;%u;48;5;%um", pick(256),
                              pick(256));
            } else if (kind < 16) {
                std::snprintf(sequence, sizeof sequence, "\x1B[1;%u;%u;%ut", pick(256), pick(256),
                              pick(256));
            } else if (kind < 17 && column < 70) {
                const unsigned step = 1 + pick(8);
                std::snprintf(sequence, sizeof sequence, "\x1B[%uC", step);
                column += step;
            } else {
                sequence[0] = '\0';
            }
            art += sequence;
            const unsigned run = std::min(1 + pick(6), rowWidth - column);
            for (unsigned i = 0; i < run; ++i) {
                art.push_back(pick(4) == 0 ? static_cast<char>('A' + pick(26)) : kShades[pick(8)]);
            }
            column += run;
        }
        art += rowWidth < 80 ? "\x1B[0m\r\n" : "\x1B[0m";
    }
    return art;
}

struct EraseBomb {
    const char* name;
    std::string text;
    std::size_t width;
};

// A cursor step to the bottom of the most rows a screen holds, one character there, then
// the same erase over and over.
std::string eraseBomb(std::size_t steps, const std::string& erase, std::size_t bytes) {
    std::string text;
    for (std::size_t i = 0; i < steps; ++i) {
        text += "\x1B[99999B";
    }
    text += "x";
    while (text.size() + erase.size() <= bytes) {
        text += erase;
    }
    return text;
}

void timeEraseBombs() {
    const std::size_t kilobytes = 10 << 10;
    const EraseBomb bombs[] = {
        {"clear screen", eraseBomb(1, "\x1B[2J", kilobytes), 80},
        {"clear screen, 1 column", eraseBomb(80, "\x1B[2J", 1536), 1},
        {"home, erase to the end", eraseBomb(1, "\x1B[H\x1B[J", kilobytes), 80},
        {"bottom, erase from the start", eraseBomb(1, "\x1B[1J", kilobytes), 80},
        {"home, erase the line", eraseBomb(1, "\x1B[H\x1B[2K", kilobytes), 80},
        {"clear, step down, draw", eraseBomb(0, "\x1B[2J\x1B[99999Bx", kilobytes), 80},
        {"same, in two colors",
         eraseBomb(0, "\x1B[41m\x1B[2J\x1B[99999Bx\x1B[42m\x1B[2J\x1B[99999Bx", kilobytes), 80},
        {"home, erase in two colors", eraseBomb(1, "\x1B[H\x1B[41m\x1B[J\x1B[42m\x1B[J", kilobytes),
         80},
    };
    std::printf("erase bombs:\n");
    for (const EraseBomb& bomb : bombs) {
        const auto start = Clock::now();
        const double processorStart = processorSeconds();
        const vellumo::AnsiScreen screen = vellumo::interpretAnsi(bomb.text, {.width = bomb.width});
        const double processor = processorSeconds() - processorStart;
        const double clock = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("  %-30s %6zu bytes  %9.1f ms by the clock  %9.1f ms processor  %zu rows\n",
                    bomb.name, bomb.text.size(), clock * 1e3, processor * 1e3, screen.height());
    }
}

// Reads a file as the window reads art while it shows it, a step of `stepBytes` at a time: the
// whole reading, and the longest step, which holds the window's events back.
void timeSteps(const char* name, const std::string& text, std::size_t width,
               std::size_t stepBytes) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vellumo-bench-ansi-" + std::to_string(getpid()));
    {
        // The end of the text, and a SAUCE record of ANSI art `width` columns wide.
        std::string record = "\x1A"
                             "SAUCE00";
        record.resize(1 + 90, ' ');
        record.append(4, '\0');
        record += '\x01';
        record += '\x01';
        record += static_cast<char>(width & 0xFF);
        record += static_cast<char>(width >> 8);
        record.resize(1 + 128, '\0');
        std::ofstream out(file, std::ios::binary);
        out << text << record;
    }
    const auto start = Clock::now();
    std::unique_ptr<vellumo::AnsiArtReading> reading = vellumo::AnsiArtReading::open(file);
    double longest = 0;
    std::size_t steps = 0;
    for (bool done = false; !done; ++steps) {
        const auto stepStart = Clock::now();
        done = reading->readMore(stepBytes).done;
        longest =
            std::max(longest, std::chrono::duration<double>(Clock::now() - stepStart).count());
    }
    const double whole = std::chrono::duration<double>(Clock::now() - start).count();
    std::filesystem::remove(file);
    std::printf("  %-30s %3zu KB steps: %8.1f ms in %6zu steps, the longest %7.2f ms\n", name,
                stepBytes >> 10, whole * 1e3, steps, longest * 1e3);
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t rows = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 60'000;
    const std::string art = generateArt(rows);
    const double megabytes = static_cast<double>(art.size()) / 1e6;
    std::printf("ANSI art: %.1f MB, %zu rows of 80 columns\n", megabytes, rows);

    double best = 1e300;
    double bestProcessor = 1e300;
    std::size_t height = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        const double processorStart = processorSeconds();
        const vellumo::AnsiScreen screen = vellumo::interpretAnsi(art);
        bestProcessor = std::min(bestProcessor, processorSeconds() - processorStart);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        height = screen.height();
        if (screen.wasCut()) {
            std::printf("(cut at %zu rows)\n", screen.mostRows());
        }
    }
    const double cells = static_cast<double>(height) * 80;
    std::printf("interpretAnsi, %zu rows:\n", height);
    std::printf("  by the clock     %7.1f ms  %5.0f MB/s  %5.1f million cells/s\n", best * 1e3,
                megabytes / best, cells / best / 1e6);
    std::printf("  processor time   %7.1f ms  %5.0f MB/s  %5.1f million cells/s\n",
                bestProcessor * 1e3, megabytes / bestProcessor, cells / bestProcessor / 1e6);
    timeEraseBombs();
    std::printf("read from a file a step at a time:\n");
    for (const std::size_t kilobytes : {4, 16, 64}) {
        timeSteps("the art", art, 80, kilobytes << 10);
        timeSteps("clear screen, 1 column", eraseBomb(80, "\x1B[2J", 64 << 10), 1, kilobytes << 10);
    }
    return 0;
}
