#include "search/memory_dump.h"

namespace tavik {

FileStatus LoadDumpIntoImage(SearchEngine& engine, const std::string& path) {
    // Staged in the scratch area, so a bad file leaves the image untouched.
    const FileStatus status = ReadFileExactly(path, engine.Scratch());
    if (status == FileStatus::Ok) engine.AdoptScratchAsImage();
    return status;
}

}  // namespace tavik
