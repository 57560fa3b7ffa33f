/*
 * Turns a stop-reply payload into a StopReply. The letter and the two hex digits after it decide
 * between stopped and exited and give the signal. For S and T, the semicolon-separated
 * "name:value" pairs that follow are scanned for breakpoint and watchpoint reasons.
 */
#include "gdbremote/stop_reply.h"

#include "gdbwire/hex_text.h"

namespace tavik {

std::optional<StopReply> ParseStopReply(std::string_view payload) {
    if (payload.size() < 3) return std::nullopt;
    const char kind = payload[0];
    if (kind != 'S' && kind != 'T' && kind != 'W' && kind != 'X') return std::nullopt;
    const auto number = ParseHexNumber(payload.substr(1, 2));
    if (!number) return std::nullopt;
    StopReply reply;
    reply.signal = static_cast<int>(*number);
    if (kind == 'W' || kind == 'X') {
        reply.kind = StopReply::Kind::Exited;
        return reply;
    }
    // "n:r;" pairs; the reasons that name a breakpoint.
    std::string_view rest = payload.substr(3);
    while (!rest.empty()) {
        const auto end = rest.find(';');
        const std::string_view pair = rest.substr(0, end);
        const std::string_view name = pair.substr(0, pair.find(':'));
        // Only the name before the colon counts. "watch:80011050" sets both flags, "swbreak:" sets
        // only breakpointHit, and names such as "thread" are passed over.
        const bool watch = name == "watch" || name == "rwatch" || name == "awatch";
        if (watch || name == "swbreak" || name == "hwbreak") reply.breakpointHit = true;
        if (watch) reply.watchHit = true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return reply;
}

}  // namespace tavik
