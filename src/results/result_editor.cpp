/*
 * Holds the result list and its grid together with the code activation built on that list, and
 * carries out the window's list commands on them. Questions and error boxes go through the shell,
 * and the longer file operations keep a WaitCursor for their duration. Changes that can touch an
 * active code's cell resend the code list or deactivate the line so the console stays in step with
 * the list. After the row count changes, ClampScroll keeps the grid's scroll inside the new list.
 */
#include "results/result_editor.h"

#include "link/check_in_game.h"
#include "numbers/hex_digits.h"
#include "results/nop_code.h"

namespace tavik {

namespace {

// The line's address and why no code can write there, in the words the
// emulator code export uses.
std::string CodeRefusalText(std::uint32_t address, CellFit fit) {
    // Any fit other than Unaligned gets the main-RAM text; CodeRefusal calls this only when the
    // fit is not Ok.
    const char* why = fit == CellFit::Unaligned ? "is not on a 2-byte boundary"
                                                : "lies outside main RAM (80000000-801FFFFF)";
    return "The line of " + Hex8Digits(address) + " " + why + ": no code writes it";
}

}  // namespace

// The code activation is built on this editor's own list_, so every code it sends comes from that
// list.
ResultEditor::ResultEditor(CLink& link, Shell& shell) : shell_(shell), codes_(list_, link, shell) {}

// A fresh snapshot each time a menu opens or an accelerator dispatches; the window passes
// graphShown because it, not the editor, holds the graph.
ResultCommandState ResultEditor::CommandState(bool graphShown) const {
    ResultCommandState state;
    state.rows = list_.RowCount();
    state.valuesPerRow = list_.ValuesPerRow();
    state.markedRows = list_.CountMarked();
    state.cursorCellExists = grid_.CursorCellExists();
    state.canToggleCode = codes_.CanToggle();
    state.activeCount = codes_.ActiveCount();
    state.graphShown = graphShown;
    return state;
}

// The old rows and their active codes are cleared before reading, so they are gone whatever the
// load returns; the scroll is then clamped to the new row count.
ResultFileError ResultEditor::Load(const std::string& path) {
    WaitCursor wait(shell_);
    list_.Clear();
    codes_.DeactivateAll();
    const ResultFileError error = LoadResultFile(path, list_);
    grid_.ClampScroll();
    return error;
}

ResultFileError ResultEditor::Save(const std::string& path, std::string* reason) const {
    return SaveResultFile(path, list_, reason);
}

ResultFileError ResultEditor::SaveText(const std::string& path, ResultList::TextRows which,
                                       std::string* reason) const {
    WaitCursor wait(shell_);
    // The grid's visible row count is passed along so the OnScreen choice can pick the rows on
    // display.
    return SaveResultText(path, list_, which, grid_.visibleRows(), reason);
}

std::string ResultEditor::CodeRefusal() const {
    // An empty string means nothing to report: there is no cell under the cursor, or
    // codes_.Limit() is 0.
    if (!grid_.CursorCellExists() || codes_.Limit() == 0) return {};
    const CellFit fit = CodeTableFit(list_, list_.cursorRow);
    return fit == CellFit::Ok ? std::string() : CodeRefusalText(CursorAddress(), fit);
}

// FindMarked returns a negative row when no line is marked; the cursor then stays put, and
// otherwise it keeps its column.
bool ResultEditor::GotoMarked(bool forward) {
    const std::int32_t row = list_.FindMarked(forward);
    if (row < 0) return false;
    grid_.SetCursorCell(list_.cursorColumn, row, false);
    return true;
}

// True only for OK; Cancel or closing the box gives false.
bool ResultEditor::Confirm(const char* question) {
    return shell_.messageBox(question, kMessageTitle, MessageButtons::OkCancel,
                             MessageIcon::Question) == MessageAnswer::Ok;
}

// Asks only when a non-empty list of another width would be replaced; a negative row from
// MakeNopLine is reported as a communication problem.
bool ResultEditor::MakeNopCode(std::uint32_t address) {
    if (NopLineNeedsNewList(list_) && !Confirm(kNopCodeNewList)) return false;
    const std::int32_t row = codes_.MakeNopLine(address);
    if (row < 0) {
        shell_.messageBox(kCommunicationProblems, kMessageTitle);
        return false;
    }
    grid_.SetCursorCell(list_.cursorColumn, row, false);
    return true;
}

bool ResultEditor::DeselectAll() {
    if (!Confirm(kDeselectAllMarkedLines)) return false;
    list_.ClearMarks();
    return true;
}

bool ResultEditor::DeleteRows(bool marked) {
    if (!Confirm(marked ? kReallyEraseMarked : kWantEraseNotMarked)) return false;
    list_.DeleteRows(marked);
    AfterDeletion();
    return true;
}

bool ResultEditor::DeactivateAllCodes() {
    if (!Confirm(kDeactivateAllCodes)) return false;
    codes_.DeactivateAll();
    return true;
}

void ResultEditor::DeleteCursorRow() {
    if (list_.Empty()) return;
    list_.DeleteRow(list_.cursorRow);
    AfterDeletion();
}

// Rows holding active codes may be gone, so the code list is resent; fewer rows can leave the
// scroll past the end.
void ResultEditor::AfterDeletion() {
    codes_.SendCodeList();
    grid_.ClampScroll();
}

// InsertRow copies the cursor row below it, so the new line starts as a duplicate; no code list is
// sent.
void ResultEditor::InsertAtCursor() {
    list_.InsertRow(list_.cursorRow);
    grid_.ClampScroll();
}

// Returns 0 when there is no cell, the same as a stored value of 0.
std::uint32_t ResultEditor::CursorValue() const {
    if (!grid_.CursorCellExists()) return 0;
    return list_.Value(list_.cursorRow, list_.cursorColumn);
}

void ResultEditor::SetCursorValue(std::uint32_t value) {
    if (!grid_.CursorCellExists()) return;
    list_.SetValue(list_.cursorColumn, value);
    // Only the line's active column goes to the console, so a change in any other column needs no
    // resend.
    if (list_.ActiveColumn(list_.cursorRow) == list_.cursorColumn) codes_.SendCodeList();
}

std::uint32_t ResultEditor::CursorAddress() const {
    // Returns 0 when cursorRow is not a row, as with an empty list.
    return list_.HasRow(list_.cursorRow) ? list_.Address(list_.cursorRow) : 0;
}

bool ResultEditor::SetCursorLocation(std::uint32_t address) {
    const std::int32_t row = list_.cursorRow;
    if (!list_.HasRow(row)) return false;
    // The same cell is no change, however its upper bits were typed: OK on the
    // address the dialog showed leaves the line and its code alone.
    if ((list_.LocationOffset(address) | ResultList::kAddressBase) == list_.Address(row))
        return false;
    // The code must not go on writing the old cell, nor start on the new one.
    codes_.DeactivateLine(row);
    list_.SetLocation(address);
    return true;
}

// Empty when there is no cell; otherwise one value per column, in column order.
std::vector<std::uint32_t> ResultEditor::CursorLineValues() const {
    std::vector<std::uint32_t> values;
    if (!grid_.CursorCellExists()) return values;
    for (std::int32_t column = 0; column < list_.ValuesPerRow(); ++column)
        values.push_back(list_.Value(list_.cursorRow, column));
    return values;
}

}  // namespace tavik
