#include "core/document/LineIndex.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellumo {

namespace {

// Bytes looked at between two reports of progress: small enough to report often and to stop
// soon when asked, large enough that reporting costs nothing.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// Lines at least this long have where they end kept, so that finding one again never scans it.
constexpr std::size_t kLongLineBytes = std::size_t{1} << 20;

struct Checkpoint {
    std::uint64_t start;
    std::uint64_t lineBytesBefore;
};

} // namespace

struct LineIndex::Shared {
    mutable std::mutex mutex;
    mutable std::condition_variable doneChanged;
    // checkpoints[k]: where line k * kLinesPerCheckpoint starts, and the bytes of the lines
    // before it less their breaks. A deque, so that growing never copies it all.
    std::deque<Checkpoint> checkpoints;
    // Where each long line ends, by its number: a few for a file of any size, and a line of
    // hundreds of MB is then found without a scan of it.
    std::map<std::size_t, LineSpan> longLines;
    IndexProgress progress;
};

// Where the indexing stands; only the thread doing it touches this.
struct LineIndex::Scan {
    IndexedText text;
    std::size_t from = 0;                // the next byte to look at
    std::size_t lineStart = 0;           // where the line being looked at started
    std::size_t lines = 0;               // whole lines found
    std::uint64_t lineBytes = 0;         // their bytes, breaks left out
    std::vector<Checkpoint> checkpoints; // found since the last report
    std::vector<std::pair<std::size_t, LineSpan>> longLines; // the same

    // The line that started at lineStart ends at `end`, and the next starts at `next`.
    void lineEnds(std::size_t end, std::size_t next) {
        if (end - lineStart >= kLongLineBytes) {
            longLines.push_back({lines, {end, next}});
        }
        ++lines;
        lineBytes += end - lineStart;
        lineStart = next;
        if (lines % kLinesPerCheckpoint == 0) {
            checkpoints.push_back({next, lineBytes});
        }
    }

    // Looks at the bytes from `from` up to `allowed` at most; reports and returns true when
    // the text has ended.
    bool step(Shared& shared, std::uint64_t allowed) {
        const std::size_t limit = text.limit;
        std::size_t chunkEnd = std::min({limit, from + kChunkBytes,
                                         static_cast<std::size_t>(std::min<std::uint64_t>(
                                             allowed, std::numeric_limits<std::size_t>::max()))});
        std::optional<std::size_t> nul;
        if (text.units.utf16) {
            chunkEnd = from + ((chunkEnd - from) & ~std::size_t{1});
            stepUtf16(chunkEnd, nul);
        } else {
            stepBytes(chunkEnd, nul);
        }
        const bool done = nul || from + text.units.size() > limit;
        std::size_t end = limit;
        if (done) {
            end = nul.value_or(limit);
            if (lineStart < end) {
                if (end - lineStart >= kLongLineBytes) {
                    longLines.push_back({lines, {end, end}});
                }
                ++lines;
                lineBytes += end - lineStart;
            }
        }
        const std::lock_guard lock(shared.mutex);
        shared.checkpoints.insert(shared.checkpoints.end(), checkpoints.begin(), checkpoints.end());
        checkpoints.clear();
        shared.longLines.insert(longLines.begin(), longLines.end());
        longLines.clear();
        shared.progress.lines = lines;
        shared.progress.lineBytes = lineBytes;
        if (done) {
            shared.progress.done = true;
            shared.progress.scanEnd = end;
            shared.progress.end =
                nul ? TextEnd{TextEnd::Reason::Nul, *nul} : TextEnd{text.atLimit, limit};
            shared.doneChanged.notify_all();
        }
        return done;
    }

    void stepBytes(std::size_t chunkEnd, std::optional<std::size_t>& nul) {
        const char* const data = text.bytes.data();
        std::size_t textEnd = text.limit;
        if (const void* found = std::memchr(data + from, '\0', chunkEnd - from)) {
            nul = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            chunkEnd = *nul;
            textEnd = *nul;
        }
        // The break at `end` ends a line, unless it is the LF of a CR LF already taken.
        std::size_t at = from;
        const auto breakAt = [&](std::size_t end) {
            if (end < at) {
                return;
            }
            std::size_t next = end + 1;
            // The byte after a CR may lie past the piece looked at; a NUL there is no LF.
            if (data[end] == '\r' && next < textEnd && data[next] == '\n') {
                ++next;
            }
            lineEnds(end, next);
            at = next;
        };
        std::size_t base = from;
#if defined(__SSE2__)
        // Every break of sixteen bytes at once: lines of a few bytes cost no more than long ones.
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        for (; chunkEnd - base >= 16; base += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + base));
            auto breaks = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
            for (; breaks != 0; breaks &= breaks - 1) {
                breakAt(base + static_cast<std::size_t>(std::countr_zero(breaks)));
            }
        }
