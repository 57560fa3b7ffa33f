#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "memview/memory_source.h"
#include "results/whole_file.h"

namespace tavik::tool {

// A memory dump (".mem", main RAM) standing in for the console: the tool's
// --mem option. Main RAM answers at all three of its addresses (ku, k0, k1);
// every other region, and any write, fails. No link traffic at all.
class MemDumpSource final : public MemorySource {
  public:
    // Reads the dump; a longer file gives its first 2 MB, as "Load dump" takes
    // it, a shorter one is WrongSize.
    FileStatus Load(const std::string& path);

    bool CheckInGame(bool) override { return true; }
    bool Read(PsxAddress address, std::span<std::uint8_t> out, bool showErrors) override;
    bool Write(PsxAddress, std::span<const std::uint8_t>, bool) override { return false; }

  private:
    std::vector<std::uint8_t> ram_;
};

// Loads `path` into `source`; on failure prints the one-line file error and
// returns false.
bool LoadMemDump(std::ostream& err, MemDumpSource& source, const std::string& path);

}  // namespace tavik::tool
