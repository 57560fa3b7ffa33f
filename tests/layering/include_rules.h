#pragma once

// The layering of src/ as data: which layer may include which, read from
// src/layers.txt, and the check of one #include against it.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavik::layering {

inline constexpr const char* kQt = "Qt";

class IncludeRules {
  public:
    // Reads the table text; on a malformed line, an unknown layer or a
    // circle, returns nullopt and says why in `error`.
    static std::optional<IncludeRules> Parse(const std::string& text, std::string& error);

    // The layer of a file given by its path below the tree's root, e.g.
    // "src/search/gui/x.cpp" -> "search/gui", "bench/y.cpp" -> "bench".
    static std::string LayerOfFile(const std::string& path);
    // The layer an include's path names ("search/gui/x.h" -> "search/gui"), or
    // "" for a path without a folder (a header beside the file, or <vector>).
    static std::string LayerOfInclude(const std::string& include);

    bool Knows(const std::string& layer) const { return allowed_.count(layer) != 0; }
    // May a file of `from` include `include` ("quoted/path.h", or <angled/path.h>
    // when `angled`)? Our folders are checked in either form, Qt's headers
    // against the layer's Qt, other angled headers are the system's.
    bool Allows(const std::string& from, const std::string& include, bool angled) const;
    // Everything `layer` may include, for messages.
    const std::set<std::string>& Reach(const std::string& layer) const;

  private:
    std::map<std::string, std::set<std::string>> allowed_;  // transitive
};

struct Violation {
    std::string file;
    int line = 0;
    std::string include;
    std::string why;
};

// Checks every include of one file, given by its path below the tree's root.
std::vector<Violation> CheckText(const std::string& file, const std::string& text,
                                 const IncludeRules& rules);

// Checks every include of the files under root/src and root/bench.
std::vector<Violation> CheckTree(const std::string& root, const IncludeRules& rules);

}  // namespace tavik::layering
