/*
 * Maps the debugger's MIPS register numbers onto sim::Machine accessors. ReadRegister and
 * WriteRegister each handle a single number. AllRegistersHex and WriteAllRegistersHex loop over
 * those two for the "g" and "G" packets, with each register as eight hex digits.
 */
#include "gdbserve/register_access.h"

#include <vector>

#include "gdbwire/hex_text.h"
#include "sim/cpu.h"
#include "sim/machine.h"

namespace tavik::gdbserve {

namespace {
// One 32-bit register as hex; a whole "g" reply is 72 × 8 = 576 digits.
constexpr std::size_t kWordDigits = 8;
}  // namespace

std::optional<std::uint32_t> ReadRegister(const sim::Machine& machine, int number) {
    if (number < 0 || number >= kRegisterCount) return std::nullopt;
    // Numbers 0 to 31 go straight to the general registers.
    if (number < 32) return machine.Register(number);
    switch (number) {
        case kSrNumber:
            return machine.Cop0(sim::cop0::kSr);
        case kLoNumber:
            return machine.Lo();
        case kHiNumber:
            return machine.Hi();
        case kBadVaddrNumber:
            return machine.Cop0(sim::cop0::kBadVaddr);
        case kCauseNumber:
            return machine.Cop0(sim::cop0::kCause);
        case kPcNumber:
            return machine.Pc();
        default:
            // Numbers 38 to 71 land here.
            return 0u;  // the floating point unit the console lacks
    }
}

bool WriteRegister(sim::Machine& machine, int number, std::uint32_t value) {
    if (number < 0 || number >= kRegisterCount) return false;
    if (number < 32) {
        machine.SetRegister(number, value);
        return true;
    }
    switch (number) {
        case kSrNumber:
            machine.SetCop0(sim::cop0::kSr, value);
            break;
        case kLoNumber:
            machine.SetLo(value);
            break;
        case kHiNumber:
            machine.SetHi(value);
            break;
        case kCauseNumber:
            machine.SetCop0(sim::cop0::kCause, value);
            break;
        case kPcNumber:
            if (value != machine.Pc()) machine.SetPc(value);
            break;
        default:
            break;  // badvaddr and the absent FPU
    }
    return true;
}

std::string AllRegistersHex(const sim::Machine& machine) {
    std::string hex;
    hex.reserve(kRegisterCount * kWordDigits);
    for (int number = 0; number < kRegisterCount; ++number)
        hex += LittleWordHex(*ReadRegister(machine, number));
    return hex;
}

bool WriteAllRegistersHex(sim::Machine& machine, std::string_view hex) {
    // For example, 16 digits set only r0 and r1; 9 digits, or more than 576, are refused.
    if (hex.empty() || hex.size() % kWordDigits != 0 || hex.size() > kRegisterCount * kWordDigits)
        return false;
    // Every word is parsed before any is written, so a bad word anywhere leaves all registers as
    // they were.
    std::vector<std::uint32_t> values;
    for (std::size_t at = 0; at < hex.size(); at += kWordDigits) {
        const auto value = ParseLittleWordHex(hex.substr(at, kWordDigits));
        if (!value) return false;
        values.push_back(*value);
    }
    for (std::size_t number = 0; number < values.size(); ++number)
        WriteRegister(machine, static_cast<int>(number), values[number]);
    return true;
}

}  // namespace tavik::gdbserve
