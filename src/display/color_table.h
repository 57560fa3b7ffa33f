#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/profile.h"

namespace tavik {

// Colours are kept as the desktop's colour words: 0x00BBGGRR.
using ColorRef = std::uint32_t;

struct ColorItem {
    std::string name;     // UTF-8, also half of the profile key
    std::string preview;  // sample text of the Colors dialog; empty for backgrounds
    ColorRef color = 0;
};

struct ColorGroup {
    std::string name;  // UTF-8
    std::vector<ColorItem> items;
};

// The groups in table order; each view picks its own.
enum class ColorGroupId : int { Dump = 0, Disassembly = 1, Registers = 2, Watch = 3, Result = 4 };
inline constexpr int kColorGroupCount = 5;

// Item indexes. Item 0 of every group is its background; the disassembly
// group is indexed by the instruction category (1..8), its item 7 also
// colours the address, data, label and comment columns.
inline constexpr int kBackgroundItem = 0;
inline constexpr int kTextItem = 1;                // Dump, Result
inline constexpr int kUnchangedItem = 1;           // Registers, Watch
inline constexpr int kChangedItem = 2;             // Registers, Watch
inline constexpr int kSelectedBackgroundItem = 2;  // Result
inline constexpr int kSelectedTextItem = 3;        // Result
inline constexpr int kDisasmColumnsItem = 7;

inline constexpr const char* kColorSection = "MemoryColor";

// The program-wide colour table: five fixed groups of named colours. Only the
// colours change; names, previews and the shape are fixed.
class ColorTable {
  public:
    ColorTable();  // the built-in colours

    const std::vector<ColorGroup>& Groups() const { return groups_; }
    const ColorGroup& Group(ColorGroupId group) const {
        return groups_[static_cast<std::size_t>(group)];
    }
    // The colour of an item; the group's background for an item it lacks.
    ColorRef Color(ColorGroupId group, int item) const;
    // False (and nothing changes) for an index outside the table or a value
    // with bits above 0x00FFFFFF.
    bool SetColor(int group, int item, ColorRef color);

    // "group name:item name", the item's key in section "MemoryColor".
    static std::string ProfileKey(const ColorGroup& group, const ColorItem& item);

    // A key that is missing, not a number or not a colour word keeps the
    // built-in colour, so a damaged entry never paints text invisible by accident.
    void Load(const Profile& profile);
    void Save(Profile& profile) const;

  private:
    std::vector<ColorGroup> groups_;
};

// The colour an item starts with.
ColorRef DefaultColor(int group, int item);

}  // namespace tavik
