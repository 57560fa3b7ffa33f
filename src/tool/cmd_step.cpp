// tavik-tool step: one instruction from the last hit, into or over a call, or
// on to the return address Step Into kept; as F12, F11 and Ctrl+F12 do.
#include <ostream>
#include <string>

#include "debug/run_control.h"
#include "link/link.h"
#include "numbers/hex_digits.h"
#include "tool/tool_commands.h"
#include "tool/tool_shell.h"
#include "tool/tool_wait.h"

namespace tavik::tool {

namespace {

enum class StepKind { Into, Over, Return };

struct StepName {
    const char* name;
    StepKind kind;
};
constexpr StepName kStepNames[] = {
    {"into", StepKind::Into},
    {"over", StepKind::Over},
    {"return", StepKind::Return},
};

}  // namespace

int RunStep(ToolEnv& env, ToolArgs args) {
    const ToolCommand& self = *FindCommand("step");
    const StepName* step = nullptr;
    std::uint32_t timeoutMs = kDefaultBreakTimeoutMs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--timeout" && i + 1 < args.size()) {
            const auto ms = ParseTimeout(args[++i]);
            if (!ms) return UsageError(env, self, "--timeout needs milliseconds (1 to 3600000)");
            timeoutMs = *ms;
            continue;
        }
        const StepName* named = nullptr;
        for (const StepName& candidate : kStepNames)
            if (args[i] == candidate.name) named = &candidate;
        if (named == nullptr || step != nullptr)
            return UsageError(env, self, "step needs one of into, over, return");
        step = named;
    }
    if (step == nullptr) return UsageError(env, self, "step needs one of into, over, return");

    CLink& link = *env.link;
    if (link.breakPc == kNoAddress) {
        env.err << "tavik-tool: no breakpoint hit to step from: run break first (-e \"break "
                   "...\" -e \"step ...\")\n";
        return kExitFailed;
    }
    if (!link.HasRegisterAccess()) {
        env.err << "tavik-tool: stepping needs the registers (not a Caetla cartridge)\n";
        return kExitFailed;
    }
    ToolSession fallback;
    ToolSession& session = env.session != nullptr ? *env.session : fallback;
    if (step->kind == StepKind::Return && session.returns.Empty()) {
        env.err << "tavik-tool: no return address: step into a call first\n";
        return kExitFailed;
    }

    ToolShell shell(env);
    ToolWait wait(env, timeoutMs);
    RunControl run(link, shell, wait.waiter());
    run.UseReturnStack(session.returns);
    PsxAddress pc = kNoAddress;
    switch (step->kind) {
        case StepKind::Into:
            pc = run.StepInto();
            break;
        case StepKind::Over:
            pc = run.StepOver();
            break;
        case StepKind::Return:
            pc = run.RunToReturn();
            break;
    }
    if (pc == kNoAddress) {
        if (!shell.failed())
            env.err << "tavik-tool: the step did not arrive within " << timeoutMs
                    << " ms; the breakpoint is cleared\n";
        return kExitFailed;
    }
    session.holdsPsx = true;
    env.out << "pc " << Hex8Digits(pc) << "\n";
    if (RegistersAfterStop(env)) PrintRegisters(env);
    return kExitOk;
}

}  // namespace tavik::tool