#endif
        while (base < chunkEnd) {
            const char* const brk = findLineBreak(data + base, data + chunkEnd);
            if (brk == data + chunkEnd) {
                break;
            }
            breakAt(static_cast<std::size_t>(brk - data));
            base = static_cast<std::size_t>(brk - data) + 1;
        }
        at = std::max(at, chunkEnd);
        from = nul ? *nul : at;
    }

    void stepUtf16(std::size_t chunkEnd, std::optional<std::size_t>& nul) {
        const std::string_view bytes = text.bytes;
        const bool bigEndian = text.units.bigEndian;
        std::size_t at = from;
        while (at < chunkEnd) {
            const char16_t unit = utf16UnitAt(bytes, at, bigEndian);
            if (unit == u'\0') {
                nul = at;
                break;
            }
            if (unit == u'\n') {
                lineEnds(at, at + 2);
            } else if (unit == u'\r') {
                const bool pair =
                    at + 3 < text.limit && utf16UnitAt(bytes, at + 2, bigEndian) == u'\n';
                lineEnds(at, at + (pair ? 4 : 2));
                at = lineStart;
                continue;
            }
            at += 2;
        }
        from = at;
    }
};

LineIndex::LineIndex(IndexedText text, std::uint64_t atOnceUpTo, std::shared_ptr<IndexPacer> pacer)
    : text_(std::move(text)), shared_(std::make_shared<Shared>()) {
    text_.begin = std::min(text_.begin, text_.limit);
    shared_->checkpoints.push_back({text_.begin, 0});
    shared_->progress.scanEnd = text_.limit;
    Scan scan;
    scan.text = text_;
    scan.from = text_.begin;
    scan.lineStart = text_.begin;
    const std::uint64_t unit = text_.units.size();
    bool done = false;
    do {
        std::uint64_t allowed = std::numeric_limits<std::uint64_t>::max();
        if (pacer) {
            const std::optional<std::uint64_t> end = pacer->allowedEnd(scan.from, unit);
            if (!end) {
                break;
            }
            allowed = *end;
        }
        done = scan.step(*shared_, allowed);
    } while (!done && scan.from < atOnceUpTo);
    if (done) {
        if (pacer) {
            pacer->finished();
        }
        return;
    }
    thread_ = std::jthread([scan = std::move(scan), shared = shared_,
                            pacer = std::move(pacer)](std::stop_token stop) mutable {
        const std::uint64_t size = scan.text.units.size();
        while (!stop.stop_requested()) {
            std::uint64_t allowed = std::numeric_limits<std::uint64_t>::max();
            if (pacer) {
                std::optional<std::uint64_t> end = pacer->allowedEnd(scan.from, size);
                if (!end) {
                    pacer->waitToGoOn(scan.from, size, stop);
                    continue;
                }
                allowed = *end;
            }
            if (scan.step(*shared, allowed)) {
                if (pacer) {
                    pacer->finished();
                }
                return;
            }
        }
    });
}

LineIndex::~LineIndex() = default;

IndexProgress LineIndex::progress() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->progress;
}

void LineIndex::waitUntilDone() const {
    std::unique_lock lock(shared_->mutex);
    shared_->doneChanged.wait(lock, [&] { return shared_->progress.done; });
}

std::pair<std::size_t, std::size_t> LineIndex::line(std::size_t line,
                                                    const IndexProgress& known) const {
    const std::size_t blockIndex = line / kLinesPerCheckpoint;
    Block* block = nullptr;
    for (Block& candidate : blocks_) {
        if (candidate.index == blockIndex) {
            block = &candidate;
        }
    }
    if (!block) {
        block =
            &*std::min_element(blocks_.begin(), blocks_.end(), [](const Block& a, const Block& b) {
                return a.lastUse < b.lastUse;
            });
        block->index = blockIndex;
        block->lines.clear();
        const std::lock_guard lock(shared_->mutex);
        block->next = static_cast<std::size_t>(shared_->checkpoints[blockIndex].start);
    }
    block->lastUse = ++uses_;
    const std::size_t stop = known.done ? known.scanEnd : text_.limit;
    const std::size_t wanted = line % kLinesPerCheckpoint;
    if (block->lines.capacity() == 0) {
        block->lines.reserve(kLinesPerCheckpoint);
    }
    const std::size_t first = blockIndex * kLinesPerCheckpoint;
    std::vector<std::pair<std::size_t, LineSpan>> longLines;
    if (block->lines.size() <= wanted) {
        const std::lock_guard lock(shared_->mutex);
        const auto from = shared_->longLines.lower_bound(first + block->lines.size());
        const auto to = shared_->longLines.upper_bound(first + wanted);
        longLines.assign(from, to);
    }
    auto nextLong = longLines.begin();
    while (block->lines.size() <= wanted) {
        LineSpan span{};
        if (nextLong != longLines.end() && nextLong->first == first + block->lines.size()) {
            span = nextLong->second;
            ++nextLong;
        } else {
            span = lineAt(text_.bytes, block->next, stop, text_.units);
        }
        block->lines.emplace_back(block->next, span.end);
        block->next = span.next;
    }
    return block->lines[wanted];
}

std::uint64_t LineIndex::lineBytesBefore(std::size_t line) const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->checkpoints[line / kLinesPerCheckpoint].lineBytesBefore;
}

std::size_t LineIndex::memoryUsage() const {
    std::size_t bytes = 0;
    {
        const std::lock_guard lock(shared_->mutex);
        bytes += shared_->checkpoints.size() * sizeof(Checkpoint);
        bytes += shared_->longLines.size() * 64;
    }
    for (const Block& block : blocks_) {
        bytes += block.lines.capacity() * sizeof(block.lines[0]);
    }
    return bytes;
}

} // namespace vellumo
