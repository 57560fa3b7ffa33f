// The README's source layout, the map a newcomer reads first, against the
// tree it describes: every folder of src/ is there, nothing else is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tavik::layering {
namespace {

namespace fs = std::filesystem;

// One entry of the layout block: the path that opens a line, and the text
// that describes it (its line and the indented lines after it).
struct LayoutEntry {
    std::string path;
    std::string description;
};

std::vector<LayoutEntry> ReadmeLayout(const std::string& readme) {
    std::istringstream in(readme);
    std::string line;
    while (std::getline(in, line) && line != "## Source layout") {
    }
    while (std::getline(in, line) && line.rfind("```", 0) != 0) {
    }
    std::vector<LayoutEntry> entries;
    while (std::getline(in, line) && line.rfind("```", 0) != 0) {
        if (!line.empty() && line[0] != ' ') {
            const std::size_t end = line.find(' ');
            entries.push_back(
                {line.substr(0, end), end == std::string::npos ? "" : line.substr(end)});
        } else if (!entries.empty()) {
            entries.back().description += line;
        }
    }
    return entries;
}

TEST(ReadmeSourceLayout, NamesEveryFolderOfTheTreeAndNothingElse) {
    const fs::path root = TAVIK_SOURCE_DIR;
    std::ifstream file(root / "README.md");
    std::stringstream text;
    text << file.rdbuf();
    const std::vector<LayoutEntry> entries = ReadmeLayout(text.str());
    ASSERT_FALSE(entries.empty()) << "README.md has no \"## Source layout\" block";

    std::set<std::string> named;
    for (const LayoutEntry& entry : entries) {
        named.insert(entry.path);
        EXPECT_TRUE(fs::exists(root / entry.path))
            << "README names " << entry.path << ", which is gone";
        const fs::path gui = root / entry.path / "gui";
        if (entry.path.rfind("src/", 0) == 0 && fs::is_directory(gui)) {
            EXPECT_NE(entry.description.find("gui/"), std::string::npos)
                << entry.path << " has a gui/ folder its line does not mention";
        }
    }
    for (const auto& folder : fs::directory_iterator(root / "src")) {
        if (!folder.is_directory()) continue;
        const std::string path = "src/" + folder.path().filename().string() + "/";
        EXPECT_TRUE(named.count(path)) << path << " is missing from the README's source layout";
    }
}

}  // namespace
}  // namespace tavik::layering
