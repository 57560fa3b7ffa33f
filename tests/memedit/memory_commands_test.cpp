// The memory editor's command table: update rules, popup menu and keys.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "memedit/memory_commands.h"
#include "memedit/memory_keys.h"
#include "memedit/memory_popup_menu.h"

namespace tavik {
namespace {

using namespace memcmd;
using State = MemoryCommandState;
using Edit = std::function<void(State&)>;

// Builds a default state and applies one edit to it, so each case lists only what differs from the
// defaults.
State With(const Edit& edit) {
    State state;
    edit(state);
    return state;
}

// Each case pairs a command id and a change to the window state with the enabled and checked flags
// RowStatus must give. For example, the conditional breakpoint needs both Caetla and the setting
// on, and the registers item is checked while its window is open but stays disabled without
// Caetla.
TEST(MemoryCommandRules, EnableAndCheckFromTheWindowState) {
    struct Case {
        int id;
        const char* what;
        Edit edit;
        bool enabled;
        bool checked;
    };
    // view and observe return edits: one sets the view mode, the other sets the state of one watch
    // window by its index.
    const auto view = [](int mode) { return [mode](State& s) { s.viewMode = mode; }; };
    const auto observe = [](std::size_t index, WatchWindowState w) {
        return [index, w](State& s) { s.observe[index] = w; };
    };
    const Edit nothing = [](State&) {};
    // Watch window ids are ID_WINDOW_OBSERVE_1 plus the index, so ID_WINDOW_OBSERVE_1 + 7 reads
    // observe[7], and ID_WINDOW_OBSERVE_1 + 6 stays off while only the eighth window is defined.
    const Case kCases[] = {
        {ID_EDIT_LABEL, "label editor in Byte view", view(ViewModeCode::Byte), false, false},
        {ID_EDIT_LABEL_FIELD, "label field in Disassembly", view(ViewModeCode::Disassembly), true,
         false},
        {ID_EDIT_NOP_CODE, "nop code in Word view", view(ViewModeCode::Word), false, false},
        {ID_EDIT_NOP_CODE, "nop code in Disassembly", view(ViewModeCode::Disassembly), true, false},
        {ID_EDIT_PREV_MARK, "no marks", nothing, false, false},
        {ID_EDIT_NEXT_MARK, "marks", [](State& s) { s.marksExist = true; }, true, false},
        {ID_EDIT_DESELECT_ALL, "no marks", nothing, false, false},
        {ID_JUMP_MARKED, "marks", [](State& s) { s.marksExist = true; }, true, false},
        {ID_VIEW_BYTE, "in Byte view", view(ViewModeCode::Byte), true, true},
        {ID_VIEW_BYTE, "in Word view", view(ViewModeCode::Word), true, false},
        {ID_VIEW_HALF_WORD, "in Half Word view", view(ViewModeCode::HalfWord), true, true},
        {ID_VIEW_DISASSEMBLY, "in Disassembly", view(ViewModeCode::Disassembly), true, true},
        {ID_VIEW_SMALL_CHARS, "lower case", [](State& s) { s.upperCase = false; }, true, true},
        {ID_VIEW_LARGE_CHARS, "lower case", [](State& s) { s.upperCase = false; }, true, false},
        {ID_VIEW_REGISTERS, "open, not Caetla", [](State& s) { s.registersWindowOpen = true; },
         false, true},
        {ID_VIEW_REGISTERS, "Caetla", [](State& s) { s.caetla = true; }, true, false},
        {ID_SEARCH_AGAIN, "no pattern", nothing, false, false},
        {ID_SEARCH_AGAIN, "pattern", [](State& s) { s.searchPatternSet = true; }, true, false},
        {ID_SEARCH_LISTING_NEXT, "no listing pattern", nothing, false, false},
        {ID_SEARCH_LISTING_BACK, "listing pattern", [](State& s) { s.listingPatternSet = true; },
         true, false},
        {ID_JUMP_LABEL, "no labels", nothing, false, false},
        {ID_JUMP_LABEL, "labels", [](State& s) { s.labelsExist = true; }, true, false},
        {ID_JUMP_COMMENT, "comments", [](State& s) { s.commentsExist = true; }, true, false},
        {ID_JUMP_COMMENT, "labels only", [](State& s) { s.labelsExist = true; }, false, false},
        {ID_JUMP_EDITED, "nothing edited", nothing, false, false},
        {ID_JUMP_EDITED, "edited", [](State& s) { s.editedExist = true; }, true, false},
        {ID_JUMP_RA, "Action Replay", nothing, false, false},
        {ID_JUMP_TOP, "no lines", [](State& s) { s.lineCount = 0; }, false, false},
        {ID_JUMP_BOTTOM, "one line", [](State& s) { s.lineCount = 1; }, true, false},
        {ID_JUMP_KU, "in ku", [](State& s) { s.regionBase = 0; }, true, true},
        {ID_JUMP_K0, "in ku", [](State& s) { s.regionBase = 0; }, true, false},
        {ID_JUMP_BIOS, "in BIOS", [](State& s) { s.regionBase = 0xBFC00000; }, true, true},
        {ID_JUMP_SCRATCH_PAD, "in Scratch Pad", [](State& s) { s.regionBase = 0x1F800000; }, true,
         true},
        {ID_HBP_CONDITIONAL, "setting on, not Caetla", [](State& s) { s.conditionalBreak = true; },
         false, false},
        {ID_HBP_CONDITIONAL, "Caetla, setting off", [](State& s) { s.caetla = true; }, false,
         false},
        {ID_HBP_CONDITIONAL, "Caetla, setting on",
         [](State& s) { s.caetla = s.conditionalBreak = true; }, true, false},
        {ID_HBP_STEP_INTO, "break known, not Caetla", [](State& s) { s.breakAddressKnown = true; },
         false, false},
        {ID_HBP_STEP_OVER, "break known, Caetla",
         [](State& s) { s.breakAddressKnown = s.caetla = true; }, true, false},
        {ID_HBP_RUN_TO_RETURN, "can step, empty return stack",
         [](State& s) { s.breakAddressKnown = s.caetla = true; }, false, false},
        {ID_HBP_RUN_TO_RETURN, "can step, return stack",
         [](State& s) { s.breakAddressKnown = s.caetla = s.returnStackNotEmpty = true; }, true,
         false},
        {ID_WINDOW_OBSERVE_1, "undefined", nothing, false, false},
        {ID_WINDOW_OBSERVE_1 + 2, "third shown", observe(2, WatchWindowState::Shown), true, true},
        {ID_WINDOW_OBSERVE_1 + 7, "eighth hidden", observe(7, WatchWindowState::Hidden), true,
         false},
        {ID_WINDOW_OBSERVE_1 + 6, "eighth hidden", observe(7, WatchWindowState::Hidden), false,
         false},
        {ID_WINDOW_OPEN_ALL, "one hidden", observe(4, WatchWindowState::Hidden), true, false},
        {ID_WINDOW_OPEN_ALL, "one shown", observe(4, WatchWindowState::Shown), false, false},
        {ID_WINDOW_CLOSE_ALL, "one shown", observe(4, WatchWindowState::Shown), true, false},
        {ID_WINDOW_DISCARD_ALL, "none defined", nothing, false, false},
        {ID_WINDOW_DISCARD_ALL, "one hidden", observe(0, WatchWindowState::Hidden), true, false},
        {ID_FILE_EXIT, "always there", nothing, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.what);
        // A null here means the id is missing from the table; the ASSERT ends this case before the
        // dereference.
        const MemoryCommand* command = FindMemoryCommand(c.id);
        ASSERT_NE(command, nullptr);
        const CommandStatus status = RowStatus(*command, With(c.edit));
        EXPECT_EQ(status.enabled, c.enabled);
        EXPECT_EQ(status.checked, c.checked);
    }
}

TEST(MemoryCommandRules, TheMenuShowsEachRuleAndUnknownIdsAreOff) {
    // Every flag the rules read is turned on and every watch window is Shown, so each rule that
    // can be true here is true.
    State everything;
    everything.viewMode = ViewModeCode::Disassembly;
    everything.lineCount = 10;
    everything.marksExist = everything.labelsExist = everything.commentsExist = true;
    everything.editedExist = everything.caetla = everything.breakAddressKnown = true;
    everything.returnStackNotEmpty = everything.conditionalBreak = true;
    everything.searchPatternSet = everything.listingPatternSet = true;
    everything.registersWindowOpen = true;
    everything.observe.fill(WatchWindowState::Shown);
    for (const MemoryCommand& command : MemoryCommands()) {
        SCOPED_TRACE(command.id);
        // What the menu and the accelerators ask is the command's own rule
        // (Open All wants a hidden window, so it stays off here).
        EXPECT_EQ(CommandEnabled(command.id, everything), RowStatus(command, everything).enabled);
        // CommandUpdate, which the menu uses, must give the same check mark as the command's own
        // row rule.
        EXPECT_EQ(CommandUpdate(command.id, everything).checked,
                  RowStatus(command, everything).checked);
    }
    EXPECT_TRUE(CommandEnabled(ID_SEARCH_AGAIN, everything));
    EXPECT_FALSE(CommandEnabled(ID_SEARCH_AGAIN, State{}));  // no pattern yet
    EXPECT_TRUE(CommandEnabled(ID_EDIT_PREV_MARK, everything));
    EXPECT_FALSE(CommandEnabled(ID_EDIT_PREV_MARK, State{}));  // no marks
    // An id that is not in the table is always disabled.
    EXPECT_FALSE(CommandEnabled(12345, everything));
}

TEST(MemoryCommandTable, IdsAndKeysAreUnique) {
    std::set<int> ids;
    std::set<std::string> keys;
    // Ids and key texts must each appear only once across the whole table; a duplicate would make
    // one accelerator or menu id reach two commands.
    for (const MemoryCommand& command : MemoryCommands()) {
        SCOPED_TRACE(command.id);
        EXPECT_TRUE(ids.insert(command.id).second);
        // The keys array can hold null slots, and these are skipped.
        for (const char* key : command.keys) {
            if (key != nullptr) {
                EXPECT_TRUE(keys.insert(key).second) << key;
            }
        }
        // A command without a menu item is reachable only by its key.
        if (command.menu == MemoryMenu::None) {
            EXPECT_STREQ(command.caption, "");
            EXPECT_NE(command.keys[0], nullptr);
        } else {
            EXPECT_STRNE(command.caption, "");
        }
    }
    // A key the window takes itself must not also be an accelerator.
    for (const DirectKey& key : MemoryDirectKeys()) EXPECT_EQ(keys.count(key.key), 0u) << key.key;
}

// Depth may rise by one only right after a submenu entry, and may fall any amount. For example,
// depths 0, submenu at 0, then 1 pass, but an entry at 2 right after an entry at 1 fails.
TEST(MemoryPopupMenu, NamesTableCommandsInProperSubmenus) {
    int depthAllowed = 0;
    int submenus = 0;
    for (const PopupEntry& entry : MemoryPopupMenu()) {
        SCOPED_TRACE(entry.caption);
        EXPECT_LE(entry.depth, depthAllowed);
        // After each entry the allowed depth falls back to that entry's own depth, and a submenu
        // raises it by one.
        depthAllowed = entry.depth;
        if (entry.kind == PopupEntryKind::Submenu) {
            ++submenus;
            depthAllowed = entry.depth + 1;
        }
        if (entry.kind == PopupEntryKind::Command) {
            EXPECT_NE(FindMemoryCommand(entry.id), nullptr) << entry.id;
        }
    }
    // The count is exactly two; the "Jump  " caption carries its trailing spaces as written.
    EXPECT_EQ(submenus, 2);  // "Jump  " and "View"
}

TEST(MemoryKeys, EveryDigitAndEveryOtherActionHasItsKeys) {
    int digitKeys[16] = {};
    std::set<DirectKeyAction> others;
    for (const DirectKey& key : MemoryDirectKeys()) {
        // Each action other than HexDigit may appear once; a second key for the same action fails
        // the insert.
        if (key.action != DirectKeyAction::HexDigit) {
            EXPECT_TRUE(others.insert(key.action).second) << key.key;
        } else if (key.digit >= 0 && key.digit < 16) {
            ++digitKeys[key.digit];
        } else {
            // A hex digit key whose digit is outside 0 to 15 is reported, not counted.
            ADD_FAILURE() << key.key << " types " << key.digit;
        }
    }
    // 0-9 on the main keys and the numeric pad, A-F once.
    for (int digit = 0; digit < 16; ++digit)
        EXPECT_EQ(digitKeys[digit], digit < 10 ? 2 : 1) << digit;
    // The ten actions are checked as a set, so a missing one and an extra one both change the
    // size.
    EXPECT_EQ(others.size(), 10u);  // Esc, Space and the eight navigation keys
}

}  // namespace
}  // namespace tavik
