#include "results/whole_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tavik {

namespace {

// Size of a regular file, or false when there is none to read.
bool RegularFileSize(const std::string& path, std::uintmax_t& size) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    size = std::filesystem::file_size(path, error);
    return !error;
}

FileStatus ReadInto(const std::string& path, std::uint8_t* data, std::size_t size) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return FileStatus::CannotOpen;
    file.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size));
    if (static_cast<std::size_t>(file.gcount()) != size) return FileStatus::ReadError;
    // A file that grew after we looked at its size is not the file we checked.
    if (file.peek() != std::ifstream::traits_type::eof()) return FileStatus::WrongSize;
    return FileStatus::Ok;
}

}  // namespace

FileStatus ReadFileExactly(const std::string& path, std::span<std::uint8_t> into) {
    std::uintmax_t size = 0;
    if (!RegularFileSize(path, size)) return FileStatus::CannotOpen;
    if (size != into.size()) return FileStatus::WrongSize;
    return ReadInto(path, into.data(), into.size());
}

FileStatus ReadWholeFile(const std::string& path, std::size_t maxSize,
                         std::vector<std::uint8_t>& bytes) {
    std::uintmax_t size = 0;
    if (!RegularFileSize(path, size)) return FileStatus::CannotOpen;
    if (size > maxSize) return FileStatus::WrongSize;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    const FileStatus status = ReadInto(path, data.data(), data.size());
    if (status == FileStatus::Ok) bytes = std::move(data);
    return status;
}

}  // namespace tavik
