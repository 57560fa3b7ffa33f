// The stepped write watch of a stub without Z2 (see GdbBackend).
#include <algorithm>

#include "gdbremote/gdb_backend.h"
#include "gdbremote/mips_gdb_registers.h"
#include "gdbwire/hex_text.h"

namespace tavik {

std::optional<std::uint32_t> GdbBackend::ReadPc() {
    const auto reply = Exchange(std::string("p").append(HexNumber(kGdbPcRegister)));
    if (!reply) return std::nullopt;
    if (const auto pc = ParseLittleWordHex(*reply)) return pc;
    // No "p": the whole set.
    const auto words = ReadAllRegisters();
    if (!words) return std::nullopt;
    return (*words)[kGdbPcRegister];
}

bool GdbBackend::StartSteppedWatch(const RemotePoint& point) {
    // Whole blocks would be read at every step; keep it to what a value is.
    if (point.length > 64)
        return Fail(
            "the debugger stub has no write watchpoints, and a stepped one watches at "
            "most 64 bytes");
    std::vector<std::uint8_t> bytes(point.length);
    if (!ReadStub(point.address, point.length, bytes.data())) return false;
    watch_ = SteppedWatch{point.address, point.length, std::move(bytes)};
    return true;
}

bool GdbBackend::StepBurst() {
    const std::uint32_t start = clock_.nowMs();
    do {
        state_.PauseStepping();
        const auto pc = ReadPc();
        if (!pc) return true;
        for (const RemotePoint& point : points_) {
            if (point.kind == PointKind::Execute && point.address == *pc && !state_.standsOnHit()) {
                state_.Hit();
                return true;
            }
        }
        // A fault, not the step, is a hit to show.
        if (!StepOnce() || state_.exited() || state_.hitPending()) return true;
        std::vector<std::uint8_t> now(watch_->length);
        if (!ReadStub(watch_->stubAddress, watch_->length, now.data())) return true;
        if (now != watch_->last) {
            watch_->last = std::move(now);
            state_.StoreSeen(*pc);  // the instruction that stored
            return true;
        }
        state_.StartStepping();
    } while (elapsedMs(start, clock_.nowMs()) < kStepBurstMs);
    return false;
}

}  // namespace tavik
