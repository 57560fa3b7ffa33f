/*
 * Carries out a register edit in fixed stages, any of which stops it with a message: the held
 * check, parsing every field, the in-game check, the sends, and a status query. The registers are
 * read back into the model only after every stage passes.
 */
#include "debug/registers_edit.h"

#include "debug/register_write.h"
#include "debug/registers_parse.h"
#include "link/check_in_game.h"

namespace tavik {

RegisterEditResult EditRegisters(RegistersModel& model, const RegisterTexts& fieldTexts,
                                 bool consoleHeld, CLink& link, Shell& shell) {
    // A running game would overwrite the registers the moment it went on.
    if (!consoleHeld) {
        shell.messageBox(kRegistersWhileRunning, kMessageTitle);
        return RegisterEditResult::Running;
    }

    // Stored before parsing, so after an input error the model holds the texts as typed.
    model.texts = fieldTexts;
    RegisterBlock typed{};
    // Every field is parsed before anything is sent, so a single bad field sends nothing at all.
    for (std::size_t index = 0; index < typed.size(); ++index) {
        const auto value = ParseRegisterText(model.texts[index]);
        if (!value) {
            shell.messageBox(kRegisterInputError, kMessageTitle);
            return RegisterEditResult::InputError;
        }
        typed[index] = *value;
    }

    // Checked after parsing, so bad input is reported without any link traffic.
    if (!CheckInGame(link, shell, true, false)) return RegisterEditResult::NotReady;

    bool anyChanged = false;
    for (int index = 0; index < kRegisterBlockSize; ++index) {
        const auto slot = static_cast<std::size_t>(index);
        // Compared with the last shown value; an unedited field parses to that value, since its
        // '*' and spaces are skipped, and sends nothing.
        if (typed[slot] == model.shownValues[slot]) continue;
        switch (WriteRegister(link, index, typed[slot])) {
            case RegisterWrite::Sent:
            case RegisterWrite::KeptOnPc:
                anyChanged = true;
                break;
            case RegisterWrite::Refused:  // "zero", whatever its field says
                break;
            case RegisterWrite::LinkFailed:
                // The rest would only wait out the same dead link, one by one.
                shell.messageBox(kCommunicationProblems, kMessageTitle);
                return RegisterEditResult::LinkLost;
        }
    }

    // Queried even when nothing changed, so a dead link is reported instead of Unchanged.
    if (link.QueryStatus(false) == -1) {
        shell.messageBox(kCommunicationProblems, kMessageTitle);
        return RegisterEditResult::LinkLost;
    }
    if (!anyChanged) return RegisterEditResult::Unchanged;
    // The registers are read back rather than taken from the typed values; the refresh marks with
    // '*' whatever now differs.
    link.GetRegisters();
    model.Refresh(link.regs);
    shell.beep();
    return RegisterEditResult::Refreshed;
}

}  // namespace tavik
