#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "debug/headless_wait.h"
#include "platform/clock.h"
#include "tool/tool_commands.h"

namespace tavik::tool {

inline constexpr std::uint32_t kDefaultBreakTimeoutMs = 5000;
inline constexpr std::uint32_t kMaxBreakTimeoutMs = 3'600'000;

// --timeout MS: decimal milliseconds, 1 to kMaxBreakTimeoutMs.
std::optional<std::uint32_t> ParseTimeout(const std::string& text);

// How time passes for the commands that wait: the session's way (the
// simulated console's own clock), else the host's, with sleeps.
std::function<void(std::uint32_t ms)> PassTime(ToolEnv& env);

// Lets the game run `ms` of its time, touching the link every few
// milliseconds so the simulated console keeps up (and a stub's codes hold):
// by `tick` when given, else by a look at the data port.
void RunGameFor(ToolEnv& env, std::uint32_t ms, const std::function<void()>& tick = {});

// The wait of a break or step command: on the session's clock, letting time
// pass its way; without a session, on the host's clock with sleeps.
class ToolWait {
  public:
    ToolWait(ToolEnv& env, std::uint32_t timeoutMs);
    HeadlessWaiter& waiter() { return waiter_; }

  private:
    SteadyClock hostClock_;
    HeadlessWaiter waiter_;
};

}  // namespace tavik::tool
