#include "memview/report_file.h"

#include <cstdint>
#include <span>

namespace tavik {

FileStatus WriteTextFile(const std::string& path, const std::string& text) {
    return WriteWholeFile(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace tavik
