// The layering of src/ as the build promises it: every #include checked
// against src/layers.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "include_rules.h"
#include "include_scan.h"

namespace tavik::layering {
namespace {

// A path that cannot be opened yields an empty string rather than an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// TAVIK_SOURCE_DIR is joined to the literal by string concatenation, so it must expand to a string
// literal. A table that fails to parse adds a non-fatal failure carrying Parse's reason, and the
// caller goes on with an empty IncludeRules.
IncludeRules TreeRules() {
    std::string error;
    const auto rules = IncludeRules::Parse(ReadFile(TAVIK_SOURCE_DIR "/src/layers.txt"), error);
    EXPECT_TRUE(rules.has_value()) << error;
    return rules.value_or(IncludeRules{});
}

// Each violation becomes its own failure and lists everything the file's layer may include, so the
// message shows the allowed choices next to the wrong one.
TEST(Layering, EveryIncludeOfTheTreeKeepsTheTable) {
    const IncludeRules rules = TreeRules();
    for (const Violation& v : CheckTree(TAVIK_SOURCE_DIR, rules)) {
        std::string reach;
        for (const auto& layer : rules.Reach(IncludeRules::LayerOfFile(v.file)))
            reach += " " + layer;
        ADD_FAILURE() << v.file << ":" << v.line << ": #include " << v.include << ": " << v.why
                      << " (it may include:" << reach << ")";
    }
}

// The cases run against the real src/layers.txt, so they pin both Allows and the table: a change
// to either that flips one case fails here. The protocol case shows the reach is transitive,
// through link.
TEST(Layering, TheTableDecidesEachInclude) {
    const IncludeRules rules = TreeRules();
    struct Case {
        const char* file;
        const char* include;
        bool angled;
        bool allowed;
    };
    // Each case gives the including file, the include's text, whether it was written in angle
    // brackets, and whether the table must allow it.
    constexpr Case kCases[] = {
        {"src/search/code_search.cpp", "link/link.h", false, true},
        {"src/search/code_search.cpp", "protocol/memory_regions.h", false, true},  // through link
        {"src/search/code_search.cpp", "search/gui/code_search_window.h", false, false},
        {"src/search/code_search.cpp", "QString", true, false},  // core layers are Qt-free
        {"src/search/code_search.cpp", "vector", true, true},
        {"src/search/gui/code_search_window.cpp", "QString", true, true},
        {"src/search/gui/code_search_window.cpp", "app/gui/launcher_dlg.h", false, false},
        {"src/memedit/gui/memory_window.cpp", "context/app_context.h", false, true},
        {"src/results/gui/result_window.cpp", "app/launcher_model.h", false, false},
        {"src/app/gui/launcher_dlg.cpp", "memedit/gui/memory_window.h", false, true},
        {"src/sim/cartridge_firmware.cpp", "link/link.h", false, false},
        {"src/sim/cartridge_firmware.cpp", "protocol/cartridge_protocol.h", false, true},
        {"src/disasm/disassembler.cpp", "link/link.h", false, false},
        {"src/link/link_bytes.cpp", "sim/simulated_console.h", false, false},
        {"src/sim/game/game.c", "game_io.h", false, true},  // beside the file
        {"bench/link_bench.cpp", "link/link.h", false, true},
        {"bench/link_bench.cpp", "app/link_target.h", false, false},
        // Angled paths into our folders are checked like quoted ones.
        {"src/link/link_bytes.cpp", "app/launcher_model.h", true, false},
        {"src/numbers/hex_address.cpp", "memedit/gui/memory_window.h", true, false},
        {"src/search/gui/code_search_window.cpp", "search/code_search.h", true, true},
        {"src/platform/clock.cpp", "sys/socket.h", true, true},  // the system's
        {"bench/link_bench.cpp", "benchmark/benchmark.h", true, true},
        // Qt in any spelling.
        {"src/numbers/hex_address.cpp", "QtCore/QString", true, false},
        {"src/numbers/hex_address.cpp", "QtCore", true, false},
        {"src/numbers/hex_address.cpp", "QString", false, false},
        {"src/numbers/hex_address.cpp", "qstring.h", true, false},
        {"src/gui_common/qt_shell.cpp", "QtWidgets/QMessageBox", true, true},
        {"src/gui_common/qt_shell.cpp", "qt_shell.h", false, true},  // beside it, not Qt's
        // Climbing out of the folders.
        {"src/link/link_bytes.cpp", "../app/launcher_model.h", false, false},
        {"src/link/link_bytes.cpp", "link/../app/launcher_model.h", true, false},
        {"src/link/link_bytes.cpp", "./link.h", false, true},
    };
    // LayerOfFile maps each path to its layer first, so these cases also cover that mapping, e.g.
    // "bench/link_bench.cpp" to "bench".
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.include);
        EXPECT_EQ(rules.Allows(IncludeRules::LayerOfFile(c.file), c.include, c.angled), c.allowed);
    }
}

