#pragma once

#include <span>

#include "commands/command_handlers.h"

namespace tavik {

// What the Result/Code editor does for the commands of its table, one member
// per command; ResultCommandHandlers binds them to the IDs.
class ResultCommandTarget {
  public:
    virtual void OnLoadResultFile() = 0;
    virtual void OnSaveResultFile() = 0;
    virtual void OnSaveTextAll() = 0;
    virtual void OnSaveTextScreen() = 0;
    virtual void OnSaveTextMarked() = 0;
    virtual void OnExportActiveCht() = 0;
    virtual void OnExportMarkedCht() = 0;
    virtual void OnCopyActiveLines() = 0;
    virtual void OnCopyMarkedLines() = 0;
    virtual void OnImportCht() = 0;
    virtual void OnExit() = 0;
    virtual void OnSetValue() = 0;
    virtual void OnMemoryLocation() = 0;
    virtual void OnMemoryEditor() = 0;
    virtual void OnWhoWrites() = 0;
    virtual void OnWhoReads() = 0;
    virtual void OnGraphic() = 0;
    virtual void OnMarkSelected() = 0;
    virtual void OnGotoPrevious() = 0;
    virtual void OnGotoNext() = 0;
    virtual void OnMarkTwoValued() = 0;
    virtual void OnDeselectAll() = 0;
    virtual void OnDeleteMarked() = 0;
    virtual void OnDeleteNotMarked() = 0;
    virtual void OnCodeToggle() = 0;
    virtual void OnDeactivateAll() = 0;

  protected:
    ~ResultCommandTarget() = default;
};

// The handler of every command of ResultCommands().
std::span<const CommandHandler<ResultCommandTarget>> ResultCommandHandlers();

}  // namespace tavik
