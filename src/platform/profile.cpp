#include "platform/profile.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/atomic_file.h"

namespace tavik {

namespace {

// A stray CR counts as a blank: kept at a value's end it would be written
// back and lost at the next load, so a value would change by being saved.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Well-formed UTF-8 (RFC 3629) without NUL: anything else means the file is
// not ours. Overlong forms, UTF-16 surrogates (U+D800-DFFF), code points past
// U+10FFFF and cut-off sequences are all refused, so nothing the file holds can
// decode to something other than what a strict reader sees.
bool IsCleanUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        // The second byte's range is narrower after the lead bytes that could
        // start an overlong form, a surrogate or a code point past U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;  // a continuation byte, C0, C1 or F5-FF
        }
        if (text.size() - i <= static_cast<std::size_t>(follow)) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return false;
        for (int k = 2; k <= follow; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

}  // namespace

Profile::Profile(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path Profile::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : ".") / ".config";
    }
    return base / "Tavik" / "Tavik.ini";
}

Profile::LoadResult Profile::load() {
    sections_.clear();
    savingEnabled_ = true;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return {LoadStatus::Missing, {}};

    auto damaged = [this](const std::string& why) {
        sections_.clear();
        savingEnabled_ = false;
        return LoadResult{LoadStatus::Damaged,
                          "The settings file " + file_.string() + " cannot be used (" + why +
                              "). Default settings are used, and the file is left as it is."};
    };

    if (!std::filesystem::is_regular_file(file_, ec)) return damaged("it is not a file");
    std::ifstream in(file_, std::ios::binary);
    if (!in) return damaged("it cannot be read");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return damaged("it cannot be read");
    std::string text = buffer.str();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte order mark from an editor
    if (!IsCleanUtf8(text)) return damaged("it is not UTF-8 text");

    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
        if (trimmed.front() == '[') {
            if (trimmed.back() != ']' || trimmed.size() < 3)
                return damaged("line " + std::to_string(number) + " is not a section name");
            sections_.push_back({trimmed.substr(1, trimmed.size() - 2), {}, {}});
            continue;
        }
        const auto equals = trimmed.find('=');
        if (equals == std::string::npos || equals == 0 || sections_.empty())
            return damaged("line " + std::to_string(number) + " is not a key=value line");
        const std::string key = Trim(std::string_view(trimmed).substr(0, equals));
        sections_.back().set(key, Trim(std::string_view(trimmed).substr(equals + 1)));
    }
    return {LoadStatus::Loaded, {}};
}

const std::string* Profile::Section::value(const std::string& key) const {
    const auto place = places.find(key);
    return place != places.end() ? &keys[place->second].second : nullptr;
}

void Profile::Section::set(const std::string& key, std::string value) {
    const auto [place, added] = places.try_emplace(key, keys.size());
    if (added)
        keys.emplace_back(key, std::move(value));
    else
        keys[place->second].second = std::move(value);
}

const std::string* Profile::find(const std::string& section, const std::string& key) const {
    for (const auto& s : sections_) {
        if (s.name != section) continue;
        if (const std::string* value = s.value(key)) return value;
    }
    return nullptr;
}

bool Profile::contains(const std::string& section, const std::string& key) const {
    return find(section, key) != nullptr;
}

int Profile::getInt(const std::string& section, const std::string& key, int defaultValue) const {
    const std::string* text = find(section, key);
    if (text == nullptr) return defaultValue;
    // Signed decimal; values written as unsigned 32-bit (masks) wrap to the same bits.
    long long value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || value < INT32_MIN || value > UINT32_MAX)
        return defaultValue;
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

std::optional<int> Profile::findInt(const std::string& section, const std::string& key, int lowest,
                                    int highest) const {
    const std::string* text = find(section, key);
    if (text == nullptr) return std::nullopt;
    // As written: 4294967295 is no -1 here, it is out of any int range.
    long long value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || value < lowest || value > highest) return std::nullopt;
    return static_cast<int>(value);
}

std::string Profile::getString(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const {
    const std::string* text = find(section, key);
    return text != nullptr ? *text : defaultValue;
}

void Profile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
    // A value that is not UTF-8 (a directory named in another encoding, say)
    // would make the whole file unreadable next time: the key keeps its value.
    if (!IsCleanUtf8(value)) return;
    // Line breaks would split the entry: they cannot be stored.
    std::string clean = value;
    for (char& c : clean)
        if (c == '\n' || c == '\r') c = ' ';
    for (auto& s : sections_) {
        if (s.name != section) continue;
        s.set(key, std::move(clean));
        return;
    }
    sections_.push_back({section, {}, {}});
    sections_.back().set(key, std::move(clean));
}

void Profile::writeInt(const std::string& section, const std::string& key, int value) {
    writeString(section, key, std::to_string(value));
}

bool Profile::save(std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (!savingEnabled_)
        return fail("the settings file " + file_.string() +
                    " was not loaded, so it is not replaced");
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string text;
    for (const auto& s : sections_) {
        if (!text.empty()) text += '\n';
        text += '[' + s.name + "]\n";
        for (const auto& [k, v] : s.keys) text += k + '=' + v + '\n';
    }
    const AtomicWriteResult written = WriteFileAtomically(file_, text);
    if (!written.ok()) return fail(written.error);
    return true;
}

}  // namespace tavik
