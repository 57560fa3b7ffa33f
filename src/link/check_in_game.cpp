/*
 * Asks the console for its status and treats a failed link (-1) or a status of 0 or 1 as "no
 * game", showing the matching message only when showMessage is set.
 */
#include "link/check_in_game.h"

namespace tavik {

bool CheckInGame(CLink& link, Shell& shell, bool showMessage, bool resume) {
    const std::int64_t status = link.QueryStatus(resume);
    if (status == -1) {
        if (showMessage) shell.messageBox(kCommunicationProblems, kMessageTitle);
        return false;
    }
    if (status == 0 || status == 1) {
        if (showMessage) shell.messageBox(kNotInGame, kMessageTitle);
        return false;
    }
    return true;
}

}  // namespace tavik
