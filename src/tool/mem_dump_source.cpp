/*
 * Serves memory reads from a main-RAM dump file instead of a console. Load fills a buffer of
 * kMainRamSize bytes from the file. Read finds the region of an address and copies from the buffer
 * at the address's offset into that region. LoadMemDump turns Load's status into one printed file
 * error.
 */
#include "tool/mem_dump_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "protocol/memory_regions.h"
#include "tool/file_error.h"

namespace tavik::tool {

FileStatus MemDumpSource::Load(const std::string& path) {
    std::error_code error;
    // With an error_code this call does not throw; a missing path or a directory gives CannotOpen.
    if (!std::filesystem::is_regular_file(path, error)) return FileStatus::CannotOpen;
    std::ifstream file(path, std::ios::binary);
    if (!file) return FileStatus::CannotOpen;
    std::vector<std::uint8_t> ram(kMainRamSize);
    file.read(reinterpret_cast<char*>(ram.data()), static_cast<std::streamsize>(ram.size()));
    if (file.bad()) return FileStatus::ReadError;
    // A file shorter than main RAM gives WrongSize, and the bytes after kMainRamSize are never
    // read. ram_ is replaced only on success, so a failed Load keeps any dump loaded before.
    if (static_cast<std::size_t>(file.gcount()) != ram.size()) return FileStatus::WrongSize;
    ram_ = std::move(ram);
    return FileStatus::Ok;
}

bool MemDumpSource::Read(PsxAddress address, std::span<std::uint8_t> out, bool) {
    const MemoryRegion* region = FindRegion(address);
    // Refuses when nothing is loaded, and for any region whose size is not main RAM's, so only
    // addresses in main RAM are answered.
    if (ram_.empty() || region == nullptr || region->last - region->first + 1 != kMainRamSize)
        return false;
    const std::uint32_t offset = address - region->first;
    // Written as a subtraction so it cannot overflow. Example: an offset of kMainRamSize - 4
    // allows at most 4 bytes.
    if (out.size() > kMainRamSize - offset) return false;
    std::copy_n(ram_.begin() + offset, out.size(), out.begin());
    return true;
}

bool LoadMemDump(std::ostream& err, MemDumpSource& source, const std::string& path) {
    switch (source.Load(path)) {
        case FileStatus::Ok:
            return true;
        case FileStatus::CannotOpen:
            FileError(err, "cannot open the memory dump", path);
            break;
        case FileStatus::WrongSize:
            FileError(err,
                      "not a memory dump (it must hold at least " + std::to_string(kMainRamSize) +
                          " bytes)",
                      path);
            break;
        default:
            FileError(err, "cannot read the memory dump", path);
            break;
    }
    return false;
}

}  // namespace tavik::tool
