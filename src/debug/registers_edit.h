#pragma once

#include "debug/registers_model.h"
#include "link/link.h"
#include "platform/shell.h"

namespace tavik {

inline constexpr const char* kRegisterInputError = "入力エラー";
inline constexpr const char* kRegistersWhileRunning =
    "The PSX is running: stop it before editing its registers.";

enum class RegisterEditResult {
    Running,     // the console is not held: nothing read, nothing sent
    InputError,  // a field is not hexadecimal: nothing sent
    NotReady,    // the status check failed (no link, no game): nothing sent
    LinkLost,    // the link failed while or after sending
    Unchanged,   // every field shows what the console had
    Refreshed,   // values went out; the model shows the console's registers again
};

// The Edit button of the registers window. Reads `fieldTexts` (block order)
// into the model and sends each register whose value differs from the one
// shown, in block order. "at" only goes to link.regs (the cartridge has no
// slot for it) and "zero" is never sent whatever its field says. After a send
// the registers are read back and shown, with a beep. Every refusal is told
// through `shell`.
RegisterEditResult EditRegisters(RegistersModel& model, const RegisterTexts& fieldTexts,
                                 bool consoleHeld, CLink& link, Shell& shell);

}  // namespace tavik
