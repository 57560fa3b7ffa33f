#pragma once

#include <optional>
#include <string_view>

namespace tavik {

// What a stop reply ("S05", "T05watch:...;", "W00", "X09") says.
struct StopReply {
    enum class Kind { Stopped, Exited };
    Kind kind = Kind::Stopped;
    int signal = 0;              // Stopped: the signal; Exited: status or signal
    bool breakpointHit = false;  // a watch/break reason was given
    bool watchHit = false;       // a watchpoint's: the access has not happened yet
};

inline constexpr int kSignalInterrupt = 2;  // SIGINT: our Ctrl-C
inline constexpr int kSignalTrap = 5;       // SIGTRAP: a breakpoint or a step

// Null when `payload` is no stop reply.
std::optional<StopReply> ParseStopReply(std::string_view payload);

}  // namespace tavik
