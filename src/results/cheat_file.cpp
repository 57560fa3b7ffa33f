#include "results/cheat_file.h"

#include <map>
#include <optional>
#include <utility>

#include "results/result_file.h"
#include "results/result_list.h"
#include "results/whole_file.h"

namespace tavik {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kMaxIndexDigits = 9;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Decimal digits only, no sign, at most kMaxIndexDigits; a leading zero only
// in "0" itself, so every number has one spelling.
std::optional<std::int32_t> ReadDecimal(std::string_view text) {
    if (text.empty() || text.size() > kMaxIndexDigits) return std::nullopt;
    if (text.size() > 1 && text[0] == '0') return std::nullopt;
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsFieldName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

struct Entry {
    std::string key;
    std::string value;
};

// One "KEY = VALUE" line; the value quoted or bare. An error text when the
// line is not one.
std::optional<std::string> ReadEntry(std::string_view line, Entry& entry) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "no \"=\" (a line is KEY = VALUE)";
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) return "no key before \"=\"";
    std::string_view rest = Trim(line.substr(equals + 1));
    if (rest.empty()) return "no value after \"=\"";
    if (rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) return "unterminated quotes";
        const std::string_view after = Trim(rest.substr(close + 1));
        if (!after.empty() && after.front() != '#') return "text after the closing quote";
        entry.value = std::string(rest.substr(1, close - 1));
    } else {
        for (const char c : rest)
            if (c == ' ' || c == '\t' || c == '"')
                return "a value with blanks or quotes must stand in quotes";
        entry.value = std::string(rest);
    }
    entry.key = std::string(key);
    return std::nullopt;
}

struct Reader {
    CheatFileRead result;
    std::optional<std::int32_t> count;
    int countLine = 0;
    std::map<std::string, int> seenKeys;  // key -> its line
    // Per code index: its code's line, lines and the rest.
    std::map<std::int32_t, CheatCode> codes;
    std::map<std::int32_t, bool> hasCode;
    // The line of each index's first key, for the ones that came before the
    // count.
    std::map<std::int32_t, int> firstLine;

    bool Fail(int line, const std::string& why) {
        result.error = "line " + std::to_string(line) + ": " + why;
        return false;
    }

    bool Beyond(int line, std::int32_t index) {
        return Fail(line, "cheat" + std::to_string(index) +
                              " is beyond cheats = " + std::to_string(*count));
    }

    bool TakeCount(int line, const Entry& entry) {
        const auto value = ReadDecimal(entry.value);
        if (!value) return Fail(line, "cheats must be a decimal count");
        if (*value > ResultList::kMaxRows)
            return Fail(line, "more codes than a result list holds (" +
                                  std::to_string(ResultList::kMaxRows) + ")");
        count = *value;
        countLine = line;
        return true;
    }

    bool TakeField(int line, std::int32_t index, std::string_view field, const Entry& entry) {
        if (count && index >= *count) return Beyond(line, index);
        firstLine.emplace(index, line);
        CheatCode& code = codes[index];
        if (field == "code") {
            std::string why;
            if (!ParseCodeText(entry.value, code.lines, why))
                return Fail(line, entry.key + ": " + why);
            for (const CodeLine& codeLine : code.lines)
                if (const std::string problem = CodeLineProblem(codeLine); !problem.empty())
                    return Fail(line, entry.key + ": " + problem);
            code.fileLine = line;
            hasCode[index] = true;
        } else if (field == "desc") {
            code.desc = entry.value;
        } else if (field == "enable") {
            const std::string word = Lower(entry.value);
            if (word != "true" && word != "false")
                return Fail(line, entry.key + " must be true or false");
            code.enabled = word == "true";
        }
        return true;
    }

