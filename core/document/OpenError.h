#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vellumo {

// Raised when a file cannot be shown. The text reads
//   Cannot open file "<absolute path>". <system description>
// and carries no closing full stop of its own.
class OpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws the OpenError for `path` with this description; full stops at its end are dropped.
[[noreturn]] void throwOpenError(const std::filesystem::path& path, std::string description);

// Throws the OpenError for `path` with the system's description of an errno value.
[[noreturn]] void throwOpenErrorFromErrno(const std::filesystem::path& path, int error);

} // namespace vellumo
