#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vellumo {

// Starts the program arguments[0], looked up on PATH, with exactly these arguments (no shell
// sees them), its input and output tied to /dev/null, and waits for it. Gives its exit status,
// or nullopt when it could not be started or did not exit normally.
std::optional<int> runProgramQuietly(const std::vector<std::string>& arguments);

} // namespace vellumo
