// Times the document core: decoding one 80-byte line in every charset, and reading a 100 MB
// file (time, memory held, peak resident memory).
//
//   vellumo-bench-document                 all of it, on a generated file in the temp folder
//   vellumo-bench-document --generate FILE [MB]   only writes a CP437 art file (default 100 MB)
//   vellumo-bench-document --read FILE     only times reading FILE
#include "core/charsets/LineDecoder.h"
#include "core/document/DocumentReader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

long peakResidentKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A line of the kind found in release notes: box edges, shading and text, 80 bytes.
std::string artLine(unsigned seed) {
    static const char kShades[] = "\xB0\xB1\xB2\xDB\xDC\xDF\xDD\xDE";
    std::string line = "\xBA";
    for (unsigned i = 0; line.size() < 20; ++i) {
        line.push_back(kShades[(seed + i) % 8]);
    }
    line += "  Release . . . . : Vellumo text art  ";
    while (line.size() < 79) {
        line.push_back(kShades[(seed * 7 + line.size()) % 8]);
    }
    line.push_back('\xBA');
    return line;
}

// Writes about `megabytes` MB of CP437 art with CR LF line ends.
void generate(const fs::path& file, std::size_t megabytes) {
    std::string block;
    for (unsigned seed = 0; seed < 256; ++seed) {
        block += artLine(seed) + "\r\n";
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::size_t target = megabytes * 1000 * 1000;
    for (std::size_t written = 0; written < target; written += block.size()) {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::exit(1);
    }
}

// Best time per call over a few rounds, in nanoseconds.
template <typename Work> double bestNanoseconds(std::size_t calls, Work&& work) {
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < calls; ++i) {
            work();
        }
        best = std::min(best, seconds(Clock::now() - start) * 1e9 / static_cast<double>(calls));
    }
    return best;
}

void benchDecoding() {
    const std::string line = artLine(3);
    std::printf("Decoding one %zu-byte line (best of 5 rounds)\n", line.size());
    std::printf("%-15s %6s %14s %16s\n", "charset", "page", "decode ns/line", "appendUtf8 ns/line");
    for (const vellumo::Charset& charset : vellumo::charsets()) {
        const auto decoder = vellumo::makeLineDecoder(charset.code);
        vellumo::DecodedLine decoded;
        std::string utf8;
        constexpr std::size_t kCalls = 200000;
        const double decodeNs = bestNanoseconds(kCalls, [&] {
            decoder->decode(line, decoded);
            asm volatile("" : : "r"(decoded.text.data()) : "memory");
        });
        const double utf8Ns = bestNanoseconds(kCalls, [&] {
            utf8.clear();
            decoder->appendUtf8(line, utf8);
            asm volatile("" : : "r"(utf8.data()) : "memory");
        });
        std::printf("%-15.*s %6d %14.1f %16.1f\n", static_cast<int>(charset.caption.size()),
                    charset.caption.data(), charset.codePage, decodeNs, utf8Ns);
    }
}

void benchReading(const fs::path& file) {
    const long rssBefore = peakResidentKib();
    const auto start = Clock::now();
    const vellumo::Document document = vellumo::readDocument(file);
    const double elapsed = seconds(Clock::now() - start);
    const long rssAfter = peakResidentKib();
    const double size = static_cast<double>(fs::file_size(file));
    std::printf("readDocument %s\n", file.c_str());
    std::printf("  size            %.1f MB, %zu lines\n", size / 1e6, document.lineCount());
    std::printf("  time            %.1f ms (%.0f MB/s)\n", elapsed * 1e3, size / 1e6 / elapsed);
    std::printf("  memoryUsage     %.1f MB (%.3f x file size)\n",
                static_cast<double>(document.memoryUsage()) / 1e6,
                static_cast<double>(document.memoryUsage()) / size);
    std::printf("  peak RSS growth %.1f MB\n",
                static_cast<double>(rssAfter - rssBefore) * 1024 / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "--generate" && argc > 2) {
            generate(argv[2], argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 100);
            return 0;
        }
        if (mode == "--read" && argc > 2) {
            benchReading(argv[2]);
            return 0;
        }
        if (!mode.empty()) {
            std::fprintf(stderr, "usage: %s [--generate FILE [MB] | --read FILE]\n", argv[0]);
            return 2;
        }
        benchDecoding();
        const fs::path file = fs::temp_directory_path() / "vellumo-bench-100mb.nfo";
        generate(file, 100);
        std::printf("\n");
        benchReading(file);
        fs::remove(file);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
