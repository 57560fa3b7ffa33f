// The layering of src/ as the build promises it: every #include checked
// against src/layers.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "include_rules.h"

namespace tavik::layering {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

IncludeRules TreeRules() {
    std::string error;
    const auto rules = IncludeRules::Parse(ReadFile(TAVIK_SOURCE_DIR "/src/layers.txt"), error);
    EXPECT_TRUE(rules.has_value()) << error;
    return rules.value_or(IncludeRules{});
}

TEST(Layering, EveryIncludeOfTheTreeKeepsTheTable) {
    const IncludeRules rules = TreeRules();
    for (const Violation& v : CheckTree(TAVIK_SOURCE_DIR, rules)) {
        std::string reach;
        for (const auto& layer : rules.Reach(IncludeRules::LayerOfFile(v.file))) reach += " " + layer;
        ADD_FAILURE() << v.file << ":" << v.line << ": #include " << v.include << ": " << v.why
                      << " (it may include:" << reach << ")";
    }
}

TEST(Layering, TheTableDecidesEachInclude) {
    const IncludeRules rules = TreeRules();
    struct Case {
        const char* file;
        const char* include;
        bool angled;
        bool allowed;
    };
    constexpr Case kCases[] = {
        {"src/search/code_search.cpp", "link/link.h", false, true},
        {"src/search/code_search.cpp", "protocol/memory_regions.h", false, true},  // through link
        {"src/search/code_search.cpp", "search/gui/code_search_window.h", false, false},
        {"src/search/code_search.cpp", "QString", true, false},  // core layers are Qt-free
        {"src/search/code_search.cpp", "vector", true, true},
        {"src/search/gui/code_search_window.cpp", "QString", true, true},
        {"src/search/gui/code_search_window.cpp", "app/gui/launcher_dlg.h", false, false},
        {"src/memview/gui/memory_window.cpp", "context/app_context.h", false, true},
        {"src/results/gui/result_window.cpp", "app/launcher_model.h", false, false},
        {"src/app/gui/launcher_dlg.cpp", "memview/gui/memory_window.h", false, true},
        {"src/sim/cartridge_firmware.cpp", "link/link.h", false, false},
        {"src/sim/cartridge_firmware.cpp", "protocol/cartridge_protocol.h", false, true},
        {"src/disasm/disassembler.cpp", "link/link.h", false, false},
        {"src/link/link_bytes.cpp", "sim/simulated_console.h", false, false},
        {"src/sim/game/game.c", "game_io.h", false, true},  // beside the file
        {"bench/link_bench.cpp", "link/link.h", false, true},
        {"bench/link_bench.cpp", "app/link_target.h", false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.include);
        EXPECT_EQ(rules.Allows(IncludeRules::LayerOfFile(c.file), c.include, c.angled), c.allowed);
    }
}

TEST(Layering, ABrokenTableIsRefused) {
    struct Case {
        const char* text;
        const char* error;
    };
    constexpr Case kCases[] = {
        {"a: b\nb: a\n", "the layers go in a circle through a"},
        {"a: b\n", "a uses the unknown layer b"},
        {"a\n", "line 1: expected one new \"layer: ...\""},
        {"a:\na:\n", "line 2: expected one new \"layer: ...\""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(IncludeRules::Parse(c.text, error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace tavik::layering
