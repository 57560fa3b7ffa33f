// tavik-tool break: arms a hardware breakpoint, lets the game run and waits
// for the hit, as the memory editor's F9 does.
#include <ostream>
#include <string>

#include "debug/break_flags.h"
#include "debug/run_control.h"
#include "link/link.h"
#include "numbers/hex_digits.h"
#include "tool/tool_commands.h"
#include "tool/tool_shell.h"
#include "tool/tool_wait.h"

namespace tavik::tool {

namespace {

// One break command's parsed arguments; the timeout keeps the shared default unless --timeout is
// given.
struct BreakRequest {
    PsxAddress address = 0;
    BreakFlags flags;
    // Set only by --mask; it then replaces the link's exec mask or data mask for this one run,
    // depending on the kind.
    std::optional<std::uint32_t> mask;
    std::uint32_t timeoutMs = kDefaultBreakTimeoutMs;
};

struct Kind {
    const char* option;
    BreakFlags flags;
};
// Each kind option with the flags it arms; the parser insists that exactly one kind is given.
constexpr Kind kKinds[] = {
    {"--exec", {0, 0, 1}},
    {"--read", {1, 0, 0}},
    {"--write", {0, 1, 0}},
};

// kExitOk, or the usage error already printed.
int ParseRequest(ToolEnv& env, ToolArgs args, BreakRequest& request) {
    const ToolCommand& self = *FindCommand("break");
    int kinds = 0;
    // Every option takes a value, so arguments are read in pairs, and a lone trailing argument is
    // refused as unexpected.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (i + 1 >= args.size()) return UsageError(env, self, "unexpected argument " + arg);
        const std::string& value = args[++i];
        const Kind* kind = nullptr;
        for (const Kind& k : kKinds)
            if (arg == k.option) kind = &k;
        if (kind != nullptr) {
            const auto address = ParseHex(value);
            if (!address) return UsageError(env, self, "ADDR is a hexadecimal number");
            request.address = *address;
            request.flags = kind->flags;
            // A repeated kind overwrites the address and flags but still raises the count, so
            // "--exec 1 --read 2" fails the one-kind check.
            ++kinds;
        } else if (arg == "--mask") {
            request.mask = ParseHex(value);
            if (!request.mask) return UsageError(env, self, "--mask needs a hexadecimal mask");
        } else if (arg == "--timeout") {
            const auto ms = ParseTimeout(value);
            if (!ms) return UsageError(env, self, "--timeout needs milliseconds (1 to 3600000)");
            request.timeoutMs = *ms;
        } else {
            return UsageError(env, self, "unexpected argument " + arg);
        }
    }
    if (kinds != 1) return UsageError(env, self, "break needs one of --exec, --read, --write");
    return kExitOk;
}

}  // namespace

int RunBreak(ToolEnv& env, ToolArgs args) {
    BreakRequest request;
    if (const int status = ParseRequest(env, args, request); status != kExitOk) return status;
    CLink& link = *env.link;
    ToolShell shell(env);
    // Only a Caetla cartridge sends the registers of the hit; ask before it comes.
    if (link.QueryStatus(false) == -1) return LinkFailure(env);
    link.DetectCaetla();

    // The flags and the mask are this command's own: the session's later
    // commands (steps) go on with the link's.
    const BreakFlags userFlags = BreakFlags::Of(link);
    const std::uint32_t userDataMask = link.dataMask;
    const std::uint32_t userExecMask = link.execMask;
    request.flags.ApplyTo(link);
    if (request.mask) (request.flags.onExecute ? link.execMask : link.dataMask) = *request.mask;

    ToolWait wait(env, request.timeoutMs);
    RunControl run(link, shell, wait.waiter());
    const PsxAddress hit = run.RunToBreakpoint(request.address, false);
    // Restored whether or not the hit came, so a timeout also leaves the link's own flags and
    // masks in place.
    userFlags.ApplyTo(link);
    link.dataMask = userDataMask;
    link.execMask = userExecMask;

    // kNoAddress stands for both a failed status check and a timeout; shell.failed() tells them
    // apart.
    if (hit == kNoAddress) {
        if (shell.failed()) return kExitFailed;  // the status check said why
        env.err << "tavik-tool: no breakpoint hit within " << request.timeoutMs
                << " ms; the breakpoint is cleared\n";
        LetGameRun(env);
        return kExitFailed;
    }
    // Inside a session, marks the console as held at the hit, so the session's later commands find
    // it stopped.
    if (env.session != nullptr) env.session->holdsPsx = true;
    env.out << "break at " << Hex8Digits(hit) << "\n";
    // When RegistersAfterStop says no, the command ends after printing the address and still
    // succeeds.
    if (!RegistersAfterStop(env)) return kExitOk;
    if (link.HasRegisterAccess())
        PrintRegisters(env);
    else
        env.err << "tavik-tool: no registers: the cartridge does not transfer them (not a Caetla "
                   "cartridge)\n";
    return kExitOk;
}

}  // namespace tavik::tool
