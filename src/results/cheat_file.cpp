/*
 * Turns a cheat file's text into numbered codes and back. DecodeCheatFile reads the key/value
 * pairs with ReadCheatConfig and checks the "cheats" count. It then groups every "cheatK_FIELD"
 * key by K, and ReadCode turns each group into lines through ReadCodeText or ManagerFormLines.
 * EncodeCheatFile writes the fixed form the header shows, ReadCheatFile and SaveCheatFile wrap
 * these with file access, and CheatFileMessage turns their statuses into text for the user.
 */
#include "results/cheat_file.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "platform/atomic_file.h"
#include "results/cheat_config.h"
#include "results/cheat_manager_form.h"
#include "results/result_file.h"
#include "results/whole_file.h"

namespace tavik {

namespace {

constexpr std::size_t kExcerptBytes = 40;

// The emulators ask for "cheat%u_code": a leading zero only in "0".
std::optional<std::uint32_t> ReadIndex(std::string_view text) {
    // So "cheat01_code" is skipped, while "cheat0_code" and "cheat10_code" are read.
    if (text.size() > 1 && text[0] == '0') return std::nullopt;
    return ReadDecimal(text);
}

// "cheats" is read as RetroArch reads a number: its leading decimal digits,
// none or too many for 32 bits being no number.
std::optional<std::uint32_t> ReadCount(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    return ReadDecimal(text.substr(0, digits));
}

// The start of a line for a message, cut on a character's first byte.
std::string Excerpt(std::string_view text) {
    if (text.size() <= kExcerptBytes) return EscapeControls(text);
    std::size_t end = kExcerptBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return EscapeControls(text.substr(0, end)) + "...";
}

std::string LinePrefix(int line) {
    return "line " + std::to_string(line) + ": ";
}

std::string NotACheatFile(const CheatConfig& config) {
    if (config.oddLine == 0) return "Not a cheat file: no line gives cheats = N";
    return LinePrefix(config.oddLine) + "not a cheat file: \"" + Excerpt(config.oddText) +
           "\" is not KEY = VALUE, and no line gives cheats = N";
}

const CheatKey* Find(const CheatFields& fields, std::string_view name) {
    const auto found = fields.find(name);
    return found == fields.end() ? nullptr : found->second;
}

// One numbered code from its keys, as the emulators take it.
CheatCode ReadCode(std::uint32_t index, const CheatFields& fields, std::uint32_t count) {
    CheatCode code;
    // fields is never empty here, because a group exists only after an emplace, so begin() is
    // valid. The smallest line of all its keys is the fallback, replaced below by the code key's
    // or address key's line.
    code.fileLine = fields.begin()->second->line;
    for (const auto& [name, key] : fields) code.fileLine = std::min(code.fileLine, key->line);
    if (const CheatKey* desc = Find(fields, "desc")) code.desc = desc->value;
    // desc and enable are read before the count check, so codes past the count still show their
    // name and switch.
    if (const CheatKey* enable = Find(fields, "enable")) code.enabled = ReadSwitch(enable->value);
    // For example, cheats = 2 with a cheat2_code key: index 2 is not below 2, so the code is
    // marked PastCount and gets no lines.
    if (index >= count) {
        code.reason = CodeKind::PastCount;
        return code;
    }
    const CheatKey* text = Find(fields, "code");
    const CheatKey* address = Find(fields, "address");
    const CheatKey* handler = Find(fields, "handler");
    // Handler 1: RetroArch writes address and value itself. Else the emulator
    // takes the code; an entry without one has only address and value to go by.
    const bool byRetroArch = handler != nullptr && handler->value == "1";
    // An empty code string falls through to the address form, and to NoCode when that is missing
    // too.
    if (text != nullptr && !text->value.empty() && !byRetroArch) {
        code.fileLine = text->line;
        code.reason = ReadCodeText(text->value, code.lines);
    } else if (address != nullptr && Find(fields, "value") != nullptr) {
        code.fileLine = address->line;
        code.reason = ManagerFormLines(fields, code.lines);
    } else {
        code.reason = CodeKind::NoCode;
    }
    return code;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

std::string EncodeCheatFile(std::span<const CheatCode> codes) {
    // Each block is preceded by a blank line, and its index is its position in codes, so the count
    // written always matches the number of blocks.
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
    const CheatConfig config = ReadCheatConfig(text);
    CheatFileRead read;
    // Key lookup is case-sensitive, so "Cheats" does not give the count.
    const auto countKey = config.keys.find("cheats");
    if (countKey == config.keys.end()) {
        read.error = NotACheatFile(config);
        return read;
    }
    const CheatKey& countEntry = countKey->second;
    const auto count = ReadCount(countEntry.value);
    if (!count) {
        read.error = LinePrefix(countEntry.line) + "cheats = \"" + Excerpt(countEntry.value) +
                     "\" is not a number of codes";
        return read;
    }
    // Every "cheatK_FIELD" key, by K.
    std::map<std::uint32_t, CheatFields> numbered;
    for (const auto& [key, entry] : config.keys) {
        const std::string_view name = key;
        // For example, "cheat12_desc" has its underscore at 7, index "12" and field "desc".
        // "cheats" has no underscore, and "cheat_desc" has an empty index that ReadIndex refuses,
        // so neither is grouped.
        const std::size_t underscore = name.find('_');
        if (name.substr(0, 5) != "cheat" || underscore == std::string_view::npos ||
            underscore + 1 == name.size())
            continue;
        if (const auto index = ReadIndex(name.substr(5, underscore - 5)))
            numbered[*index].emplace(name.substr(underscore + 1), &entry);
    }
    // A count of 0 is refused even when codes follow, and so is a positive count with no numbered
    // key; ':' or ", but" picks the wording for the two cases.
    if (*count == 0 || numbered.empty()) {
        read.error = LinePrefix(countEntry.line) + "cheats = " + std::to_string(*count) +
                     (*count == 0 ? ":" : ", but") + " the file holds no codes";
        return read;
    }
    // numbered is ordered by index, so codes come out with cheat0 first and every PastCount code
    // after those under the count.
    for (const auto& [index, fields] : numbered)
        read.codes.push_back(ReadCode(index, fields, *count));
    return read;
}

CheatFileStatus ReadCheatFile(const std::string& path, CheatFileRead& read) {
    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(path, kMaxCheatFileSize, bytes)) {
        case FileStatus::Ok:
            break;
        case FileStatus::WrongSize:
            // Any status other than Ok and WrongSize is reported as CannotOpen.
            return CheatFileStatus::TooLarge;
        default:
            return CheatFileStatus::CannotOpen;
    }
    // A failed decode still returns Ok, with the reason in read.error, so callers must also check
    // read.ok(); read is assigned only on this path.
    read = DecodeCheatFile({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return CheatFileStatus::Ok;
}

CheatFileStatus SaveCheatFile(const std::string& path, std::span<const CheatCode> codes,
                              std::string* reason) {
    const AtomicWriteResult written = WriteFileAtomically(path, EncodeCheatFile(codes));
    if (written.ok()) return CheatFileStatus::Ok;
    // reason is optional; a null pointer just drops the system's reason.
    if (reason != nullptr) *reason = written.reason;
    return CheatFileStatus::CannotWrite;
}

std::string CheatFileMessage(CheatFileStatus status, const std::string& path,
                             std::string_view reason) {
    switch (status) {
        case CheatFileStatus::Ok:
            return {};
        case CheatFileStatus::CannotOpen:
            return "Cannot open the cheat file\n" + path;
        case CheatFileStatus::TooLarge:
            // The 4 MiB in this text follows kMaxCheatFileSize.
            return "Not a cheat file (larger than 4 MiB)\n" + path;
        case CheatFileStatus::CannotWrite:
            return (reason.empty() ? std::string(kResultWriteError)
                                   : WithReason(kResultWriteError, reason)) +
                   "\n" + path;
    }
    // Reached only for a value outside the enumerators; an empty string means no message, as for
    // Ok.
    return {};
}

}  // namespace tavik
