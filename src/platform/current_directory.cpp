/*
 * Reads and sets the process's working directory with the error-code forms of std::filesystem, so
 * a failure gives an empty string or false, never an exception.
 */
#include "platform/current_directory.h"

#include <filesystem>
#include <system_error>

namespace tavik {

std::string ProcessCurrentDirectory::get() {
    std::error_code ec;
    auto path = std::filesystem::current_path(ec);
    return ec ? std::string() : path.string();
}

bool ProcessCurrentDirectory::set(const std::string& path) {
    std::error_code ec;
    std::filesystem::current_path(path, ec);
    return !ec;
}

}  // namespace tavik
