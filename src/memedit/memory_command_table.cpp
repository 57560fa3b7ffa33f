/*
 * Defines the memory editor's command table and the lookups over it. Each row of kCommands joins a
 * command ID, the menu it sits in, its menu caption, its accelerator key texts and an update rule.
 * The rules are small functions of a MemoryCommandState that the window fills in, and each returns
 * an enabled flag and a second, check flag. The exported functions hand this one table to the
 * shared FindCommand and CommandUpdate helpers, so the frame menu, the accelerators and the popup
 * menu all follow the same rules. The key list, not the caption's text after the tab, holds a
 * row's accelerators.
 */
#include "memedit/memory_commands.h"

#include <algorithm>

namespace tavik {

namespace {

using namespace memcmd;
using State = MemoryCommandState;
// The update rule of rows with no condition: the generic table's AlwaysEnabled, instantiated for
// this state type.
constexpr auto Always = AlwaysEnabled<State>;

// Status of a plain command: enabled or not, and never checked.
constexpr CommandStatus Enabled(bool on) {
    return {on, false};
}
// Status of a radio or toggle item: always enabled, and only the check flag varies. Example:
// InView<ViewModeCode::Word> in Byte mode gives {true, false}, so the item stays clickable without
// a mark.
constexpr CommandStatus Checked(bool on) {
    return {true, on};
}

// Commands that act on a disassembly line (labels, the nop code) are greyed in the byte, half-word
// and word views.
constexpr CommandStatus InDisassembly(const State& s) {
    return Enabled(s.viewMode == ViewModeCode::Disassembly);
}
// Mark navigation and Jump to Marked Locations need at least one mark.
constexpr CommandStatus MarksExist(const State& s) {
    return Enabled(s.marksExist);
}
// Commands that need the Caetla cartridge are greyed for any other cartridge type.
constexpr CommandStatus Caetla(const State& s) {
    return Enabled(s.caetla);
}
// Top and Bottom need a non-empty listing; a lineCount of 0 disables them.
constexpr CommandStatus LinesShown(const State& s) {
    return Enabled(s.lineCount > 0);
}
// The listing search repeats stay greyed until the listing search has set a pattern.
constexpr CommandStatus ListingPattern(const State& s) {
    return Enabled(s.listingPatternSet);
}
// Stepping needs both a known break address and Caetla; if either is missing, Step Into and Step
// Over are disabled.
constexpr CommandStatus CanStep(const State& s) {
    return Enabled(s.breakAddressKnown && s.caetla);
}
// Check rule of a view-mode item: checked when the current mode equals Mode, a ViewModeCode value,
// so at most one of the four view items is checked.
template <int Mode>
constexpr CommandStatus InView(const State& s) {
    return Checked(s.viewMode == Mode);
}
// Check rule of a region jump: checked when the shown region starts at Base. Example: the default
// regionBase of 0x80000000 checks only the k0 item.
template <PsxAddress Base>
constexpr CommandStatus AtBase(const State& s) {
    return Checked(s.regionBase == Base);
}
// Enabled when at least one observe slot is in the Wanted state. Open All needs a Hidden window,
// and Close All needs a Shown one.
template <WatchWindowState Wanted>
constexpr CommandStatus AnyObserve(const State& s) {
    return Enabled(std::find(s.observe.begin(), s.observe.end(), Wanted) != s.observe.end());
}
// Rule for one observe window's item: enabled when slot Index holds a window (anything but
// Undefined), and checked while that window is Shown.
template <std::size_t Index>
constexpr CommandStatus ObserveItem(const State& s) {
    const WatchWindowState w = s.observe[Index];
    return {w != WatchWindowState::Undefined, w == WatchWindowState::Shown};
}
// Discard All is enabled while any slot holds a window, whether it is shown or hidden.
constexpr CommandStatus AnyObserveDefined(const State& s) {
    return Enabled(std::any_of(s.observe.begin(), s.observe.end(), [](WatchWindowState w) {
        return w != WatchWindowState::Undefined;
    }));
}

// Rows are read in order, and within each menu their order is the menu order. Rows with
// MemoryMenu::None and an empty caption only carry accelerators. Each ID_WINDOW_OBSERVE_1 + n row
// is paired with ObserveItem<n>, so the offset and the template argument must change together.
constexpr MemoryCommand kCommands[] = {
    // File
    {ID_FILE_OPEN_PROJECT, MemoryMenu::File, "&Open Project", {}, Always},
    {ID_FILE_SAVE_PROJECT, MemoryMenu::File, "&Save Project\tCtrl+S", {"Ctrl+S"}, Always},
    {ID_FILE_SAVE_PROJECT_AS, MemoryMenu::File, "Save Project &As", {}, Always},
    {ID_FILE_UPLOAD_MEM, MemoryMenu::File, "UpLoad mem to PSX\tF6", {"F6"}, Always},
    {ID_FILE_SAVE_MEM, MemoryMenu::File, "Save mem from PSX\tF5", {"F5"}, Always},
    {ID_FILE_SAVE_INTERVAL, MemoryMenu::File, "Save mem Interval", {}, Always},
    {ID_FILE_EXIT, MemoryMenu::File, "E&xit", {}, Always},
    // Edit
    {ID_EDIT_LABEL, MemoryMenu::Edit, "Label\tEnter", {"Return", "Enter"}, InDisassembly},
    {ID_EDIT_LABEL_FIELD, MemoryMenu::None, "", {"Shift+Return", "Shift+Enter"}, InDisassembly},
    {ID_EDIT_MARK, MemoryMenu::Edit, "Mark Selection\tSpace", {}, Always},
    {ID_EDIT_PREV_MARK, MemoryMenu::Edit, "Prev. Selection\tCtrl+\x18", {"Ctrl+Up"}, MarksExist},
    {ID_EDIT_NEXT_MARK, MemoryMenu::Edit, "Next Selection\tCtrl+\x19", {"Ctrl+Down"}, MarksExist},
    {ID_EDIT_DESELECT_ALL, MemoryMenu::Edit, "De-Select All", {}, MarksExist},
    {ID_EDIT_CLEAR_ANALYSIS, MemoryMenu::Edit, "解析情報の消去", {}, Always},
    {ID_EDIT_RUN_PSX, MemoryMenu::Edit, "Run PSX\tF10,Tab", {"F10", "Tab"}, Always},
    {ID_EDIT_NOP_CODE, MemoryMenu::Edit, "make a nop code", {}, InDisassembly},
    // View
    {ID_VIEW_BYTE, MemoryMenu::View, "&Byte\tCtrl+B", {"Ctrl+B"}, InView<ViewModeCode::Byte>},
    {ID_VIEW_HALF_WORD,
     MemoryMenu::View,
     "&Half Word\tCtrl+H",
     {"Ctrl+H"},
     InView<ViewModeCode::HalfWord>},
    {ID_VIEW_WORD, MemoryMenu::View, "&Word\tCtrl+W", {"Ctrl+W"}, InView<ViewModeCode::Word>},
    {ID_VIEW_DISASSEMBLY,
     MemoryMenu::View,
     "&Disassembly\tCtrl+D",
     {"Ctrl+D", "Ctrl+F1"},
     InView<ViewModeCode::Disassembly>},
    {ID_VIEW_SMALL_CHARS,
     MemoryMenu::View,
     "&Small Chars",
     {},
     [](const State& s) { return Checked(!s.upperCase); }},
    {ID_VIEW_LARGE_CHARS,
     MemoryMenu::View,
     "&Large Chars",
     {},
     [](const State& s) { return Checked(s.upperCase); }},
    {ID_VIEW_REGISTERS,
     MemoryMenu::View,
     "&Run PSX\tCtrl+R",
     {"Ctrl+R", "Ctrl+F5"},
     [](const State& s) {
         // Enabled only with Caetla, and checked while the registers window is open.
         return CommandStatus{s.caetla, s.registersWindowOpen};
     }},
    // Search
    {ID_SEARCH_VALUE, MemoryMenu::Search, "Value  (&D) \tF4", {"F4"}, Always},
    {ID_SEARCH_STRING, MemoryMenu::Search, "S&tring\tShift+F4", {"Shift+F4"}, Always},
    {ID_SEARCH_FUZZY, MemoryMenu::Search, "数値のあいまい検索", {}, Always},
    {ID_SEARCH_AGAIN,
     MemoryMenu::Search,
     "Search Agai&n\tF8",
     {"F8"},
     [](const State& s) { return Enabled(s.searchPatternSet); }},
    {ID_SEARCH_LISTING, MemoryMenu::Search, "ﾘｽﾄ内の文字列検索\tCtrl+F", {"Ctrl+F"}, Always},
    {ID_SEARCH_LISTING_BACK,
     MemoryMenu::Search,
     "ﾘｽﾄ内を上へ検索\tShift+F3",
     {"Shift+F3"},
     ListingPattern},
    {ID_SEARCH_LISTING_NEXT, MemoryMenu::Search, "ﾘｽﾄ内を下へ検索\tF3", {"F3"}, ListingPattern},
    {ID_REPORT_ABSOLUTE, MemoryMenu::Analysis, "絶対ｱﾄﾞﾚｽ参照 (TavikABS.txt)", {}, Always},
    {ID_REPORT_JAL, MemoryMenu::Analysis, "JAL呼び出し回数 (TavikJAL.txt)", {}, Always},
    {ID_REPORT_SLTI, MemoryMenu::Analysis, "SLTI比較値 (TavikSLTI.txt)", {}, Always},
    // Jump
    {ID_JUMP_ABSOLUTE, MemoryMenu::Jump, "Absolute  (&J)\tCtrl+G", {"Ctrl+G"}, Always},
    {ID_JUMP_LABEL,
     MemoryMenu::Jump,
     "ﾗﾍﾞﾙへｼﾞｬﾝﾌﾟ\tCtrl+L",
     {"Ctrl+L"},
     [](const State& s) { return Enabled(s.labelsExist); }},
    {ID_JUMP_COMMENT,
     MemoryMenu::Jump,
     "ｺﾒﾝﾄへｼﾞｬﾝﾌﾟ\tCtrl+C",
     {"Ctrl+C"},
     [](const State& s) { return Enabled(s.commentsExist); }},
    {ID_JUMP_MARKED, MemoryMenu::Jump, "Jump to &Marked Locations\tCtrl+M", {"Ctrl+M"}, MarksExist},
    {ID_JUMP_EDITED,
     MemoryMenu::Jump,
     "値を編集したｱﾄﾞﾚｽへｼﾞｬﾝﾌﾟ\tCtrl+E",
     {"Ctrl+E"},
     [](const State& s) { return Enabled(s.editedExist); }},
    {ID_JUMP_RA, MemoryMenu::Jump, "Jump to &RA Location\tCtrl+Q", {"Ctrl+Q"}, Caetla},
    {ID_JUMP_SET_HOME, MemoryMenu::Jump, "ﾎｰﾑの設定\tCtrl+F2", {"Ctrl+F2"}, Always},
    {ID_JUMP_HOME, MemoryMenu::Jump, "ﾎｰﾑへｼﾞｬﾝﾌﾟ\tF2", {"F2"}, Always},
    {ID_JUMP_TOP, MemoryMenu::Jump, "&Top\tHome", {}, LinesShown},
    {ID_JUMP_BOTTOM, MemoryMenu::Jump, "&Bottom\tEnd", {}, LinesShown},
    {ID_JUMP_KU,
     MemoryMenu::Jump,
     "ku (00000000-001FFFFF)\tCtrl+1",
     {"Ctrl+1"},
     AtBase<0x00000000>},
    {ID_JUMP_K0,
     MemoryMenu::Jump,
     "k0 (80000000-801FFFFF)\tCtrl+2",
     {"Ctrl+2"},
     AtBase<0x80000000>},
    {ID_JUMP_K1,
     MemoryMenu::Jump,
     "k1 (A0000000-A01FFFFF)\tCtrl+3",
     {"Ctrl+3"},
     AtBase<0xA0000000>},
    {ID_JUMP_EXTENDED,
     MemoryMenu::Jump,
     "Extended (1F000000-1F07FFFF)\tCtrl+4",
     {"Ctrl+4"},
     AtBase<0x1F000000>},
    {ID_JUMP_BIOS,
     MemoryMenu::Jump,
     "BIOS (BFC00000-BFC07FFF)\tCtrl+5",
     {"Ctrl+5"},
     AtBase<0xBFC00000>},
    {ID_JUMP_SCRATCH_PAD,
     MemoryMenu::Jump,
     "Scratch Pad (1F800000-1F8003FF)\tCtrl+6",
     {"Ctrl+6"},
     AtBase<0x1F800000>},
    {ID_JUMP_80000B40, MemoryMenu::Jump, "初期ﾎｰﾑ位置 (80000B40) \tCtrl+7", {"Ctrl+7"}, Always},
    {ID_JUMP_BACK, MemoryMenu::None, "", {"Ctrl+Left"}, Always},
    {ID_JUMP_FOLLOW, MemoryMenu::None, "", {"Ctrl+Right"}, Always},
    // HBP
    {ID_HBP_SIMPLE, MemoryMenu::Hbp, "単純ﾌﾞﾚｰｸ\tF9", {"F9"}, Always},
    {ID_HBP_RUN_TILL, MemoryMenu::Hbp, "Run Till HBP\tShift+F9", {"Shift+F9"}, Always},
    {ID_HBP_CONDITIONAL,
     MemoryMenu::Hbp,
     "条件付きﾌﾞﾚｰｸ",
     {},
     [](const State& s) { return Enabled(s.caetla && s.conditionalBreak); }},
    {ID_HBP_STEP_INTO, MemoryMenu::Hbp, "Step &Into\tF12", {"F12"}, CanStep},
    {ID_HBP_STEP_OVER, MemoryMenu::Hbp, "Step &Over\tF11", {"F11"}, CanStep},
    {ID_HBP_RUN_TO_RETURN,
     MemoryMenu::Hbp,
     "ﾘﾀｰﾝまで実行\tCtrl+F12",
     {"Ctrl+F12"},
     [](const State& s) {
         // Running to the return needs everything stepping needs, plus a non-empty return stack.
         return Enabled(s.breakAddressKnown && s.caetla && s.returnStackNotEmpty);
     }},
    {ID_HBP_SET, MemoryMenu::Hbp, "Set &HBP", {}, Always},
    {ID_HBP_WHO_WRITES, MemoryMenu::Hbp, "Who &Writes Here\tCtrl+F9", {"Ctrl+F9"}, Always},
    {ID_HBP_WHO_READS, MemoryMenu::Hbp, "Who R&eads Here", {}, Always},
    // Window
    {ID_WINDOW_OPEN_ALL,
     MemoryMenu::Window,
     "&Open All Ob. Windows",
     {},
     AnyObserve<WatchWindowState::Hidden>},
    {ID_WINDOW_CLOSE_ALL,
     MemoryMenu::Window,
     "&Close All Ob. Windows",
     {},
     AnyObserve<WatchWindowState::Shown>},
    {ID_WINDOW_OBSERVE_1 + 0, MemoryMenu::Window, "1st Ob. Window", {}, ObserveItem<0>},
    {ID_WINDOW_OBSERVE_1 + 1, MemoryMenu::Window, "2nd Ob. Window", {}, ObserveItem<1>},
    {ID_WINDOW_OBSERVE_1 + 2, MemoryMenu::Window, "3rd Ob. Window", {}, ObserveItem<2>},
    {ID_WINDOW_OBSERVE_1 + 3, MemoryMenu::Window, "4th Ob. Window", {}, ObserveItem<3>},
    {ID_WINDOW_OBSERVE_1 + 4, MemoryMenu::Window, "5th Ob. Window", {}, ObserveItem<4>},
    {ID_WINDOW_OBSERVE_1 + 5, MemoryMenu::Window, "6th Ob. Window", {}, ObserveItem<5>},
    {ID_WINDOW_OBSERVE_1 + 6, MemoryMenu::Window, "7th Ob. Window", {}, ObserveItem<6>},
    {ID_WINDOW_OBSERVE_1 + 7, MemoryMenu::Window, "8th Ob. Window", {}, ObserveItem<7>},
    {ID_WINDOW_DISCARD_ALL, MemoryMenu::Window, "Discard All Ob. Windows", {}, AnyObserveDefined},
    {ID_WINDOW_CREATE, MemoryMenu::Window, "Create Ob. Window  (&S)\tCtrl+V", {"Ctrl+V"}, Always},
    // Options
    {ID_OPTIONS_DISPLAY, MemoryMenu::Options, "&Display", {}, Always},
    {ID_OPTIONS_COLORS, MemoryMenu::Options, "&Colors", {}, Always},
    {ID_OPTIONS_FONTS, MemoryMenu::Options, "&Fonts", {}, Always},
};

}  // namespace

// Menu-bar caption of each menu. None has no menu item and so gets an empty title; the trailing
// return covers a value outside the enum.
const char* MemoryMenuTitle(MemoryMenu menu) {
    switch (menu) {
        case MemoryMenu::None:
            return "";
        case MemoryMenu::File:
            return "File";
        case MemoryMenu::Edit:
            return "Edit";
        case MemoryMenu::View:
            return "View";
        case MemoryMenu::Search:
            return "Search";
        case MemoryMenu::Analysis:
            return "ｺｰﾄﾞ解析";
        case MemoryMenu::Jump:
            return "Jump";
        case MemoryMenu::Hbp:
            return "HBP";
        case MemoryMenu::Window:
            return "Window";
        case MemoryMenu::Options:
            return "Options";
    }
    return "";
}

// The span covers the whole constexpr array, so its length follows the table and there is no count
// to keep in step.
std::span<const MemoryCommand> MemoryCommands() {
    return kCommands;
}

// Analysis rows appear as a submenu of Search; every other menu sits on the menu bar itself.
MemoryMenu ParentMemoryMenu(MemoryMenu menu) {
    return menu == MemoryMenu::Analysis ? MemoryMenu::Search : menu;
}

// Lookup by ID through the shared table helper over this table.
const MemoryCommand* FindMemoryCommand(int id) {
    return FindCommand(MemoryCommands(), id);
}

// Delegates to the generic overload over this table, which runs the matching row's update rule
// against state.
CommandStatus CommandUpdate(int id, const MemoryCommandState& state) {
    return tavik::CommandUpdate(MemoryCommands(), id, state);
}

// Only the enabled half of the status counts here, so an item that is checked but disabled is
// still refused.
bool CommandEnabled(int id, const MemoryCommandState& state) {
    return CommandUpdate(id, state).enabled;
}

}  // namespace tavik
