#pragma once

#include "link/link.h"
#include "platform/shell.h"

namespace tavik {

inline constexpr const char* kCommunicationProblems = "Communication Problems !";
inline constexpr const char* kNotInGame = "Error: PSX must be in a game to start this operation !!";

// The status check every window makes before a link operation. Pass
// resume = false when the memory editor holds the console.
bool CheckInGame(CLink& link, Shell& shell, bool showMessage, bool resume);

}  // namespace tavik
