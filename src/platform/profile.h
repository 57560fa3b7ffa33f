#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavik {

// The application's settings: sections of keys holding integers (signed
// decimal text) or strings, kept in one UTF-8 INI file. Reads and writes work
// on memory; save() writes the whole file at once.
class Profile {
  public:
    enum class LoadStatus { Loaded, Missing, Damaged };
    struct LoadResult {
        LoadStatus status = LoadStatus::Missing;
        std::string message;  // for the user when Damaged
    };

    explicit Profile(std::filesystem::path file);

    // $XDG_CONFIG_HOME/Tavik/Tavik.ini, else ~/.config/Tavik/Tavik.ini.
    static std::filesystem::path defaultPath();

    // Reads the file. A damaged or unreadable file leaves the profile empty
    // (every key takes its default) and turns saving off, so the user's file is
    // never replaced by what this run made of it.
    LoadResult load();

    int getInt(const std::string& section, const std::string& key, int defaultValue) const;
    // The key's number when it is a decimal integer from `lowest` to `highest`
    // as written (no wrap-around to 32 bits), else nothing: absent, not a
    // number or out of range all leave the caller's default in force.
    std::optional<int> findInt(const std::string& section, const std::string& key, int lowest,
                               int highest) const;
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const;
    void writeInt(const std::string& section, const std::string& key, int value);
    // A value that is not UTF-8 text is not stored (the file must stay readable).
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    bool contains(const std::string& section, const std::string& key) const;

    // Writes the file with WriteFileAtomically, so a failed save leaves the
    // old file whole. Returns false with a message when it cannot, or when
    // saving was turned off by load().
    bool save(std::string* error = nullptr) const;
    bool savingEnabled() const { return savingEnabled_; }
    const std::filesystem::path& path() const { return file_; }

  private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;  // in file order
        // Where each key stands in `keys`, so a file of many keys loads in
        // linear time rather than comparing each key with all before it.
        std::unordered_map<std::string, std::size_t> places;

        const std::string* value(const std::string& key) const;
        // A key given again keeps its first place and takes the new value.
        void set(const std::string& key, std::string value);
    };
    const std::string* find(const std::string& section, const std::string& key) const;

    std::filesystem::path file_;
    std::vector<Section> sections_;  // in file order, so a saved file reads like the loaded one
    bool savingEnabled_ = true;
};

}  // namespace tavik
