/*
 * Reads a table of layers, one "layer: used layers" per line with "#" starting a comment, and
 * checks every include in the source tree against it. Parse first collects each layer's direct
 * uses, rejecting repeated or undeclared names, then closes them depth first into the full set
 * each layer may reach. LayerOfFile and LayerOfInclude turn a file path and an include path into
 * layer names. Allows decides one include from them, CheckText applies it to every directive
 * ScanIncludes finds in one file, and CheckTree runs CheckText over the src and bench folders.
 */
#include "include_rules.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "include_scan.h"

namespace tavik::layering {

namespace {

// Splits on any whitespace, so an empty result means the line was blank or held only a comment.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// <QString>, "QString", <QtCore/QString>, <QtCore>, and the lower-case
// <qstring.h> a Qt include folder on the path would also find.
bool IsQtHeader(const std::string& include, bool angled) {
    // With a slash, only a path starting "Qt" counts, as in QtCore/QString. Without one, a leading
    // 'Q' and no dot counts (QString, QtCore). Otherwise only an angled name like qstring.h
    // counts. Allows has already refused an empty include, so include[0] is always there.
    if (include.find('/') != std::string::npos) return include.rfind("Qt", 0) == 0;
    if (include.size() > 1 && include[0] == 'Q') return include.find('.') == std::string::npos;
    return angled && include[0] == 'q' && include.size() > 2 &&
           include.compare(include.size() - 2, 2, ".h") == 0;
}

}  // namespace

std::optional<IncludeRules> IncludeRules::Parse(const std::string& text, std::string& error) {
    std::map<std::string, std::vector<std::string>> direct;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // find returns npos when there is no '#', and substr then keeps the whole line.
        line = line.substr(0, line.find('#'));
        if (Words(line).empty()) continue;
        const auto colon = line.find(':');
        const std::vector<std::string> name =
            colon == std::string::npos ? std::vector<std::string>{} : Words(line.substr(0, colon));
        // A line with no colon gives an empty name and lands here, so line.substr(colon + 1) below
        // is never reached with npos. The reported number counts from 1 and includes blank and
        // comment lines.
        if (name.size() != 1 || direct.count(name[0]) != 0) {
            error = "line " + std::to_string(number) + ": expected one new \"layer: ...\"";
            return std::nullopt;
        }
        direct[name[0]] = Words(line.substr(colon + 1));
    }
    // kQt is the only name a layer may use without it being declared as a layer itself.
    for (const auto& [layer, uses] : direct)
        for (const auto& used : uses)
            if (used != kQt && direct.count(used) == 0) {
                error = layer + " uses the unknown layer " + used;
                return std::nullopt;
            }

    IncludeRules rules;
    std::set<std::string> visiting;
    // Memoised on allowed_, so each layer is closed once. visiting holds the layers on the current
    // path, and meeting one again means a cycle. For "a: b" and "b: Qt", b gets {b, Qt} and then a
    // gets {a, b, Qt}.
    std::function<bool(const std::string&)> close = [&](const std::string& layer) {
        if (rules.allowed_.count(layer) != 0) return true;
        if (!visiting.insert(layer).second) {
            error = "the layers go in a circle through " + layer;
            return false;
        }
        std::set<std::string> reach{layer};
        for (const auto& used : direct[layer]) {
            reach.insert(used);
            if (used == kQt) continue;
            if (!close(used)) return false;
            reach.insert(rules.allowed_[used].begin(), rules.allowed_[used].end());
        }
        visiting.erase(layer);
        rules.allowed_[layer] = std::move(reach);
        return true;
    };
    for (const auto& entry : direct)
        if (!close(entry.first)) return std::nullopt;
    return rules;
}

// "src/disasm/x.cpp" gives "disasm", "src/labels/gui/d.cpp" gives "labels/gui", "bench/x.cpp"
// gives "bench", and "src/main.cpp" gives "", which no table declares.
std::string IncludeRules::LayerOfFile(const std::string& path) {
    std::vector<std::string> parts;
    for (const auto& part : std::filesystem::path(path)) parts.push_back(part.string());
    if (parts.empty()) return "";
    if (parts[0] != "src") return parts[0];
    if (parts.size() < 3) return "";  // a file at the root of src/
    if (parts.size() > 3 && parts[2] == "gui") return parts[1] + "/gui";
    return parts[1];
}

// "labels/gui/d.h" gives "labels/gui", "labels/label_table.h" gives "labels", and "vector" gives
// "" because there is no slash.
std::string IncludeRules::LayerOfInclude(const std::string& include) {
    const auto slash = include.find('/');
    if (slash == std::string::npos) return "";
    const std::string top = include.substr(0, slash);
    return include.compare(slash + 1, 4, "gui/") == 0 ? top + "/gui" : top;
}

bool IncludeRules::Allows(const std::string& from, const std::string& include, bool angled) const {
    const auto found = allowed_.find(from);
    if (found == allowed_.end() || include.empty()) return false;
    // Normalising first means "labels/../disasm/x.h" is judged as disasm, and a path that still
    // starts with ".." climbs above every layer folder.
    const std::string path = std::filesystem::path(include).lexically_normal().generic_string();
    if (path.rfind("..", 0) == 0) return false;  // climbs out of the folders the table names
    if (IsQtHeader(path, angled)) return found->second.count(kQt) != 0;
    const std::string target = LayerOfInclude(path);
    // A slashless include that is not Qt names no layer and is always allowed, whether it is a
    // system header or a file beside the includer.
    if (target.empty()) return true;
    // <layer/x.h> reaches our folders as surely as "layer/x.h"; any other
    // angled path is a system or third-party header.
    if (angled && !Knows(target)) return true;
    return found->second.count(target) != 0;
}

// An unknown layer gets a shared static empty set, so the returned reference stays valid after the
// call.
const std::set<std::string>& IncludeRules::Reach(const std::string& layer) const {
    static const std::set<std::string> kNone;
    const auto found = allowed_.find(layer);
    return found == allowed_.end() ? kNone : found->second;
}

std::vector<Violation> CheckText(const std::string& file, const std::string& text,
                                 const IncludeRules& rules) {
    const std::string layer = IncludeRules::LayerOfFile(file);
    if (!rules.Knows(layer))
        return {{file, 0, "", "the layer \"" + layer + "\" is not in the table"}};
    std::vector<Violation> violations;
    for (const IncludeDirective& include : ScanIncludes(text)) {
        if (include.computed)
            violations.push_back({file, include.line, include.name,
                                  "an include through a macro cannot be checked: name the header"});
        else if (!rules.Allows(layer, include.name, include.angled))
            violations.push_back({file, include.line, include.name, layer + " may not include it"});
    }
    return violations;
}

std::vector<Violation> CheckTree(const std::string& root, const IncludeRules& rules) {
    namespace fs = std::filesystem;
    std::vector<Violation> violations;
    // Only src and bench are walked, and only .h, .cpp, .c and .S files are read. Each path is
    // made relative to root with forward slashes, so LayerOfFile sees "src/..." as it expects.
    for (const char* top : {"src", "bench"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                (ext != ".h" && ext != ".cpp" && ext != ".c" && ext != ".S"))
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const auto found =
                CheckText(fs::relative(entry.path(), root).generic_string(), text.str(), rules);
            violations.insert(violations.end(), found.begin(), found.end());
        }
    }
    return violations;
}

}  // namespace tavik::layering
