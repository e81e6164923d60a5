#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vellumo {

// Keeps a file mapped into memory from ending the program when another program cuts the file
// short: touching a mapped page that lies wholly past the file's new end raises SIGBUS. One
// process-wide handler, installed with the first guard, looks the faulting address up among the
// ranges guarded now; inside one it puts a page of zeros in place of the missing one, counts
// the fault for that range and lets the program go on, so the text simply ends there (a NUL).
// Any other SIGBUS takes its default action.
//
// The registry is a fixed table of slots taken and given back with atomic operations alone, so
// the handler needs no lock and may run on any thread at any moment.
class MappedRangeGuard {
public:
    // Guards [begin, begin + size); nullopt when every slot is taken.
    static std::optional<MappedRangeGuard> watch(const void* begin, std::size_t size) noexcept;

    MappedRangeGuard(MappedRangeGuard&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
    MappedRangeGuard& operator=(MappedRangeGuard&& other) noexcept;
    MappedRangeGuard(const MappedRangeGuard&) = delete;
    MappedRangeGuard& operator=(const MappedRangeGuard&) = delete;
    // Stops guarding: must happen before the range is unmapped.
    ~MappedRangeGuard();

    // Pages of the range found missing so far and replaced by zeros.
    std::uint64_t faults() const noexcept;

    // Ranges that can be guarded at once.
    static constexpr int kSlots = 256;

private:
    explicit MappedRangeGuard(int slot) noexcept : slot_(slot) {}
    void release() noexcept;

    int slot_ = -1;
};

} // namespace vellumo
