#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "link/link.h"
#include "platform/shell.h"
#include "results/cheat_lines.h"
#include "results/result_list.h"

namespace tavik {

// The cartridge takes at most this many entries from the code table: 320
// bytes of address and value pairs, then the end marker.
inline constexpr int kMaxCodeEntries = 40;

inline constexpr const char* kOneByteCannotBeTested = "１ﾊﾞｲﾄﾃﾞｰﾀはﾃｽﾄで出来ません";
inline constexpr const char* kNoMoreCodes = "これ以上はﾃｽﾄ出来ません";

// Table entries one active line needs: a 2-byte value is one half-word
// write, a 4-byte value two. 1-byte lists cannot be written as codes (0).
int EntriesPerLine(int widthCode);
// Lines that may be active at once: 40 (2-byte), 20 (4-byte), 0 (1-byte).
std::int32_t ActivationLimit(int widthCode);

// The table of a list's active lines, as the console takes it: per entry the
// target address (bit 31 set) and the value's half word, then a 0 address.
// Lines are taken in order while their entries still fit in kMaxCodeEntries.
struct CodeTable {
    std::vector<std::uint32_t> words;
    std::int32_t linesTaken = 0;
};
CodeTable BuildCodeTable(const ResultList& list);
// Whether the table can write a line of the list. The cartridge writes half
// words inside main RAM: a line on an odd offset (Unaligned), or one running
// past 2 MB (OutsideMainRam: its address would wrap to the table's end mark),
// can be no code.
CellFit CodeTableFit(const ResultList& list, std::int32_t row);
// The words little-endian, as they lie in console memory.
std::vector<std::uint8_t> CodeTableBytes(const std::vector<std::uint32_t>& words);

enum class ToggleOutcome {
    Nothing,      // no cursor cell
    OneByteList,  // refused with kOneByteCannotBeTested
    Full,         // refused with kNoMoreCodes
    Activated,
    Moved,  // the line was active with another column
    Deactivated,
};

// Code activation of a result list: which lines are active, the limits, and
// the table written to the console.
class CodeActivation {
  public:
    CodeActivation(ResultList& list, CLink& link, Shell& shell)
        : list_(list), link_(link), shell_(shell) {}

    // True while the memory editor holds the console: then the table is
    // written without letting the game run on afterwards.
    std::function<bool()> consoleHeld = [] { return false; };

    std::int32_t ActiveCount() const { return list_.CountActive(); }
    std::int32_t Limit() const { return ActivationLimit(list_.WidthCode()); }
    // The Code Toggle command's rule: a cursor cell in a 2- or 4-byte list,
    // on an active line or with room for one more.
    bool CanToggle() const;

    // On the cursor cell: off when active there, moved when active on another
    // column, else on when the limit allows. Refusals show their message;
    // every change sends the table.
    ToggleOutcome ToggleCode();
    // Writes the table of the active lines to the console. Nothing is sent
    // (and no message shown) when the console does not answer or runs no
    // game; the lines keep their state and the next send carries them all.
    bool SendCodeList();
    // Every line off; the empty table is sent.
    void DeactivateAll();
    // The line off (its mark stays) and the table sent, when it was active.
    void DeactivateLine(std::int32_t row);

    // False once a table with codes may have reached the console and no
    // empty one has been written since.
    bool ConsoleTableEmpty() const { return consoleTableEmpty_; }

    // The nop line for the instruction at `address` (see AddNopLine), its
    // code not yet on; the codes of a list of another width are switched off. The instruction word
    // is read first and kept: once the code has been on, the table that leaves it off puts the word
    // back, once, since the code has written the nop over it. -1, and no line, when the console
    // does not give the word.
    std::int32_t MakeNopLine(std::uint32_t address);
    // The instruction word kept for a nop line's address (bit 31 set), if any.
    std::optional<std::uint32_t> OriginalWord(std::uint32_t address) const;

  private:
    // After a table is written: the kept words of the codes it no longer has.
    bool RestoreOriginals(const CodeTable& table);

    ResultList& list_;
    CLink& link_;
    Shell& shell_;
    bool consoleTableEmpty_ = true;
    // The words nop lines replace, by line address. Kept here, with the
    // codes' state, not in the list: a line holds the values a code writes,
    // and the result file has no place for anything else.
    std::map<std::uint32_t, std::uint32_t> originals_;
    // The addresses of those that the last table written carries.
    std::set<std::uint32_t> patched_;
};

}  // namespace tavik
