#pragma once

#include "core/charsets/LineDecoder.h"
#include "core/view/LineColumns.h"
#include "core/view/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace vellumo {

// What a view keeps of the lines it has shown, so that a repaint or a caret move costs a lookup
// rather than a scan: for each line, where its characters and columns lie (its LineColumns and
// their checkpoints), and the stretch of it last decoded for the screen.
//
// Bounded: once it holds kLimit lines, the next new one starts it afresh. A view shows far
// fewer, so only paging through a long file gets there, and the bound keeps memory in step with
// the screen rather than with the file. References it hands out stay valid until it is
// cleared, given another decoder or starts afresh, and it never starts afresh while a Hold
// lives.
//
// Holds the text and the decoder by reference: both must outlive it, and it must be cleared
// whenever the text changes and given the new decoder whenever that does.
class ShownLineCache {
public:
    static constexpr std::size_t kLimit = 4096;

    ShownLineCache(const TextLines& text, const LineDecoder& decoder) noexcept
        : text_(&text), decoder_(&decoder) {}

    ShownLineCache(const ShownLineCache&) = delete;
    ShownLineCache& operator=(const ShownLineCache&) = delete;

    const TextLines& text() const { return *text_; }

    // Forgets every line: the text has changed.
    void clear() noexcept { lines_.clear(); }
    // Forgets every line and decodes with `decoder` from now on.
    void decodeWith(const LineDecoder& decoder) noexcept;
    // Forgets every line and reads them from `text` from now on, for a view that shows text of
    // another kind; the same rules hold for it as for the first.
    void readFrom(const TextLines& text) noexcept {
        lines_.clear();
        text_ = &text;
    }

    // Lines kept.
    std::size_t size() const noexcept { return lines_.size(); }

    // Where a line's characters and columns lie. line < text().lineCount(). May throw
    // std::bad_alloc.
    LineColumns& columns(std::size_t line);

    // The characters of a line that show in columns [fromColumn, toColumn), as
    // LineColumns::decodeStretch gives them: decoded once, and kept for as long as they are asked
    // for with the same columns. Throws what decoding throws; a stretch whose decoding failed is
    // decoded afresh the next time.
    const DecodedLine& stretch(std::size_t line, std::uint64_t fromColumn, std::uint64_t toColumn);

    // Stands in for a line that cannot be decoded: the reason, in its place, starting at
    // `fromColumn` so that it can be read however far the view is scrolled. There is one such
    // line: each call rewrites it. Never throws; without memory even for the reason, it is
    // empty.
    const DecodedLine& unshown(std::string_view reason, std::uint64_t fromColumn) noexcept;

    // While one lives, every line the cache hands out stays where it is, however many there
    // are, as a paint that holds on to the lines it has drawn needs; the bound waits until the
    // last Hold ends. One made on a full cache empties it first, so that its lines start with
    // room.
    class Hold {
    public:
        explicit Hold(ShownLineCache& cache) noexcept;
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ShownLineCache& cache_;
    };

private:
    struct ShownLine {
        explicit ShownLine(LineColumns lineColumns) : columns(lineColumns) {}
        LineColumns columns;
        std::uint64_t fromColumn = 0;
        std::uint64_t toColumn = 0;
        bool decoded = false;
        DecodedLine stretch;
    };

    ShownLine& shownLine(std::size_t line);
    bool full() const noexcept { return lines_.size() >= kLimit; }

    const TextLines* text_;
    const LineDecoder* decoder_;
    std::unordered_map<std::size_t, ShownLine> lines_;
    DecodedLine unshownLine_;
    int holds_ = 0;
};

} // namespace vellumo
