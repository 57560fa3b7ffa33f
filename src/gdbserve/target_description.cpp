/*
 * Builds the debugger's target description once as one XML string: r0 to r31, lo, hi and pc in the
 * cpu feature, then status, badvaddr and cause in the cp0 feature, then f0 to f31 with fcsr and
 * fir. Register numbers come from register_access.h, so the XML and the register server agree on
 * them.
 */
#include "gdbserve/target_description.h"

#include "gdbserve/register_access.h"

namespace tavik::gdbserve {

namespace {

// Every register is described as 32 bits wide; `extra` adds attributes such as a type or group
// inside the tag.
std::string Reg(const std::string& name, int number, const char* extra = "") {
    return "<reg name=\"" + name + "\" bitsize=\"32\" regnum=\"" + std::to_string(number) + "\"" +
           extra + "/>";
}

std::string BuildTargetXml() {
    std::string xml =
        "<?xml version=\"1.0\"?>"
        "<!DOCTYPE target SYSTEM \"gdb-target.dtd\">"
        "<target version=\"1.0\">"
        "<architecture>mips:3000</architecture>"
        // Bare metal: no operating system's conventions (signal frames and the like).
        "<osabi>none</osabi>"
        "<feature name=\"org.gnu.gdb.mips.cpu\">";
    for (int n = 0; n < 32; ++n) xml += Reg(std::string("r").append(std::to_string(n)), n);
    xml +=
        Reg("lo", kLoNumber) + Reg("hi", kHiNumber) + Reg("pc", kPcNumber, " type=\"code_ptr\"") +
        "</feature>"
        "<feature name=\"org.gnu.gdb.mips.cp0\">" +
        Reg("status", kSrNumber) + Reg("badvaddr", kBadVaddrNumber) + Reg("cause", kCauseNumber) +
        "</feature>"
        "<feature name=\"org.gnu.gdb.mips.fpu\">";
    // Float registers are numbered up from kFirstFpuNumber, so fcsr and fir follow at offsets 32
    // and 33.
    for (int n = 0; n < 32; ++n)
        xml += Reg(std::string("f").append(std::to_string(n)), kFirstFpuNumber + n,
                   " type=\"ieee_single\"");
    xml += Reg("fcsr", kFirstFpuNumber + 32, " group=\"float\"") +
           Reg("fir", kFirstFpuNumber + 33, " group=\"float\"") +
           "</feature>"
           "</target>";
    return xml;
}

}  // namespace

const std::string& TargetXml() {
    // Built on the first call only; every later call returns the same string.
    static const std::string xml = BuildTargetXml();
    return xml;
}

}  // namespace tavik::gdbserve
