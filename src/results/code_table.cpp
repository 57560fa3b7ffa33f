/*
 * Builds the console's code table from a result list's active lines and keeps the console in step
 * with them. BuildCodeTable turns each active, writable row into address/half-word entries ended
 * by a 0 word, and CodeTableBytes lays those words out little-endian. CodeActivation changes a
 * row's active column in the list, then SendCodeList sends the table. Sending switches off active
 * rows the table had no room for, writes the table, and through RestoreOriginals puts back
 * instruction words for nop lines the new table no longer carries. originals_ is filled by
 * MakeNopLine, and patched_ holds the addresses still carrying a nop after the last table.
 */
#include "results/code_table.h"

#include "protocol/cartridge_protocol.h"
#include "protocol/little_endian.h"
#include "results/nop_code.h"

namespace tavik {

namespace {

// SendCodeList sends nothing unless the status is something other than -1, 0 and 1.
bool InGame(std::int64_t status) {
    return status != -1 && status != 0 && status != 1;
}

bool CanBeCode(const ResultList& list, std::int32_t row) {
    return CodeTableFit(list, row) == CellFit::Ok;
}

}  // namespace

CellFit CodeTableFit(const ResultList& list, std::int32_t row) {
    // The sum is taken in 64 bits, so an offset near the top of the range cannot wrap past the
    // check.
    const std::uint64_t offset = list.Offset(row);
    // Width code 2 needs 4 bytes and every other code 2. A 4-byte line on the last half word of
    // main RAM is therefore OutsideMainRam.
    const std::uint64_t width = list.WidthCode() == 2 ? 4 : 2;
    if (offset + width > kMainRamSize) return CellFit::OutsideMainRam;
    // Only odd offsets are refused. A 4-byte line on offset 2 passes, since each entry writes a
    // half word.
    if ((offset & 1) != 0) return CellFit::Unaligned;
    return CellFit::Ok;
}

int EntriesPerLine(int widthCode) {
    if (widthCode == 1) return 1;
    if (widthCode == 2) return 2;
    // Every width code other than 1 and 2, including the 1-byte code 0, gives 0 entries.
    return 0;
}

std::int32_t ActivationLimit(int widthCode) {
    const int entries = EntriesPerLine(widthCode);
    // 40 / 1 = 40 lines for 2-byte lists and 40 / 2 = 20 for 4-byte lists. The zero check keeps
    // the division from running for 1-byte lists.
    return entries == 0 ? 0 : kMaxCodeEntries / entries;
}

CodeTable BuildCodeTable(const ResultList& list) {
    CodeTable table;
    const int perLine = EntriesPerLine(list.WidthCode());
    int entries = 0;
    // With perLine 0 the loop never runs, so a 1-byte list yields only the end marker.
    for (std::int32_t row = 0; row < list.RowCount() && perLine > 0; ++row) {
        const std::int32_t column = list.ActiveColumn(row);
        // Rows that are inactive or cannot be codes take no entries and do not add to linesTaken.
        if (!list.HasCell(row, column) || !CanBeCode(list, row)) continue;
        // Whole lines only: a 4-byte value split over the end would write
        // half a code.
        if (entries + perLine > kMaxCodeEntries) break;
        const std::uint32_t address = list.Address(row);  // bit 31 set
        const std::uint32_t value = list.Value(row, column);
        table.words.push_back(address);
        // The low half goes to the address itself and the high half to address + 2, which matches
        // the little-endian layout of the 32-bit value.
        table.words.push_back(value & 0xFFFF);
        if (perLine == 2) {
            table.words.push_back(address + 2);
            table.words.push_back(value >> 16);
        }
        entries += perLine;
        ++table.linesTaken;
    }
    // The 0 end marker is always appended, so an empty list still sends a one-word table that
    // clears the console's codes.
    table.words.push_back(0);
    return table;
}

std::vector<std::uint8_t> CodeTableBytes(const std::vector<std::uint32_t>& words) {
    std::vector<std::uint8_t> bytes;
    // Each word becomes 4 bytes, low byte first: 0x12345678 becomes 78 56 34 12.
    bytes.reserve(words.size() * 4);
    for (const std::uint32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    return bytes;
}

bool CodeActivation::CanToggle() const {
    if (!list_.HasCell(list_.cursorRow, list_.cursorColumn) || Limit() == 0) return false;
    if (!CanBeCode(list_, list_.cursorRow)) return false;
    // A line already active can always be switched off or moved; only a new activation needs room
    // under the limit.
    return list_.ActiveColumn(list_.cursorRow) >= 0 || ActiveCount() < Limit();
}

ToggleOutcome CodeActivation::ToggleCode() {
    const std::int32_t row = list_.cursorRow;
    const std::int32_t column = list_.cursorColumn;
    if (!list_.HasCell(row, column)) return ToggleOutcome::Nothing;
    if (Limit() == 0) {
        shell_.messageBox(kOneByteCannotBeTested, kMessageTitle);
        return ToggleOutcome::OneByteList;
    }
    if (!CanBeCode(list_, row)) return ToggleOutcome::Nothing;
    ToggleOutcome outcome = ToggleOutcome::Activated;
    const std::int32_t active = list_.ActiveColumn(row);
    // The same column switches off, another column moves, and no column switches on. Only the last
    // case checks the limit.
    if (active == column) {
        list_.SetActiveColumn(row, -1);
        outcome = ToggleOutcome::Deactivated;
    } else if (active >= 0) {
        list_.SetActiveColumn(row, column);
        outcome = ToggleOutcome::Moved;
    } else if (ActiveCount() >= Limit()) {
        shell_.messageBox(kNoMoreCodes, kMessageTitle);
        return ToggleOutcome::Full;
    } else {
        list_.SetActiveColumn(row, column);
    }
    // The outcome reports the change to the list even when the send fails or is skipped.
    SendCodeList();
    return outcome;
}

bool CodeActivation::SendCodeList() {
    // Read once, so the query and the final Resume agree. A held console is not resumed
    // afterwards.
    const bool held = consoleHeld();
    if (!InGame(link_.QueryStatus(!held))) return false;
    const CodeTable table = BuildCodeTable(list_);
    // Lines the table had no room for are not on the console: they show so.
    std::int32_t taken = 0;
    // Active rows are counted in list order, and each one past linesTaken is switched off. With 25
    // fit active rows in a 4-byte list, the last 5 go off.
    for (std::int32_t row = 0; row < list_.RowCount(); ++row) {
        if (list_.ActiveColumn(row) < 0) continue;
        if (++taken > table.linesTaken) list_.SetActiveColumn(row, -1);
    }
    const std::vector<std::uint8_t> bytes = CodeTableBytes(table.words);
    const bool written = link_.WriteMemory(kCodeTableAddress,
                                           static_cast<std::uint32_t>(bytes.size()), bytes.data());
    // The kept words are restored only after the table itself was written.
    const bool restored = written && RestoreOriginals(table);
    // A table cut short may have left codes behind on the console.
    consoleTableEmpty_ = restored && table.linesTaken == 0;
    if (!held) link_.Resume();
    return restored;
}

void CodeActivation::DeactivateAll() {
    list_.DeactivateAll();
    SendCodeList();
}

void CodeActivation::DeactivateLine(std::int32_t row) {
    if (!list_.HasRow(row) || list_.ActiveColumn(row) < 0) return;
    list_.SetActiveColumn(row, -1);
    SendCodeList();
}

// The whole aligned word around `address` is read before the list changes, so a failed read leaves
// the list and originals_ as they were.
std::int32_t CodeActivation::MakeNopLine(std::uint32_t address) {
    const bool held = consoleHeld();
    std::uint8_t bytes[4] = {};
    const bool read = link_.ReadMemory(address & ~3u, sizeof bytes, bytes);
    if (!held) link_.Resume();
    if (!read) return -1;
    // The codes of a list that gives way stop with it.
    if (NopLineNeedsNewList(list_)) DeactivateAll();
    const std::int32_t row = AddNopLine(list_, address);
    // A second line at the same instruction finds the nop there: the first word stays.
    originals_.try_emplace(list_.Address(row), LoadLittle32(bytes));
    return row;
}

std::optional<std::uint32_t> CodeActivation::OriginalWord(std::uint32_t address) const {
    const auto kept = originals_.find(address);
    if (kept == originals_.end()) return std::nullopt;
    return kept->second;
}

bool CodeActivation::RestoreOriginals(const CodeTable& table) {
    std::set<std::uint32_t> carried;
    // Even word indexes are addresses; the bound stops before the lone end marker. Only addresses
    // with a kept word count.
    for (std::size_t entry = 0; entry + 1 < table.words.size(); entry += 2)
        if (originals_.contains(table.words[entry])) carried.insert(table.words[entry]);
    bool restored = true;
    for (const std::uint32_t address : patched_) {
        if (carried.contains(address)) continue;
        // Every address in patched_ came from originals_, so at() finds it.
        const std::vector<std::uint8_t> bytes = CodeTableBytes({originals_.at(address)});
        if (!link_.WriteMemory(address, static_cast<std::uint32_t>(bytes.size()), bytes.data())) {
            carried.insert(address);  // still the nop there: the next table tries again
            restored = false;
        }
    }
    // From here, patched_ holds exactly the addresses that may still hold a nop on the console.
    patched_ = std::move(carried);
    return restored;
}

}  // namespace tavik
