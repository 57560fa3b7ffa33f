#pragma once

// Cheat files on disk for the tests: written as a user's editor leaves them,
// read back byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace tavik::test {

struct CheatFilesOnDisk : ::testing::Test {
    TempDir dir;

    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

}  // namespace tavik::test
