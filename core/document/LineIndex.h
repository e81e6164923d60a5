#pragma once

#include "core/document/IndexPacer.h"
#include "core/document/LineAt.h"
#include "core/document/TextEnd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vellumo {

// The text a LineIndex splits: bytes that stay where they are for as long as `owner` lives, the
// lines from `begin` on, and at most up to `limit` (a SAUCE trailer's start or the end of the
// file, told by `atLimit`). The text ends earlier at its first NUL (U+0000 for UTF-16).
struct IndexedText {
    std::string_view bytes;
    std::shared_ptr<const void> owner;
    std::size_t begin = 0;
    std::size_t limit = 0;
    LineUnits units;
    TextEnd::Reason atLimit = TextEnd::Reason::EndOfFile;
};

// How far indexing has got.
struct IndexProgress {
    // Lines known: whole lines, their breaks found; once done, the last line as well.
    std::size_t lines = 0;
    bool done = false;
    // Where the text ends; known once done.
    TextEnd end;
    // Where the bytes of the last line stop: the text's end once done, else `limit`.
    std::size_t scanEnd = 0;
    // The bytes of the lines known, their breaks left out.
    std::uint64_t lineBytes = 0;
};

// Where a text's lines start, learnt on a thread of its own so that a file of any size can be
// shown while its lines are still being counted, in memory that does not grow with the file:
// the start of every kLinesPerCheckpoint-th line is kept (8 bytes for 256 lines), and the lines
// between two such checkpoints are found again by scanning from the first when asked for.
//
// The thread holds the text's owner, never the index, and is stopped and joined when the index
// is destroyed. Lookups (line()) are for one thread, the one that owns the index; progress() may
// be asked from any.
class LineIndex {
public:
    static constexpr std::size_t kLinesPerCheckpoint = 256;

    // Indexes the first `atOnceUpTo` bytes at once (the first piece of a MiB at least), and the
    // rest, if any, on a thread of its own. A pacer, when given, holds the indexing where a test
    // wants it, at once as on the thread.
    LineIndex(IndexedText text, std::uint64_t atOnceUpTo, std::shared_ptr<IndexPacer> pacer);
    LineIndex(const LineIndex&) = delete;
    LineIndex& operator=(const LineIndex&) = delete;
    ~LineIndex();

    IndexProgress progress() const;
    // Blocks until the whole text is indexed.
    void waitUntilDone() const;

    // Where line `line` lies: [first, second) holds its bytes, its break left out. The line
    // must be one of `known`'s lines, a progress taken earlier.
    std::pair<std::size_t, std::size_t> line(std::size_t line, const IndexProgress& known) const;

    // The bytes of the lines before `line`, their breaks left out, for a line that starts a
    // checkpoint's block. line / kLinesPerCheckpoint < the blocks of `known`'s lines.
    std::uint64_t lineBytesBefore(std::size_t line) const;

    // Bytes held for the index: its checkpoints and the lines it keeps of the blocks last asked
    // about.
    std::size_t memoryUsage() const;

private:
    struct Shared;
    struct Scan;

    // The lines of one block of kLinesPerCheckpoint lines, as far as they were asked about.
    struct Block {
        std::size_t index = static_cast<std::size_t>(-1);
        std::vector<std::pair<std::size_t, std::size_t>> lines;
        std::size_t next = 0;
        std::uint64_t lastUse = 0;
    };

    IndexedText text_;
    std::shared_ptr<Shared> shared_;
    mutable std::array<Block, 2> blocks_;
    mutable std::uint64_t uses_ = 0;
    std::jthread thread_;
};

} // namespace vellumo
