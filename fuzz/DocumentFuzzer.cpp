// Any bytes as a file: the line index must agree with the reading rule, and reading in pieces
// must give the same lines as reading the whole.
#include "FuzzCheck.h"
#include "core/document/Document.h"
#include "core/document/LineSplitter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const vellumo::Document document = vellumo::Document::fromBytes(bytes);

    // The text is everything before the first NUL; lines and breaks must add up to it exactly.
    const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\0'));
    std::size_t at = 0;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        const std::string_view line = document.line(i);
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
        FUZZ_CHECK(text.substr(at, line.size()) == line);
        at += line.size();
        if (at < text.size()) {
            // A break follows every line but the last, which may end the text without one.
            FUZZ_CHECK(text[at] == '\r' || text[at] == '\n');
            at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
        } else {
            FUZZ_CHECK(i + 1 == document.lineCount());
        }
    }
    FUZZ_CHECK(at == text.size());
    FUZZ_CHECK(document.memoryUsage() >= text.size());

    // The same bytes in pieces whose size the first byte picks.
    const std::size_t pieceSize = size == 0 ? 1 : data[0] % 17 + 1;
    vellumo::LineSplitter splitter;
    std::size_t next = 0;
    bool same = true;
    const auto compare = [&](std::string_view line) {
        same = same && next < document.lineCount() && document.line(next) == line;
        ++next;
        return true;
    };
    for (std::size_t start = 0; start < size; start += pieceSize) {
        if (!splitter.feed(std::string_view(bytes).substr(start, pieceSize), compare)) {
            break;
        }
    }
    splitter.finish(compare);
    FUZZ_CHECK(same);
    FUZZ_CHECK(next == document.lineCount());
    return 0;
}
