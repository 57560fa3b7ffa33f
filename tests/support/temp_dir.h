#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tavik::test {

// A scratch folder named after the running test, removed at its end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               (std::string("tavik_") +
                ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return (path / name).string(); }
};

}  // namespace tavik::test