// Each include as "line <name>", "line \"name\"" or "line macro WORDS".
std::vector<std::string> Found(const std::string& text) {
    // A computed include shows as "macro" plus its words, an angled one in <>, and a quoted one in
    // quotes, so a case can tell the three forms apart.
    std::vector<std::string> found;
    for (const IncludeDirective& d : ScanIncludes(text)) {
        const std::string name = d.computed ? "macro " + d.name
                                 : d.angled ? "<" + d.name + ">"
                                            : "\"" + d.name + "\"";
        found.push_back(std::to_string(d.line) + " " + name);
    }
    return found;
}

// Each case lists the expected includes as Found's strings, so both the reported line and the form
// of the name are compared. Splices, digraphs, comments inside the directive and __has_include are
// all covered.
TEST(Layering, AnIncludeIsFoundHoweverItIsWritten) {
    struct Case {
        const char* text;
        std::vector<std::string> found;
    };
    const Case kCases[] = {
        {"#include <QString>\n", {"1 <QString>"}},
        {"  #  include   \"link/link.h\"\n", {"1 \"link/link.h\""}},
        {"#include<vector>\n\t#\tinclude\t<a.h>\n", {"1 <vector>", "2 <a.h>"}},
        {"%:include <a.h>\n", {"1 <a.h>"}},
        {"#include_next <a.h>\n#import \"b.h\"\n", {"1 <a.h>", "2 \"b.h\""}},
        {"#inc\\\nlude <QString>\n#include \\\n  <QtCore>\n", {"1 <QString>", "3 <QtCore>"}},
        {"/* x */ #include /* y */ <QString> // z\n", {"1 <QString>"}},
        {"#include /* a comment\n over lines */ <QString>\n", {"1 <QString>"}},
        {"#if __has_include(<QtCore/QString>) && __has_include ( \"app/x.h\" )\n",
         {"1 <QtCore/QString>", "1 \"app/x.h\""}},
        {"#define H <QtCore/QString>\n#include H\n#include STR(a b)\n",
         {"2 macro H", "3 macro STR(a b)"}},
        // Not includes: comments, literals, text after code on the line.
        {"// #include <QString>\n/*\n#include <QString>\n*/\n", {}},
        {"auto s = R\"x(\n#include <QString>\n)x\";\nconst char* t = \"#include <a.h>\";\n", {}},
        {"int a = 1; #include <QString>\n", {}},
        // Quotes that open no literal do not hide the next line.
        {"int n = 1'000;\n#include <a.h>\n", {"2 <a.h>"}},
        {"char q = '\"';\n#include <a.h>\n", {"2 <a.h>"}},
        {"#error don't\n#include <a.h>\n", {"2 <a.h>"}},
    };
    // SCOPED_TRACE puts the case's text into any failure message, so a failing case can be found
    // among the others.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Found(c.text), c.found);
    }
}

// CheckText reports only the failing includes. A computed include is caught under its macro's
// words, since its header cannot be checked. The last case has no include at all yet yields one
// violation with an empty include, for the unknown layer itself.
TEST(Layering, AWrongIncludeInAFileIsCaught) {
    const IncludeRules rules = TreeRules();
    struct Case {
        const char* file;
        const char* text;
        std::vector<std::string> caught;
    };
    const Case kCases[] = {
        {"src/link/link_bytes.cpp", "#include <app/launcher_model.h>\n", {"app/launcher_model.h"}},
        {"src/numbers/hex_address.cpp", "#include <QtCore/QString>\n", {"QtCore/QString"}},
        {"src/numbers/hex_address.cpp",
         "#include <memedit/gui/memory_window.h>\n",
         {"memedit/gui/memory_window.h"}},
        {"src/numbers/hex_address.cpp", "#if __has_include(<QString>)\n#endif\n", {"QString"}},
        {"src/numbers/hex_address.cpp", "#define H <vector>\n#include H\n", {"H"}},
        {"src/numbers/hex_address.cpp",
         "#include <vector>\n#include \"numbers/hex_address.h\"\n",
         {}},
        {"src/nowhere/x.cpp", "", {""}},  // a folder the table lacks
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        std::vector<std::string> caught;
        // Only the include text of each violation is compared, not its line or reason.
        for (const Violation& v : CheckText(c.file, c.text, rules)) caught.push_back(v.include);
        EXPECT_EQ(caught, c.caught);
    }
}

// Each case pins the exact error text, so a change of wording in Parse fails here. The last case
// shows that a layer declared twice is refused at its second line.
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
        // Every broken table must give no rules at all, not a partial set.
        EXPECT_FALSE(IncludeRules::Parse(c.text, error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace tavik::layering
