// tavik-tool writers: the instructions that write (or read) a cell while the
// game runs, as the "who writes here" list gathers them.
#include <ostream>
#include <string>

#include "link/link.h"
#include "numbers/hex_digits.h"
#include "tool/tool_commands.h"
#include "tool/tool_wait.h"
#include "writers/access_watch.h"

namespace tavik::tool {

namespace {

constexpr std::uint32_t kDefaultWatchMs = 5000;

struct WritersRequest {
    AccessKind kind = AccessKind::Writes;
    int size = 1;
    std::uint32_t ms = kDefaultWatchMs;
    std::optional<PsxAddress> address;
};

// kExitOk, or the usage error already printed.
int ParseRequest(ToolEnv& env, ToolArgs args, WritersRequest& request) {
    const ToolCommand& self = *FindCommand("writers");
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--reads") {
            request.kind = AccessKind::Reads;
        } else if (arg == "--size" && hasValue) {
            const std::string& size = args[++i];
            request.size = size.size() == 1 ? size[0] - '0' : 0;
            if (!IsCellSize(request.size)) return UsageError(env, self, "--size is 1, 2 or 4");
        } else if (arg == "--for" && hasValue) {
            const auto ms = ParseTimeout(args[++i]);
            if (!ms) return UsageError(env, self, "--for needs milliseconds (1 to 3600000)");
            request.ms = *ms;
        } else if (!request.address && arg.rfind("--", 0) != 0) {
            request.address = ParseHex(arg);
            if (!request.address) return UsageError(env, self, "ADDR is a hexadecimal number");
        } else {
            return UsageError(env, self, "unexpected argument " + arg);
        }
    }
    if (!request.address) return UsageError(env, self, "writers needs ADDR");
    return kExitOk;
}

}  // namespace

int RunWriters(ToolEnv& env, ToolArgs args) {
    WritersRequest request;
    if (const int status = ParseRequest(env, args, request); status != kExitOk) return status;
    CLink& link = *env.link;
    if (link.QueryStatus(false) == -1) return LinkFailure(env);
    AccessWatch watch(link, *request.address, request.size, request.kind);
    if (!watch.Start()) return LinkFailure(env);
    // The watch lets the game go: whatever held it before, it plays on after.
    if (env.session != nullptr) env.session->holdsPsx = false;
    RunGameFor(env, request.ms, [&watch] { watch.Poll(); });
    watch.Stop();
    for (const AccessLine& line : watch.list().lines())
        env.out << Hex8Digits(line.pc) << ' ' << line.count << ' ' << line.instruction << '\n';
    return kExitOk;
}

}  // namespace tavik::tool
