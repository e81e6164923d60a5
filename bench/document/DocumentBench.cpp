// Times the document core: decoding one 80-byte line in every charset and in Unicode, telling
// the encoding of 100 MB of text (the art itself, the same bytes made ASCII, the art in UTF-8),
// and reading a 100 MB file (time, memory held, peak resident memory), in CP437 and in UTF-8.
//
//   vellumo-bench-document                 all of it, on a generated file in the temp folder
//   vellumo-bench-document --generate FILE [MB]   only writes a CP437 art file (default 100 MB)
//   vellumo-bench-document --read FILE     only times reading FILE
//   vellumo-bench-document --index FILE    maps FILE as the window does and prints the seconds
//                                          to a complete line index, the line count and the
//                                          anonymous memory held (RssAnon) once indexed
#include "core/charsets/LineDecoder.h"
#include "core/charsets/UnicodeDecoder.h"
#include "core/document/DocumentReader.h"
#include "core/document/TextEncoding.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <utility>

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
    // The same line as a tool of today writes it.
    std::string utf8;
    vellumo::makeLineDecoder(vellumo::kOemCharset)->appendUtf8(line, utf8);
    const vellumo::UnicodeDecoder unicode(vellumo::TextEncoding::Utf8);
    vellumo::DecodedLine decoded;
    std::string out;
    constexpr std::size_t kCalls = 200000;
    const double decodeNs = bestNanoseconds(kCalls, [&] {
        unicode.decode(utf8, decoded);
        asm volatile("" : : "r"(decoded.text.data()) : "memory");
    });
    const double utf8Ns = bestNanoseconds(kCalls, [&] {
        out.clear();
        unicode.appendUtf8(utf8, out);
        asm volatile("" : : "r"(out.data()) : "memory");
    });
    std::printf("%-15s %6s %14.1f %16.1f\n", "UTF-8", "-", decodeNs, utf8Ns);
}

std::string wholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The art with every line in UTF-8, as a tool of today writes it.
std::string inUtf8(const std::string& art) {
    const auto dos = vellumo::makeLineDecoder(vellumo::kOemCharset);
    const vellumo::Document document = vellumo::Document::fromBytes(art);
    std::string utf8;
    utf8.reserve(art.size() * 3);
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        dos->appendUtf8(document.line(i), utf8);
        utf8 += "\r\n";
    }
    return utf8;
}

// What the trailer and detection add to making a document of bytes already read: the reading
// rule alone (as before they came) against the whole file's treatment, on the same bytes.
void benchWholeFileCost(const char* name, const std::string& bytes) {
    std::size_t lines = 0;
    const double plainNs = bestNanoseconds(
        1, [&] { lines = vellumo::Document::fromBytes(std::string(bytes)).lineCount(); });
    const double wholeNs = bestNanoseconds(
        1, [&] { lines = vellumo::Document::fromFile(std::string(bytes)).lineCount(); });
    std::printf("  %-17s fromBytes %7.1f ms   fromFile %7.1f ms   (%zu lines)\n", name,
                plainNs / 1e6, wholeNs / 1e6, lines);
}

// What detection costs on a whole file's bytes: at once for art that is not UTF-8, over every
// byte for ASCII (the fast path) and for well-formed UTF-8.
void benchDetection(const std::string& art, const std::string& utf8) {
    std::string ascii = art;
    for (char& c : ascii) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            c = '#';
        }
    }
    std::printf("Telling the encoding (best of 5 rounds)\n");
    for (const auto& [name, text] : {std::pair<const char*, const std::string&>{"CP437 art", art},
                                     {"the same, ASCII", ascii},
                                     {"the art in UTF-8", utf8}}) {
        vellumo::TextEncoding found{};
        const double ns = bestNanoseconds(1, [&] { found = vellumo::detectTextEncoding(text); });
        std::printf("  %-17s %6.1f MB %8.2f ms %8.1f GB/s  %.*s\n", name,
                    static_cast<double>(text.size()) / 1e6, ns / 1e6,
                    static_cast<double>(text.size()) / ns,
                    static_cast<int>(vellumo::textEncodingName(found).size()),
                    vellumo::textEncodingName(found).data());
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
    std::printf("  size            %.1f MB, %zu lines, %.*s\n", size / 1e6, document.lineCount(),
                static_cast<int>(vellumo::textEncodingName(document.encoding()).size()),
                vellumo::textEncodingName(document.encoding()).data());
    std::printf("  time            %.1f ms (%.0f MB/s)\n", elapsed * 1e3, size / 1e6 / elapsed);
    std::printf("  memoryUsage     %.1f MB (%.3f x file size)\n",
                static_cast<double>(document.memoryUsage()) / 1e6,
                static_cast<double>(document.memoryUsage()) / size);
    std::printf("  peak RSS growth %.1f MB\n",
                static_cast<double>(rssAfter - rssBefore) * 1024 / 1e6);
}

// The anonymous resident memory of this process, in KiB: memory of its own, not the pages of
// files it maps.
long residentAnonymousKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0) {
            return std::strtol(line.c_str() + 8, nullptr, 10);
        }
    }
    return -1;
}

void benchIndexing(const fs::path& file) {
    const long anonymousBefore = residentAnonymousKib();
    const auto start = Clock::now();
    vellumo::Document document = vellumo::openDocument(file);
    const double shown = seconds(Clock::now() - start);
    const std::size_t firstLines = document.lineCount();
    document.waitUntilIndexed();
    const double indexed = seconds(Clock::now() - start);
    const long anonymousAfter = residentAnonymousKib();
    std::printf("openDocument %s\n", file.c_str());
    std::printf("  opened          %.4f s, %zu lines known at once\n", shown, firstLines);
    std::printf("  indexed         %.3f s\n", indexed);
    std::printf("  lines           %zu\n", document.lineCount());
    std::printf("  RssAnon         %ld KiB (%+ld KiB while open)\n", anonymousAfter,
                anonymousAfter - anonymousBefore);
    std::printf("  memoryUsage     %.1f MB\n", static_cast<double>(document.memoryUsage()) / 1e6);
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
        if (mode == "--index" && argc > 2) {
            benchIndexing(argv[2]);
            return 0;
        }
        if (!mode.empty()) {
            std::fprintf(stderr, "usage: %s [--generate FILE [MB] | --read FILE | --index FILE]\n",
                         argv[0]);
            return 2;
        }
        benchDecoding();
        const fs::path file = fs::temp_directory_path() / "vellumo-bench-100mb.nfo";
        generate(file, 100);
        std::printf("\n");
        benchReading(file);
        const std::string art = wholeFile(file);
        const std::string utf8 = inUtf8(art);
        std::printf("\n");
        benchDetection(art, utf8);
        std::printf("\nMaking a document of bytes in memory (best of 5, copy included)\n");
        benchWholeFileCost("CP437 art", art);
        benchWholeFileCost("the art in UTF-8", utf8);
        const fs::path utf8File = fs::temp_directory_path() / "vellumo-bench-utf8.nfo";
        std::ofstream(utf8File, std::ios::binary)
            .write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
        std::printf("\n");
        benchReading(utf8File);
        fs::remove(utf8File);
        fs::remove(file);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
