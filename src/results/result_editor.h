#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/link.h"
#include "platform/shell.h"
#include "results/code_table.h"
#include "results/result_commands.h"
#include "results/result_file.h"
#include "results/result_grid.h"
#include "results/result_list.h"

namespace tavik {

// What the Result/Code editor does to its list, its grid and the console's
// code table; the window only adds dialogs, painting and input.
class ResultEditor {
  public:
    ResultEditor(CLink& link, Shell& shell);
    ResultEditor(const ResultEditor&) = delete;
    ResultEditor& operator=(const ResultEditor&) = delete;

    ResultList& list() { return list_; }
    const ResultList& list() const { return list_; }
    ResultGrid& grid() { return grid_; }
    const ResultGrid& grid() const { return grid_; }
    CodeActivation& codes() { return codes_; }
    const CodeActivation& codes() const { return codes_; }

    ResultCommandState CommandState(bool graphShown) const;
    bool Enabled(int id, bool graphShown) const {
        return ResultCommandUpdate(id, CommandState(graphShown)).enabled;
    }

    // Every code off and the list emptied (the empty table is sent), then the
    // file read; a file that cannot be read leaves the list empty.
    ResultFileError Load(const std::string& path);
    // On CannotWrite `reason`, when given, gets the system's reason.
    ResultFileError Save(const std::string& path, std::string* reason = nullptr) const;
    ResultFileError SaveText(const std::string& path, ResultList::TextRows which,
                             std::string* reason = nullptr) const;

    ToggleOutcome ToggleCode() { return codes_.ToggleCode(); }
    // Why Code Toggle leaves the cursor cell alone when its line can be no
    // code (an odd address, outside main RAM), for the user; empty when the
    // line can be one, without a cursor cell, and in a 1-byte list (which has
    // its own message).
    std::string CodeRefusal() const;
    void ToggleMark() { list_.ToggleMark(); }
    // To the next or previous marked line; false when there is none.
    bool GotoMarked(bool forward);
    void MarkTwoValued() { list_.MarkTwoValued(); }
    // These ask first (OK/Cancel, "Tavik"); false when the user cancels.
    bool DeselectAll();
    bool DeleteRows(bool marked);
    bool DeactivateAllCodes();
    // The nop line of the instruction at `address` after the last line, the
    // cursor on it, its code off. A list of another width asks first
    // (kNopCodeNewList) and gives way to a new 4-byte one; a console that does
    // not give the instruction word says so. False when no line was made.
    bool MakeNopCode(std::uint32_t address);
    // The Delete and Insert keys at the cursor row. Deleting resends the
    // table, so a deleted active line stops.
    void DeleteCursorRow();
    void InsertAtCursor();

    // The cursor cell's value; 0 without a cell.
    std::uint32_t CursorValue() const;
    // Stored masked to the width; the table is resent when the cell is the
    // line's active one.
    void SetCursorValue(std::uint32_t value);
    // The cursor line's address (offset | 0x80000000).
    std::uint32_t CursorAddress() const;
    // A new location for the cursor line, aligned to the width. An active
    // line is switched off first. False (and nothing changes) when it names
    // the cell the line already has.
    bool SetCursorLocation(std::uint32_t address);
    // The cursor line's values, for the graph; empty without a cursor cell.
    std::vector<std::uint32_t> CursorLineValues() const;

  private:
    bool Confirm(const char* question);
    // After rows went away: the table without them, the scroll back in range.
    void AfterDeletion();

    Shell& shell_;
    ResultList list_;
    ResultGrid grid_{list_};
    CodeActivation codes_;
};

}  // namespace tavik