    bool TakeLine(int line, std::string_view text) {
        text = Trim(text);
        if (text.empty() || text.front() == '#') return true;
        Entry entry;
        if (const auto why = ReadEntry(text, entry)) return Fail(line, *why);
        const auto [seen, fresh] = seenKeys.emplace(entry.key, line);
        if (!fresh)
            return Fail(line, "duplicate key " + entry.key + " (first on line " +
                                  std::to_string(seen->second) + ")");
        if (entry.key == "cheats") return TakeCount(line, entry);
        const std::string_view key = entry.key;
        const std::size_t underscore = key.find('_');
        if (key.substr(0, 5) != "cheat" || underscore == std::string_view::npos)
            return Fail(line, "unknown key " + entry.key + " (keys are cheats and cheatK_name)");
        const auto index = ReadDecimal(key.substr(5, underscore - 5));
        const std::string_view field = key.substr(underscore + 1);
        if (!index || !IsFieldName(field))
            return Fail(line, "unknown key " + entry.key + " (keys are cheats and cheatK_name)");
        return TakeField(line, *index, field, entry);
    }

    bool Finish() {
        if (!count) {
            result.error = "no \"cheats = N\" line";
            return false;
        }
        // Keys past the count that came before it: the first of them.
        std::optional<std::pair<int, std::int32_t>> beyond;
        for (const auto& [index, line] : firstLine)
            if (index >= *count && (!beyond || line < beyond->first)) beyond.emplace(line, index);
        if (beyond) return Beyond(beyond->first, beyond->second);
        for (std::int32_t index = 0; index < *count; ++index)
            if (!hasCode[index])
                return Fail(countLine, "cheats = " + std::to_string(*count) + " but cheat" +
                                           std::to_string(index) + " has no cheat" +
                                           std::to_string(index) + "_code");
        for (std::int32_t index = 0; index < *count; ++index)
            result.codes.push_back(std::move(codes[index]));
        return true;
    }
};

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

std::string EncodeCheatFile(std::span<const CheatCode> codes) {
    std::string text = "cheats = " + std::to_string(codes.size()) + "\n";
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const std::string name = "cheat" + std::to_string(k);
        text += "\n";
        text += name + "_desc = " + Quoted(codes[k].desc) + "\n";
        text += name + "_code = " + Quoted(CodeText(codes[k].lines)) + "\n";
        text += name + "_enable = " + (codes[k].enabled ? "true" : "false") + "\n";
    }
    return text;
}

std::string CodeLinesText(std::span<const CheatCode> codes) {
    std::string text;
    for (const CheatCode& code : codes)
        for (const CodeLine& line : code.lines) text += CodeLineText(line) + "\n";
    return text;
}

CheatFileRead DecodeCheatFile(std::string_view text) {
    Reader reader;
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        std::string_view one = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
        if (!reader.TakeLine(line, one)) return std::move(reader.result);
    }
    reader.Finish();
    return std::move(reader.result);
}

CheatFileStatus ReadCheatFile(const std::string& path, CheatFileRead& read) {
    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(path, kMaxCheatFileSize, bytes)) {
        case FileStatus::Ok:
            break;
        case FileStatus::WrongSize:
            return CheatFileStatus::TooLarge;
        default:
            return CheatFileStatus::CannotOpen;
    }
    read = DecodeCheatFile({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return CheatFileStatus::Ok;
}

CheatFileStatus SaveCheatFile(const std::string& path, std::span<const CheatCode> codes) {
    const std::string text = EncodeCheatFile(codes);
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteWholeFile(path, {data, text.size()}) == FileStatus::Ok
               ? CheatFileStatus::Ok
               : CheatFileStatus::CannotWrite;
}

std::string CheatFileMessage(CheatFileStatus status, const std::string& path) {
    switch (status) {
        case CheatFileStatus::Ok:
            return {};
        case CheatFileStatus::CannotOpen:
            return "Cannot open the cheat file\n" + path;
        case CheatFileStatus::TooLarge:
            return "Not a cheat file (larger than 4 MiB)\n" + path;
        case CheatFileStatus::CannotWrite:
            return std::string(kResultWriteError) + "\n" + path;
    }
    return {};
}

}  // namespace tavik
