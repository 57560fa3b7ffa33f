#include "search/memory_dump.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tavik {

FileStatus LoadDumpIntoImage(SearchEngine& engine, const std::string& path,
                             const ProgressSink& progress) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return FileStatus::CannotOpen;
    std::ifstream file(path, std::ios::binary);
    if (!file) return FileStatus::CannotOpen;
    // Staged in the scratch area, so a bad file leaves the image untouched.
    const std::span<std::uint8_t> scratch = engine.Scratch();
    std::size_t total = 0;
    // Every piece moves the bar, even past the end of a short file, so the
    // bar runs the same course whatever the file holds.
    for (std::uint32_t k = 0; k < kDumpPieces; ++k) {
        if (progress) progress(static_cast<int>(k + 1));
        if (!file) continue;
        file.read(reinterpret_cast<char*>(scratch.data() + k * kDumpPieceSize), kDumpPieceSize);
        total += static_cast<std::size_t>(file.gcount());
    }
    if (file.bad()) return FileStatus::ReadError;
    if (total != scratch.size()) return FileStatus::WrongSize;
    engine.AdoptScratchAsImage();
    return FileStatus::Ok;
}

}  // namespace tavik
