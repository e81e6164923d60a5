#include "core/document/OpenError.h"

#include <system_error>

namespace vellumo {

namespace {

std::string absolutePath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path.string() : absolute.string();
}

} // namespace

void throwOpenError(const std::filesystem::path& path, std::string description) {
    while (!description.empty() && description.back() == '.') {
        description.pop_back();
    }
    throw OpenError("Cannot open file \"" + absolutePath(path) + "\". " + description);
}

void throwOpenErrorFromErrno(const std::filesystem::path& path, int error) {
    throwOpenError(path, std::system_category().message(error));
}

} // namespace vellumo
