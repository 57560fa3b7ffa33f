#pragma once

// A memory dump file (2 MB of main RAM) with instruction words at their
// addresses, for the commands that take --mem.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tavik::test {

struct MemDumpFile {
    std::vector<std::uint8_t> ram = std::vector<std::uint8_t>(0x200000);

    // Little-endian words from a k0 address on.
    void Put(std::uint32_t address, const std::vector<std::uint32_t>& words) {
        std::uint32_t at = address & 0x1FFFFF;
        for (const std::uint32_t word : words)
            for (int i = 0; i < 4; ++i) ram.at(at++) = static_cast<std::uint8_t>(word >> (8 * i));
    }
    void Save(const std::string& path) const {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(ram.data()),
                   static_cast<std::streamsize>(ram.size()));
    }
};

}  // namespace tavik::test
