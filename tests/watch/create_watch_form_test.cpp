// The Create Observe Window dialog's rules without its widgets: what the
// fields show, what typing does to the edited slot, and what OK hands back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/register_order.h"
#include "watch/create_watch_form.h"

namespace tavik {
namespace {

// The memory editor's cursor, which is offered as the first location.
constexpr PsxAddress kCursor = 0x80011030;

struct CreateWatchFormTest : ::testing::Test {
    WatchSlotTable slots{};
    std::array<std::uint32_t, 32> registers{};

    // The caetla flag decides whether the registers are listed as locations.
    CreateWatchForm Open(bool caetla = false) {
        return CreateWatchForm(slots, kCursor, registers, caetla);
    }
    static const WatchSlot& Slot(const CreateWatchForm& form, int index) {
        return form.Slots()[static_cast<std::size_t>(index)];
    }
};

TEST_F(CreateWatchFormTest, OpensOnWindowOneWithTheCursorAndTheRegistersToChooseFrom) {
    slots[1].address = 0x80010000;
    slots[1].title = "Lives";
    // The register array is in block order, and kMipsToBlockIndex maps each MIPS register number
    // into it.
    registers[kMipsToBlockIndex[29]] = 0x801FFC00;  // sp
    registers[kMipsToBlockIndex[31]] = 0x80012345;  // ra

    const CreateWatchForm form = Open(true);
    EXPECT_EQ(form.selected(), 0);
    const std::vector<std::string> windows = form.WindowItems();
    // There are always eight windows, numbered from 1; a slot without a title is shown as
    // "Window".
    ASSERT_EQ(windows.size(), 8u);
    EXPECT_EQ(windows[0], "1:Window");
    EXPECT_EQ(windows[1], "2:Lives");
    EXPECT_EQ(windows[7], "8:Window");

    const std::vector<std::string>& locations = form.LocationItems();
    // Location 0 is the cursor and locations 1 to 32 are registers r0 to r31, so sp (register 29)
    // is at index 30 and ra (register 31) at 32.
    ASSERT_EQ(locations.size(), 33u);
    EXPECT_EQ(locations[0], "80011030");
    EXPECT_EQ(locations[1], "00000000:zero");
    EXPECT_EQ(locations[30], "801FFC00:sp");
    EXPECT_EQ(locations[32], "80012345:ra");

    EXPECT_EQ(Open(false).LocationItems(), (std::vector<std::string>{"80011030"}))
        << "no registers without a Caetla cartridge";
}

TEST_F(CreateWatchFormTest, AnUndefinedSlotShowsItsDefaultsWithTheFieldsDisabled) {
    const CreateWatchForm form = Open();
    // An undefined slot shows an empty location, the title "Window", an ending offset of "100" and
    // an interval of "10".
    WatchFormFields expected;
    expected.location = "";
    expected.title = "Window";
    expected.endingOffset = "100";
    expected.interval = "10";
    EXPECT_EQ(form.fields(), expected);
    EXPECT_FALSE(form.Enabling().fields);
    EXPECT_FALSE(form.Enabling().refreshOptions);
}

TEST_F(CreateWatchFormTest, PickingARegisterWatchesWhereItPoints) {
    registers[kMipsToBlockIndex[29]] = 0x801FFC00;
    CreateWatchForm form = Open(true);
    // Index 30 is sp, so the slot watches the value held in sp and takes the list entry as its
    // title.
    form.PickLocation(30);
    EXPECT_EQ(Slot(form, 0).address, 0x801FFC00u);
    EXPECT_EQ(Slot(form, 0).title, "801FFC00:sp");
    EXPECT_EQ(form.fields().location, "801FFC00");
    EXPECT_EQ(form.fields().title, "801FFC00:sp");
    EXPECT_TRUE(form.Enabling().fields) << "the slot is defined now";
    EXPECT_FALSE(form.Enabling().refreshOptions) << "no periodic refresh yet";
    EXPECT_EQ(form.WindowItems()[0], "1:801FFC00:sp");

    form.SetAutoRefresh(true);
    EXPECT_TRUE(form.Enabling().refreshOptions);
}

TEST_F(CreateWatchFormTest, TypedLocations) {
    struct Case {
        const char* text;
        PsxAddress address;  // kWatchUndefined: unchanged
        const char* title;
    };
    // A '*' is skipped in the address, and empty text gives address 0 with an empty title; text
    // that is not hex leaves the slot undefined with the default title.
    const Case cases[] = {
        {"80011050", 0x80011050, "80011050"},   {"80011050:lives", 0x80011050, "80011050:lives"},
        {"8001*1050", 0x80011050, "8001*1050"}, {"", 0, ""},
        {"8001zz", kWatchUndefined, "Window"},  {"0x80011050", kWatchUndefined, "Window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CreateWatchForm form = Open();
        form.TypeLocation(c.text);
        EXPECT_EQ(Slot(form, 0).address, c.address);
        EXPECT_EQ(Slot(form, 0).title, c.title);
        EXPECT_EQ(form.fields().location, c.text) << "the edit keeps what was typed";
    }
}

TEST_F(CreateWatchFormTest, EndingOffsetsAreClampedWhenStored) {
    struct Case {
        const char* text;
        std::uint32_t length;
    };
    // An offset of 0 becomes 1, anything over 0x400 becomes 0x400, and empty or non-hex text falls
    // back to 0x100.
    const Case cases[] = {
        {"1f", 0x1F}, {"0", 1}, {"800", 0x400}, {"400", 0x400}, {"zz", 0x100}, {"", 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        slots[0].address = 0x80010000;
        CreateWatchForm form = Open();
        form.TypeEndingOffset(c.text);
        // The typed offset reaches the slot only on Accept or when the slot is left, so until then
        // the slot keeps 0x100.
        EXPECT_EQ(Slot(form, 0).length, 0x100u) << "stored only when leaving the slot";
        EXPECT_EQ(form.Accept()[0].length, c.length);
    }
}

TEST_F(CreateWatchFormTest, IntervalFieldAndSpin) {
    slots[0].address = 0x80010000;
    CreateWatchForm form = Open();
    form.SetAutoRefresh(true);
    // 36000 is accepted as it is; 36001 is over the limit, so both the field and the spin are
    // reset to 1.
    form.TypeInterval("36000");
    EXPECT_EQ(form.fields().interval, "36000");
    EXPECT_EQ(form.SpinPosition(), 36000u);
    form.TypeInterval("36001");
    EXPECT_EQ(form.fields().interval, "1");
    EXPECT_EQ(form.SpinPosition(), 1u);
    form.SpinInterval(25);
    EXPECT_EQ(form.fields().interval, "25");
    form.TypeInterval("0");
    EXPECT_EQ(form.Accept()[0].interval, 1u) << "never a timer of zero";
}

TEST_F(CreateWatchFormTest, ChoosingAnotherWindowStoresTheEditedOne) {
    slots[0].address = 0x80010000;
    CreateWatchForm form = Open();
    form.TypeTitle("Score");
    EXPECT_EQ(form.WindowItems()[0], "1:Score") << "the list follows the title at once";
    form.TypeEndingOffset("4");
    form.ChooseView(WatchView::Word);
    form.SetAutoRefresh(true);
    form.SetStopOnChange(true);
    form.TypeInterval("5");

    // Leaving window 0 stores all of its edits into the slot, and window 4's defaults are shown in
    // their place.
    form.SelectWindow(4);
    EXPECT_EQ(form.fields().title, "Window");
    WatchSlot expected;
    expected.title = "Score";
    expected.address = 0x80010000;
    expected.length = 4;
    expected.view = WatchView::Word;
    expected.autoRefresh = true;
    expected.stopOnChange = true;
    expected.interval = 5;
    EXPECT_EQ(Slot(form, 0), expected);

    // Coming back fills the fields from the stored slot, with the location written as eight hex
    // digits.
    form.SelectWindow(0);
    EXPECT_EQ(form.fields().endingOffset, "4");
    EXPECT_EQ(form.fields().location, "80010000");
    EXPECT_EQ(form.fields().interval, "5");
}

TEST_F(CreateWatchFormTest, ALongTitleIsCutInTheSlot) {
    slots[0].address = 0x80010000;
    CreateWatchForm form = Open();
    // 70 characters are cut to 63 in the slot.
    form.TypeTitle(std::string(40, 'a') + std::string(10, 'b') + std::string(20, 'c'));
    EXPECT_EQ(form.Accept()[0].title.size(), 63u);
}

TEST_F(CreateWatchFormTest, ClearFieldsUndefinesTheEditedSlot) {
    slots[2].address = 0x80010000;
    slots[2].title = "Lives";
    slots[2].length = 1;
    CreateWatchForm form = Open();
    form.SelectWindow(2);
    // Clearing resets the fields to their defaults and disables them, and Accept returns an empty
    // slot for window 2.
    form.ClearFields();
    EXPECT_EQ(form.fields().location, "");
    EXPECT_EQ(form.fields().endingOffset, "100");
    EXPECT_FALSE(form.Enabling().fields);
    EXPECT_EQ(form.Accept()[2], WatchSlot{});
}

}  // namespace
}  // namespace tavik
