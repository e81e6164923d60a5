#pragma once

#include <cstdint>

namespace vellumo {

// Memory the system can still give without forcing anything out, in bytes: asking for more
// would end in the kernel's out-of-memory killer rather than in an error the user can read.
std::uint64_t availableMemory();

} // namespace vellumo
