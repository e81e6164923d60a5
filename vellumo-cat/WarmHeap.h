#pragma once

#include <cstddef>

namespace vellumo {

// Pays for memory about to be used in one go rather than page by page.
//
// Loading and starting the GUI libraries makes about a megabyte of small allocations, and each
// page of memory written for the first time costs a trip into the kernel. On a virtual machine,
// where such a trip costs the most, they add up to more than drawing the picture of a small file
// takes. The allocator is asked for `bytes` now, the kernel fills them in at once, and they go
// back to the allocator, which keeps them and hands them out again without another trip. The
// memory is the calling thread's: each thread allocates from a heap of its own.
void warmHeap(std::size_t bytes);

} // namespace vellumo
