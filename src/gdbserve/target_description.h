#pragma once

#include <string>

namespace tavik::gdbserve {

// The console's target description ("target.xml"): an R3000 (mips:3000)
// with the register layout register_access.h serves, so the debugger needs
// no "set architecture". Its MIPS support also insists on a floating point
// unit, which is described though the console has none.
const std::string& TargetXml();

}  // namespace tavik::gdbserve
