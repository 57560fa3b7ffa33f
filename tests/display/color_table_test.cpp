// The colour table: its built-in groups and colours, and its "MemoryColor" section.
#include <gtest/gtest.h>

#include <string>

#include "display/color_table.h"
#include "support/profile_file.h"

namespace tavik {
namespace {

// One built-in item: its group, its index in that group, its name (also its profile key), its
// preview text and its colour.
struct DefaultCase {
    ColorGroupId group;
    int item;
    const char* name;
    const char* preview;
    ColorRef color;
};

// The preview text shared by text items; background items have an empty preview.
constexpr const char* kSample = "01234567890ABCDEFG";

// Every item as a user first sees it.
const DefaultCase kDefaults[] = {
    {ColorGroupId::Dump, 0, "背景", "", 0xFFFFFF},
    {ColorGroupId::Dump, 1, "文字", kSample, 0x000000},
    {ColorGroupId::Disassembly, 0, "背景", "", 0xFFFFFF},
    {ColorGroupId::Disassembly, 1, "ロード／ストア命令", "lw t0,0000(t0)", 0x000000},
    {ColorGroupId::Disassembly, 2, "演算命令", "andi v0,v0,#$00ff", 0x000000},
    {ColorGroupId::Disassembly, 3, "分岐命令", "bne v0,zero,$801f0000", 0x00C000},
    {ColorGroupId::Disassembly, 4, "分岐命令(-)", "bne v0,zero,$801f0000", 0x00C000},
    {ColorGroupId::Disassembly, 5, "ジャンプ命令", "jr ra", 0xC00000},
    {ColorGroupId::Disassembly, 6, "特殊命令", "nop", 0x000000},
    {ColorGroupId::Disassembly, 7, "コプロセッサ命令", "cop0", 0x000000},
    {ColorGroupId::Disassembly, 8, "その他", "(reserved)", 0x000000},
    {ColorGroupId::Registers, 0, "背景", "", 0xFFFFFF},
    {ColorGroupId::Registers, 1, "レジスタ値（通常）", kSample, 0x000000},
    {ColorGroupId::Registers, 2, "レジスタ値（変化）", kSample, 0x0000C0},
    {ColorGroupId::Watch, 0, "背景", "", 0xFFFFFF},
    {ColorGroupId::Watch, 1, "文字（通常）", kSample, 0x000000},
    {ColorGroupId::Watch, 2, "文字（変化）", kSample, 0x0000FF},
    {ColorGroupId::Result, 0, "背景", "", 0xA80000},
    {ColorGroupId::Result, 1, "文字", kSample, 0xFCFCFC},
    {ColorGroupId::Result, 2, "選択された背景", "", 0xA8A800},
    {ColorGroupId::Result, 3, "選択された文字", kSample, 0x54FCFC},
};

// The item total must equal the 21 rows of kDefaults, so an extra item fails even when every row
// is found. Each row is then checked through Groups(), Color() and DefaultColor with the group
// passed as an int.
TEST(ColorTableTest, BuiltInGroupsItemsAndColours) {
    const ColorTable table;
    const char* groupNames[] = {"ダンプリスト", "逆アセンブル", "レジスタリスト", "ウォッチ",
                                "リザルト"};
    ASSERT_EQ(table.Groups().size(), 5u);
    for (int g = 0; g < kColorGroupCount; ++g)
        EXPECT_EQ(table.Groups()[static_cast<std::size_t>(g)].name, groupNames[g]);

    std::size_t items = 0;
    for (const auto& group : table.Groups()) items += group.items.size();
    EXPECT_EQ(items, std::size(kDefaults)) << "an item the table does not list";

    for (const auto& c : kDefaults) {
        const auto& group = table.Group(c.group);
        ASSERT_LT(static_cast<std::size_t>(c.item), group.items.size()) << c.name;
        const ColorItem& item = group.items[static_cast<std::size_t>(c.item)];
        EXPECT_EQ(item.name, c.name);
        EXPECT_EQ(item.preview, c.preview) << c.name;
        EXPECT_EQ(item.color, c.color) << group.name << ":" << c.name;
        EXPECT_EQ(table.Color(c.group, c.item), c.color);
        EXPECT_EQ(DefaultColor(static_cast<int>(c.group), c.item), c.color);
    }
}

// An item's index equals the instruction category it colours, and kDisasmColumnsItem must select
// index 7, the coprocessor item.
TEST(ColorTableTest, DisassemblyItemsFollowTheInstructionCategories) {
    const ColorTable table;
    const auto& items = table.Group(ColorGroupId::Disassembly).items;
    EXPECT_EQ(items[1].name, "ロード／ストア命令");  // category 1
    EXPECT_EQ(items[kDisasmColumnsItem].name, "コプロセッサ命令");
    EXPECT_EQ(items[8].name, "その他");  // category 8
}

TEST(ColorTableTest, SetColorRefusesWhatTheTableCannotHold) {
    ColorTable table;
    // Group 4, item 3 is Result's fourth item, so the int overload addresses groups in the same
    // order as ColorGroupId.
    EXPECT_TRUE(table.SetColor(4, 3, 0x123456));
    EXPECT_EQ(table.Color(ColorGroupId::Result, 3), 0x123456u);

    struct Refused {
        int group;
        int item;
        ColorRef color;
    };
    // Each of these is refused: groups 5 and -1 lie outside 0-4, Dump has only items 0 and 1, item
    // -1 is negative, and 0x01000000 exceeds 24 bits.
    for (const Refused& r : {Refused{5, 0, 0}, Refused{-1, 0, 0}, Refused{0, 2, 0},
                             Refused{1, -1, 0}, Refused{0, 1, 0x01000000}}) {
        EXPECT_FALSE(table.SetColor(r.group, r.item, r.color)) << r.group << "/" << r.item;
    }
    // Dump item 1 keeps its built-in 0, so the refused 0x01000000 stored nothing.
    EXPECT_EQ(table.Color(ColorGroupId::Dump, 1), 0u);
    // An item a group lacks reads as its background.
    EXPECT_EQ(table.Color(ColorGroupId::Dump, 5), 0xFFFFFFu);
}

TEST(ColorTableTest, SavesEveryItemUnderItsJapaneseKeyAndReadsItBack) {
    ColorTable table;
    // Save writes one "group:item=decimal" line per item, in table order, under [MemoryColor]; for
    // example, 0x0080FF shows as 33023 and 0xC00000 as 12582912.
    table.SetColor(1, 1, 0x0080FF);
    table.SetColor(4, 0, 0);
    test::ProfileFile file;
    table.Save(file.profile);

    EXPECT_EQ(file.Saved(),
              "[MemoryColor]\n"
              "ダンプリスト:背景=16777215\n"
              "ダンプリスト:文字=0\n"
              "逆アセンブル:背景=16777215\n"
              "逆アセンブル:ロード／ストア命令=33023\n"
              "逆アセンブル:演算命令=0\n"
              "逆アセンブル:分岐命令=49152\n"
              "逆アセンブル:分岐命令(-)=49152\n"
              "逆アセンブル:ジャンプ命令=12582912\n"
              "逆アセンブル:特殊命令=0\n"
              "逆アセンブル:コプロセッサ命令=0\n"
              "逆アセンブル:その他=0\n"
              "レジスタリスト:背景=16777215\n"
              "レジスタリスト:レジスタ値（通常）=0\n"
              "レジスタリスト:レジスタ値（変化）=192\n"
              "ウォッチ:背景=16777215\n"
              "ウォッチ:文字（通常）=0\n"
              "ウォッチ:文字（変化）=255\n"
              "リザルト:背景=0\n"
              "リザルト:文字=16579836\n"
              "リザルト:選択された背景=11053056\n"
              "リザルト:選択された文字=5569788\n");

    // Reading a new Profile from the path checks what reached the file, not the object in memory.
    Profile reread(file.path);
    ASSERT_EQ(reread.load().status, Profile::LoadStatus::Loaded);
    ColorTable loaded;
    loaded.Load(reread);
    EXPECT_EQ(loaded.Color(ColorGroupId::Disassembly, 1), 0x0080FFu);
    EXPECT_EQ(loaded.Color(ColorGroupId::Result, 0), 0u);
    // Result item 1 was never set; its built-in value survives the round trip.
    EXPECT_EQ(loaded.Color(ColorGroupId::Result, 1), 0xFCFCFCu);
}

TEST(ColorTableTest, LoadKeepsTheBuiltInColourForMissingOrDamagedKeys) {
    test::ProfileFile file;
    // Only decimal values from 0 to 16777215 are taken, so -1, 16777216 and "blue" leave the
    // built-in colours in place.
    file.Write(
        "[MemoryColor]\n"
        "ダンプリスト:文字=255\n"               // taken
        "ウォッチ:文字（変化）=-1\n"            // not a colour word
        "逆アセンブル:ジャンプ命令=16777216\n"  // above 0x00FFFFFF
        "リザルト:背景=blue\n"                  // not a number
        "リザルト:文字=16777215\n");            // the largest colour
    ColorTable table;
    // This item is set before Load and is absent from the file, yet it goes back to 0x0000C0: Load
    // resets missing keys to the built-in colour rather than keeping the current one.
    table.SetColor(2, 2, 0x111111);  // missing from the file: back to built in
    table.Load(file.profile);
    EXPECT_EQ(table.Color(ColorGroupId::Dump, 1), 0x0000FFu);
    EXPECT_EQ(table.Color(ColorGroupId::Watch, 2), 0x0000FFu);
    EXPECT_EQ(table.Color(ColorGroupId::Disassembly, 5), 0xC00000u);
    EXPECT_EQ(table.Color(ColorGroupId::Result, 0), 0xA80000u);
    // 16777215 (0xFFFFFF) is the largest colour and is accepted.
    EXPECT_EQ(table.Color(ColorGroupId::Result, 1), 0xFFFFFFu);
    EXPECT_EQ(table.Color(ColorGroupId::Registers, 2), 0x0000C0u);
}

}  // namespace
}  // namespace tavik
