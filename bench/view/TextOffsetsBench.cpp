// Times what assistive technology asks of a large file's text, through TextOffsets: a file of
// lines of 79 bytes plus CR LF (1024 MB unless a size in MB is given; about 12.4 million lines
// for 1 GB), under code page 437 and under Shift JIS. For each: the first question about the
// text's start, the first characterCount (the whole text counted once), characterCount again,
// the place of an offset near the end and in the middle (one block of lines counted afresh),
// the offset of the last line's start, and one line's text. Core only: no window, no Qt.
//   vellumo-bench-text-offsets [MB]

#include "core/charsets/LineDecoder.h"
#include "core/document/Document.h"
#include "core/view/TextLines.h"
#include "core/view/TextOffsets.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using vellumo::Document;
using vellumo::TextOffsets;

class DocumentLines final : public vellumo::TextLines {
public:
    explicit DocumentLines(const Document& document) : document_(document) {}
    std::size_t lineCount() const override { return document_.lineCount(); }
    std::string_view line(std::size_t index) const override { return document_.line(index); }

private:
    const Document& document_;
};

void timed(const char* what, const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("  %-44s %10.2f ms\n", what, took.count());
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
    std::string bytes;
    // Box drawing, blocks and letters; in Shift JIS the high bytes pair up into wide characters.
    const std::string line =
        "\xC9\xCD\xCD\xBB Vellumo \xB0\xB1\xB2\xDB release notes \x82\xA0\x82\xA2 -------------"
        "---------------------------------\r\n";
    bytes.reserve(megabytes << 20);
    while (bytes.size() + line.size() <= megabytes << 20) {
        bytes += line;
    }
    const Document document = Document::fromBytes(std::move(bytes));
    const DocumentLines lines(document);
    std::printf("%zu MB, %zu lines\n", megabytes, document.lineCount());

    for (const vellumo::CharsetCode charset :
         {vellumo::CharsetCode{255}, vellumo::CharsetCode{128}}) {
        const std::unique_ptr<vellumo::LineDecoder> decoder = vellumo::makeLineDecoder(charset);
        TextOffsets offsets(lines, *decoder);
        std::printf("charset %d\n", charset);
        std::uint64_t size = 0;
        timed("caret offset at line 10 (first question)", [&] { offsets.offsetOf({10, 5}); });
        timed("characterCount, first time", [&] { size = offsets.size(); });
        timed("characterCount again", [&] { size = offsets.size(); });
        timed("place of an offset near the end", [&] { offsets.positionOf(size - 100); });
        timed("place of an offset in the middle", [&] { offsets.positionOf(size / 2); });
        timed("offset of the last line's start", [&] {
            offsets.offsetOf({document.lineCount() - 1, 0});
        });
        timed("a line's text in the middle", [&] {
            const std::size_t middle = lines.lineCount() / 2;
            const std::uint64_t start = offsets.lineStart(middle);
            offsets.text(start, start + offsets.lineLength(middle));
        });
        std::printf("  %llu code units\n", static_cast<unsigned long long>(size));
    }
}
