#pragma once

#include <cstdint>
#include <string>

#include "results/whole_file.h"
#include "search/search_engine.h"

namespace tavik {

// A memory dump is read and written in 32 pieces of 64 KB, one progress step
// each.
inline constexpr std::uint32_t kDumpPieceSize = 0x10000;
inline constexpr std::uint32_t kDumpPieces = SearchEngine::kImageSize / kDumpPieceSize;

// A memory dump ".mem" is the 2,097,152 bytes of main RAM, no header. Loads
// one as the engine's whole image, moving `progress` to k + 1 as piece k is
// read. A longer file is accepted and only its first 2,097,152 bytes are used
// (dumps from other tools may carry a trailer); a shorter one is WrongSize.
// On any failure the image is left as it was.
FileStatus LoadDumpIntoImage(SearchEngine& engine, const std::string& path,
                             const ProgressSink& progress = {});

}  // namespace tavik
