/*
 * Lets a test thread and the indexer meet through one mutex and one condition variable. The test
 * sets or clears the hold, and the indexer asks how far it may read, blocks at the hold and
 * reports that it has finished. Every change wakes all waiters, so each side checks its own
 * condition again.
 */
#include "core/document/IndexPacer.h"

#include <limits>

namespace vellumo {

void IndexPacer::holdAt(std::uint64_t offset) {
    const std::lock_guard lock(mutex_);
    hold_ = offset;
    waiting_ = false;
    // Clearing both flags makes a later waitUntilHeld() block until this indexing reaches the new
    // hold.
    finished_ = false;
    changed_.notify_all();
}

void IndexPacer::release() {
    const std::lock_guard lock(mutex_);
    hold_.reset();
    waiting_ = false;
    changed_.notify_all();
}

void IndexPacer::waitUntilHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiting_ || finished_; });
}

void IndexPacer::waitUntilFinished() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished_; });
}

std::optional<std::uint64_t> IndexPacer::allowedEnd(std::uint64_t from, std::uint64_t unit) {
    const std::lock_guard lock(mutex_);
    if (!hold_) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    // With a hold of 100 and a unit of 2, from 98 gets 100, while from 99 gets nullopt because 101
    // > 100.
    if (*hold_ < from + unit) {
        return std::nullopt;
    }
    return *hold_;
}

void IndexPacer::waitToGoOn(std::uint64_t from, std::uint64_t unit, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    // Set before blocking, so waitUntilHeld() can see that the indexer has stopped.
    waiting_ = true;
    changed_.notify_all();
    changed_.wait(lock, stop, [&] { return !hold_ || *hold_ >= from + unit; });
    waiting_ = false;
}

void IndexPacer::finished() {
    const std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
}

} // namespace vellumo
