/*
 * Picks how the waiting commands pass and read time. When the session supplies its own pass
 * function and wait clock, those are used; otherwise the host sleeps and uses a steady clock.
 * RunGameFor slices a span into steps and touches the link after each one. ToolWait builds the
 * break waiter from the same choice.
 */
#include "tool/tool_wait.h"

#include "link/link.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

namespace tavik::tool {

namespace {

// Step length of RunGameFor: a 25 ms span runs as 10, 10 and 5, with the link touched after each
// piece, and a span of 0 touches it not at all.
constexpr std::uint32_t kRunStepMs = 10;

Clock& WaitClock(ToolEnv& env, Clock& host) {
    return env.session != nullptr && env.session->waitClock != nullptr ? *env.session->waitClock
                                                                       : host;
}

}  // namespace

std::function<void(std::uint32_t)> PassTime(ToolEnv& env) {
    if (env.session != nullptr && env.session->pass) return env.session->pass;
    return [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

void RunGameFor(ToolEnv& env, std::uint32_t ms, const std::function<void()>& tick) {
    const auto pass = PassTime(env);
    for (std::uint32_t done = 0; done < ms; done += kRunStepMs) {
        pass(std::min(kRunStepMs, ms - done));
        if (tick)
            tick();
        else
            env.link->PeekByte();
    }
}

std::optional<std::uint32_t> ParseTimeout(const std::string& text) {
    std::uint32_t ms = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // Trailing text fails the end check ("5000ms"), a sign fails from_chars ("-1"), and 0 or
    // anything above the maximum is refused as well.
    if (ec != std::errc{} || end != text.data() + text.size() || ms == 0 || ms > kMaxBreakTimeoutMs)
        return std::nullopt;
    return ms;
}

// hostClock_ is declared before waiter_, so it is already built when WaitClock hands its reference
// to the waiter.
ToolWait::ToolWait(ToolEnv& env, std::uint32_t timeoutMs)
    : waiter_(WaitPolicy{WaitClock(env, hostClock_), timeoutMs, PassTime(env), {}}) {}

}  // namespace tavik::tool
