/*
 * Declares the interface that the memory editor's command table calls into: one pure virtual
 * member for each command, plus ToggleObserveWindow, which the OnObserveToggle template reaches
 * for the eight observe slot commands. An implementing window must override every pure member, or
 * it stays abstract and cannot be created. The destructor is protected and not virtual, so nothing
 * can delete an editor through this interface; the owner deletes it by its own type.
 */
#pragma once

#include <span>

#include "commands/command_handlers.h"

namespace tavik {

// What the memory editor does for the commands of its table, one member per
// command; MemoryCommandHandlers binds them to the IDs.
class MemoryCommandTarget {
  public:
    // Each member takes no argument and returns nothing, the one shape that the table's member
    // pointers can hold.
    virtual void OnExit() = 0;
    virtual void OnByte() = 0;
    virtual void OnHalfWord() = 0;
    virtual void OnWord() = 0;
    virtual void OnDisassembly() = 0;
    virtual void OnSmallChars() = 0;
    virtual void OnLargeChars() = 0;
    virtual void OnToggleMark() = 0;
    virtual void OnPrevMark() = 0;
    virtual void OnNextMark() = 0;
    virtual void OnDeselectAll() = 0;
    virtual void OnJumpAbsolute() = 0;
    virtual void OnJumpLabel() = 0;
    virtual void OnJumpComment() = 0;
    virtual void OnJumpMarked() = 0;
    virtual void OnJumpEdited() = 0;
    virtual void OnJumpRa() = 0;
    virtual void OnSetHome() = 0;
    virtual void OnGoHome() = 0;
    virtual void OnTop() = 0;
    virtual void OnBottom() = 0;
    virtual void OnKu() = 0;
    virtual void OnK0() = 0;
    virtual void OnK1() = 0;
    virtual void OnExtended() = 0;
    virtual void OnBios() = 0;
    virtual void OnScratchPad() = 0;
    virtual void OnInitialHome() = 0;
    virtual void OnGoBack() = 0;
    virtual void OnFollow() = 0;
    virtual void OnDisplayOptions() = 0;
    virtual void OnColors() = 0;
    virtual void OnFonts() = 0;
    virtual void OnToggleRegisters() = 0;
    virtual void OnSaveMem() = 0;
    virtual void OnUploadMem() = 0;
    virtual void OnOpenProject() = 0;
    virtual void OnSaveProject() = 0;
    virtual void OnSaveProjectAs() = 0;
    virtual void OnSaveInterval() = 0;
    virtual void OnLabel() = 0;
    virtual void OnLabelField() = 0;
    virtual void OnClearAnalysis() = 0;
    virtual void OnReportAbsolute() = 0;
    virtual void OnReportJal() = 0;
    virtual void OnReportSlti() = 0;
    virtual void OnSearchValue() = 0;
    virtual void OnSearchString() = 0;
    virtual void OnSearchFuzzy() = 0;
    virtual void OnSearchAgain() = 0;
    virtual void OnSearchListing() = 0;
    virtual void OnListingNext() = 0;
    virtual void OnListingBack() = 0;
    virtual void OnObserveOpenAll() = 0;
    virtual void OnObserveCloseAll() = 0;
    virtual void OnObserveDiscardAll() = 0;
    virtual void OnObserveCreate() = 0;
    virtual void OnRunPsx() = 0;
    virtual void OnSimpleBreak() = 0;
    virtual void OnRunTillHbp() = 0;
    virtual void OnConditionalBreak() = 0;
    virtual void OnStepInto() = 0;
    virtual void OnStepOver() = 0;
    virtual void OnRunToReturn() = 0;
    virtual void OnSetHbp() = 0;
    virtual void OnWhoWrites() = 0;
    virtual void OnWhoReads() = 0;
    virtual void OnNopCode() = 0;
    // This is the one member that takes an argument. The table cannot bind an argument, so it
    // reaches this member only through OnObserveToggle.
    virtual void ToggleObserveWindow(int slot) = 0;
    // Slot is fixed at compile time, so &T::OnObserveToggle<3> is a plain member with no argument
    // that fits the table and toggles slot 3.
    template <int Slot>
    void OnObserveToggle() {
        ToggleObserveWindow(Slot);
    }

  protected:
    ~MemoryCommandTarget() = default;
};

// The handler of every command of MemoryCommands().
std::span<const CommandHandler<MemoryCommandTarget>> MemoryCommandHandlers();

}  // namespace tavik
