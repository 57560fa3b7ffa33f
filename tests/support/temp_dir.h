#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavik::test {

// A scratch folder of the running test, unique to this process (mkdtemp), so
// test runs side by side never share one; removed at the test's end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "tavik_";
        if (test != nullptr) name += std::string(test->test_suite_name()) + "_" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised names
        std::string pattern =
            (std::filesystem::temp_directory_path() / (name + "_XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a scratch folder from " << pattern;
            return;
        }
        path = buffer.data();
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return (path / name).string(); }
    // A file of `size` zero bytes in the folder; its path.
    std::string ZeroFile(const std::string& name, std::size_t size) const {
        const std::string file = File(name);
        std::ofstream(file, std::ios::binary) << std::string(size, '\0');
        return file;
    }
};

}  // namespace tavik::test
