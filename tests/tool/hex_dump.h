#pragma once

// The bytes of `read`'s hex dump ("ADDRESS XX XX ...", 16 a line), with every
// line's address checked against `first`.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavik::test {

inline std::vector<std::uint8_t> BytesOfHexDump(const std::string& dump, std::uint32_t first) {
    std::vector<std::uint8_t> bytes;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address;
        fields >> address;
        EXPECT_EQ(std::stoul(address, nullptr, 16), first + bytes.size()) << line;
        std::string byte;
        while (fields >> byte)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
    }
    return bytes;
}

}  // namespace tavik::test
