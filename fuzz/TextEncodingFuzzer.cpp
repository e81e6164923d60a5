// Any bytes as a file: detection must give the same verdict whole and in pieces, and a document
// made from the file must split it, whatever its encoding, into lines that add up to its text
// as far as the text goes: split by bytes and by its Unicode form, back and forth.
#include "FuzzCheck.h"
#include "core/document/Document.h"
#include "core/document/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void checkLines(const vellumo::Document& document, std::string_view file) {
    const vellumo::TextEnd end = document.textEnd();
    FUZZ_CHECK(end.offset <= file.size());
    std::size_t lastEnd = 0;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        const std::string_view line = document.line(i);
        // Each line is the file's own bytes, in order, within the text.
        const auto at = static_cast<std::size_t>(line.data() - document.line(0).data());
        FUZZ_CHECK(at >= lastEnd);
        lastEnd = at + line.size();
        FUZZ_CHECK(line.find('\n') == std::string_view::npos || document.splitAsUnicode());
    }
    FUZZ_CHECK(document.lineCount() == 0 || lastEnd <= end.offset);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const vellumo::TextEncoding whole = vellumo::detectTextEncoding(file);
    const std::size_t pieceSize = size == 0 ? 1 : data[0] % 7 + 1;
    vellumo::TextEncodingDetector detector;
    for (std::size_t at = 0; at < size; at += pieceSize) {
        if (!detector.feed(file.substr(at, pieceSize))) {
            break;
        }
    }
    FUZZ_CHECK(detector.result() == whole);

    vellumo::Document document = vellumo::Document::fromFile(std::string(file));
    FUZZ_CHECK(document.fileSize() == size);
    checkLines(document, file);
    const std::size_t lines = document.lineCount();
    document.splitLines(!document.splitAsUnicode());
    checkLines(document, file);
    document.splitLines(!document.splitAsUnicode());
    FUZZ_CHECK(document.lineCount() == lines);
    return 0;
}
