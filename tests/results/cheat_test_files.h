#pragma once

// Cheat files on disk for the tests: written as a user's editor leaves them,
// read back byte for byte; the lines of a list they were imported into.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "results/result_list.h"
#include "support/temp_dir.h"

namespace tavik::test {

struct Row {
    std::uint32_t offset;
    std::uint32_t value;
    bool operator==(const Row&) const = default;
};

inline std::vector<Row> Rows(const ResultList& list, std::int32_t column) {
    std::vector<Row> rows;
    for (std::int32_t row = 0; row < list.RowCount(); ++row)
        rows.push_back({list.Offset(row), list.Value(row, column)});
    return rows;
}

// What an import leaves: `rows` of `widthCode` with one value column, no
// line marked nor active.
inline void ExpectImported(const ResultList& list, int widthCode, const std::vector<Row>& rows) {
    EXPECT_EQ(list.WidthCode(), widthCode);
    EXPECT_EQ(list.ValuesPerRow(), 1);
    EXPECT_EQ(Rows(list, 0), rows);
    for (std::int32_t row = 0; row < list.RowCount(); ++row) {
        EXPECT_FALSE(list.Marked(row));
        EXPECT_EQ(list.ActiveColumn(row), -1);
    }
}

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
