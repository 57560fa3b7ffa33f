#pragma once

#include <string>

#include "results/whole_file.h"
#include "search/search_engine.h"

namespace tavik {

// A memory dump ".mem" is the 2,097,152 bytes of main RAM, no header. Loads
// one as the engine's whole image; any other size is refused and the image
// is left as it was.
FileStatus LoadDumpIntoImage(SearchEngine& engine, const std::string& path);

}  // namespace tavik
