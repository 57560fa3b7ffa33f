/*
 * Builds the program-wide colour table from built-in defaults and moves its colours to and from a
 * profile. Each view's defaults sit in a constant array of name, preview and colour, and kDefaults
 * gathers them in group order. The constructor copies them into owned strings in groups_.
 * DefaultColor reads the constants directly, so Load can fall back to them. Load and Save walk
 * every item, keyed by group name and item name, so renaming an item or group leaves its saved
 * colour unread.
 */
#include "display/color_table.h"

#include <array>

namespace tavik {

namespace {

struct DefaultItem {
    const char* name;
    const char* preview;
    ColorRef color;
};

constexpr const char* kSample = "01234567890ABCDEFG";
constexpr const char* kBackground = "背景";
// Colours are 0x00BBGGRR, so kGreen is green, while the jump row's 0xC00000 is blue and the
// changed register's 0x0000C0 is red.
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kGreen = 0x00C000;

constexpr std::array<DefaultItem, 2> kDumpItems{{
    {kBackground, "", kWhite},
    {"文字", kSample, kBlack},
}};
// Views look items up by index, so row order is part of the contract: inserting a row shifts every
// later index.
constexpr std::array<DefaultItem, 9> kDisasmItems{{
    {kBackground, "", kWhite},
    {"ロード／ストア命令", "lw t0,0000(t0)", kBlack},
    {"演算命令", "andi v0,v0,#$00ff", kBlack},
    {"分岐命令", "bne v0,zero,$801f0000", kGreen},
    {"分岐命令(-)", "bne v0,zero,$801f0000", kGreen},
    {"ジャンプ命令", "jr ra", 0xC00000},
    {"特殊命令", "nop", kBlack},
    {"コプロセッサ命令", "cop0", kBlack},
    {"その他", "(reserved)", kBlack},
}};
constexpr std::array<DefaultItem, 3> kRegisterItems{{
    {kBackground, "", kWhite},
    {"レジスタ値（通常）", kSample, kBlack},
    {"レジスタ値（変化）", kSample, 0x0000C0},
}};
constexpr std::array<DefaultItem, 3> kWatchItems{{
    {kBackground, "", kWhite},
    {"文字（通常）", kSample, kBlack},
    {"文字（変化）", kSample, 0x0000FF},
}};
constexpr std::array<DefaultItem, 4> kResultItems{{
    {kBackground, "", 0xA80000},
    {"文字", kSample, 0xFCFCFC},
    {"選択された背景", "", 0xA8A800},
    {"選択された文字", kSample, 0x54FCFC},
}};

struct DefaultGroup {
    const char* name;
    const DefaultItem* items;
    std::size_t count;
};

template <std::size_t N>
constexpr DefaultGroup Group(const char* name, const std::array<DefaultItem, N>& items) {
    return {name, items.data(), N};
}

// The order must follow ColorGroupId, whose values index this array.
constexpr std::array<DefaultGroup, kColorGroupCount> kDefaults{{
    Group("ダンプリスト", kDumpItems),
    Group("逆アセンブル", kDisasmItems),
    Group("レジスタリスト", kRegisterItems),
    Group("ウォッチ", kWatchItems),
    Group("リザルト", kResultItems),
}};

constexpr ColorRef kColorMask = 0x00FFFFFF;

}  // namespace

// Out-of-range indexes give 0, which is black, rather than failing.
ColorRef DefaultColor(int group, int item) {
    if (group < 0 || group >= kColorGroupCount) return 0;
    const DefaultGroup& g = kDefaults[static_cast<std::size_t>(group)];
    if (item < 0 || static_cast<std::size_t>(item) >= g.count) return 0;
    return g.items[item].color;
}

ColorTable::ColorTable() {
    groups_.reserve(kDefaults.size());
    for (const DefaultGroup& g : kDefaults) {
        ColorGroup group{g.name, {}};
        for (std::size_t i = 0; i < g.count; ++i)
            group.items.push_back({g.items[i].name, g.items[i].preview, g.items[i].color});
        groups_.push_back(std::move(group));
    }
}

ColorRef ColorTable::Color(ColorGroupId group, int item) const {
    const auto& items = Group(group).items;
    // Every group has item 0, so an unknown item falls back to the background. The group index
    // itself is not range-checked by Group.
    if (item < 0 || static_cast<std::size_t>(item) >= items.size()) item = kBackgroundItem;
    return items[static_cast<std::size_t>(item)].color;
}

bool ColorTable::SetColor(int group, int item, ColorRef color) {
    if (group < 0 || group >= kColorGroupCount || (color & ~kColorMask) != 0) return false;
    auto& items = groups_[static_cast<std::size_t>(group)].items;
    if (item < 0 || static_cast<std::size_t>(item) >= items.size()) return false;
    items[static_cast<std::size_t>(item)].color = color;
    return true;
}

std::string ColorTable::ProfileKey(const ColorGroup& group, const ColorItem& item) {
    return group.name + ":" + item.name;
}

// A stored negative number becomes a value with the top bits set, so -1 gives 0xFFFFFFFF, and that
// value is rejected in favour of the built-in colour.
void ColorTable::Load(const Profile& profile) {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        auto& items = groups_[g].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ColorRef builtIn = DefaultColor(static_cast<int>(g), static_cast<int>(i));
            const int stored = profile.getInt(kColorSection, ProfileKey(groups_[g], items[i]),
                                              static_cast<int>(builtIn));
            const auto value = static_cast<ColorRef>(stored);
            items[i].color = (value & ~kColorMask) == 0 ? value : builtIn;
        }
    }
}

void ColorTable::Save(Profile& profile) const {
    for (const auto& group : groups_)
        for (const auto& item : group.items)
            profile.writeInt(kColorSection, ProfileKey(group, item), static_cast<int>(item.color));
}

}  // namespace tavik
