// The GDB target against a stub that answers anything at all: after the
// link operations the input names, every byte the backend reads is the
// fuzzer's, then the line closes. Each command must end, write no byte past
// its buffer, and leave the registers as they were when it fails.
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "gdbremote/gdb_backend.h"
#include "link/link.h"
#include "link/port_backend_x86.h"
#include "link_ops.h"
#include "support/counting_shell.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavik;
    std::size_t used = 0;
    const std::vector<fuzz::LinkOp> ops = fuzz::DecodeLinkOps(fuzz::Bytes(data, size), used);
    std::string error;
    auto backend = GdbBackend::Open(
        std::make_unique<fuzz::PeerBytesStream>(fuzz::Bytes(data + used, size - used), 7),
        AddressMapping(0x00400000), error, 1);
    if (!backend) {
        TAVIK_FUZZ_CHECK(!error.empty());
        return 0;
    }
    AbsentPortIo noCard;
    ManualClock clock(0, 1000);
    CLink link(noCard, clock);
    link.SetRemote(backend.get());
    test::CountingShell shell;
    for (const fuzz::LinkOp& op : ops) {
        const auto regs = link.regs;
        const fuzz::LinkOpOutcome outcome = fuzz::RunLinkOp(link, shell, op);
        if (op.code == fuzz::LinkOp::Registers && !outcome.ok) TAVIK_FUZZ_CHECK(link.regs == regs);
    }
    link.SetRemote(nullptr);
    return 0;
}
