/*
 * Keeps a fixed table of address ranges in atomic slots that one process-wide SIGBUS handler
 * reads. A fault inside a published range is patched by mapping a zero page over the faulting page
 * and is counted for that slot. Any other fault falls back to the signal's default action. watch()
 * installs the handler once and claims a free slot by compare-exchange, and release() withdraws
 * the range in reverse order. A guard owns a slot index, or -1 once it is moved from or released.
 */
#include "core/document/MappedRangeGuard.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace vellumo {

namespace {

// An empty slot has begin == end == 0. A range is published begin first and withdrawn end
// first, so that the handler never sees a slot that spans more than the range.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<std::uint64_t> faults{0};
};

std::array<Slot, MappedRangeGuard::kSlots> slots;
// Replaced by the real size in installHandler(), which runs before watch() publishes any range.
std::uintptr_t pageSize = 4096;
std::once_flag handlerInstalled;

// The handler reads these atomics, and only lock-free atomics may be used from inside a signal
// handler.
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

// Runs in the signal handler: only async-signal-safe calls (mmap, sigaction, raise).
void onBusError(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
        if (address < begin || address >= end) {
            continue;
        }
        // Rounds down to the page start: with 4096-byte pages, 0x12345 becomes 0x12000.
        void* const page = reinterpret_cast<void*>(address & ~(pageSize - 1));
        // MAP_FIXED puts a zero-filled anonymous page in place of the missing one, so the
        // interrupted read runs again and reads zeros.
        if (::mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            slot.faults.fetch_add(1, std::memory_order_release);
            errno = savedErrno;
            return;
        }
        // If the page cannot be replaced, the search stops and the signal gets its default action.
        break;
    }
    // Not a page of a guarded file: what the program would have done without this handler.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

void installHandler() {
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    // SA_RESTART resumes system calls that the signal interrupted instead of failing them.
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

} // namespace

std::optional<MappedRangeGuard> MappedRangeGuard::watch(const void* begin,
                                                        std::size_t size) noexcept {
    std::call_once(handlerInstalled, installHandler);
    for (int index = 0; index < kSlots; ++index) {
        Slot& slot = slots[static_cast<std::size_t>(index)];
        bool expected = false;
        // The exchange lets only one caller claim a free slot, even when several call watch() at
        // once.
        if (!slot.taken.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) {
            continue;
        }
        const auto start = reinterpret_cast<std::uintptr_t>(begin);
        // Reset before the range is published, so a new range does not take on the previous
        // owner's count.
        slot.faults.store(0, std::memory_order_relaxed);
        slot.begin.store(start, std::memory_order_release);
        slot.end.store(start + size, std::memory_order_release);
        return MappedRangeGuard(index);
    }
    // Every slot is taken, so the caller must cope without a guard.
    return std::nullopt;
}

MappedRangeGuard& MappedRangeGuard::operator=(MappedRangeGuard&& other) noexcept {
    if (this != &other) {
        release();
        slot_ = other.slot_;
        // The moved-from guard gives up the slot, so its destructor releases nothing.
        other.slot_ = -1;
    }
    return *this;
}

MappedRangeGuard::~MappedRangeGuard() {
    release();
}

void MappedRangeGuard::release() noexcept {
    if (slot_ < 0) {
        return;
    }
    Slot& slot = slots[static_cast<std::size_t>(slot_)];
    slot.end.store(0, std::memory_order_release);
    slot.begin.store(0, std::memory_order_release);
    // Freed only after the range is withdrawn, so a new owner never finds the old bounds still in
    // place.
    slot.taken.store(false, std::memory_order_release);
    slot_ = -1;
}

std::uint64_t MappedRangeGuard::faults() const noexcept {
    return slot_ < 0
               ? 0
               : slots[static_cast<std::size_t>(slot_)].faults.load(std::memory_order_acquire);
}

} // namespace vellumo
