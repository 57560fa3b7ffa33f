#pragma once

#include <string>

namespace tavik::gdbserve {

// The console's memory map for the debugger ("qXfer:memory-map:read"): main
// RAM and the scratch pad as "ram", the expansion and BIOS ROMs as "rom",
// each where kuseg, kseg0 and kseg1 show it, in address order. The I/O
// window is left out, as the server does not read it (a read could change a
// device): the debugger then takes it, and all else, for no memory.
const std::string& MemoryMapXml();

}  // namespace tavik::gdbserve
