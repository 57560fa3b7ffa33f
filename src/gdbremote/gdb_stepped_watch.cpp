// The stepped write watch of a stub without Z2 (see GdbBackend).
#include <algorithm>
#include <chrono>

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
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepBurstMs);
    do {
        stepping_ = false;
        const auto pc = ReadPc();
        if (!pc) return true;
        for (const RemotePoint& point : points_) {
            if (point.kind == PointKind::Execute && point.address == *pc && !standsOnHit_) {
                breakPending_ = true;
                return true;
            }
        }
        const auto stop = StepOnce();
        if (!stop || stop->kind == StopReply::Kind::Exited) return true;
        if (stop->signal != kSignalTrap) {  // a fault, not the step: show it
            breakPending_ = true;
            return true;
        }
        std::vector<std::uint8_t> now(watch_->length);
        if (!ReadStub(watch_->stubAddress, watch_->length, now.data())) return true;
        if (now != watch_->last) {
            watch_->last = std::move(now);
            breakPending_ = true;
            hitPc_ = *pc;  // the instruction that stored
            return true;
        }
        stepping_ = true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

}  // namespace tavik
