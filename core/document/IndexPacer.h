#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>

namespace vellumo {

// Lets a test hold a background line index at a byte offset and let it go on, so that what a
// caller sees while a large file is still being indexed can be checked without sleeps or
// timing: the indexer looks at no byte at or past the hold until it is released.
//
// One pacer serves one indexing at a time; holdAt() before that indexing starts.
class IndexPacer {
public:
    // From now on the indexer stops before `offset`.
    void holdAt(std::uint64_t offset);
    // Lets the indexer run to the end.
    void release();
    // Blocks until the indexer waits at the hold, or has finished before reaching it.
    void waitUntilHeld();
    // Blocks until the indexer has finished.
    void waitUntilFinished();

    // For the indexer: how far it may look from `from` on, as one offset past the last byte;
    // nullopt while the hold leaves it not even `unit` bytes.
    std::optional<std::uint64_t> allowedEnd(std::uint64_t from, std::uint64_t unit);
    // For the indexer on a thread of its own: waits until it may look at `unit` bytes from
    // `from` on, or until `stop` is asked for.
    void waitToGoOn(std::uint64_t from, std::uint64_t unit, std::stop_token stop);
    // For the indexer: it has finished.
    void finished();

private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::optional<std::uint64_t> hold_;
    bool waiting_ = false;
    bool finished_ = false;
};

} // namespace vellumo
