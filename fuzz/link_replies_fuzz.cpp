// The link's side of the cartridge protocol against a card that answers
// anything at all: every port read takes the next fuzzer byte. Each command
// must end (the waits are bounded, the clock moves a second per reading),
// write no byte past its buffer, and leave nothing half-changed on failure.
#include <cstdint>

#include "fuzz_support.h"
#include "link_ops.h"
#include "support/counting_shell.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavik;
    std::size_t used = 0;
    const std::vector<fuzz::LinkOp> ops = fuzz::DecodeLinkOps(fuzz::Bytes(data, size), used);

    fuzz::ReplyPort port(fuzz::Bytes(data + used, size - used));
    ManualClock clock(0, 1000);
    CLink link(port, clock);
    test::CountingShell shell;
    for (const fuzz::LinkOp& op : ops) {
        const auto regs = link.regs;
        const std::uint32_t breakPc = link.breakPc;
        const fuzz::LinkOpOutcome outcome = fuzz::RunLinkOp(link, shell, op);
        switch (op.code) {
            case fuzz::LinkOp::Read:
                if (op.count == 0 || !IsReadableAddress(op.address)) TAVIK_FUZZ_CHECK(!outcome.ok);
                break;
            case fuzz::LinkOp::Write:
                if (!IsWritableAddress(op.address)) TAVIK_FUZZ_CHECK(!outcome.ok);
                break;
            case fuzz::LinkOp::Registers:
                // A transfer cut short leaves the registers as they were.
                if (!outcome.ok || !link.isCaetla) TAVIK_FUZZ_CHECK(link.regs == regs);
                break;
            case fuzz::LinkOp::Acknowledge:
                if (!outcome.ok && link.breakPc == breakPc) TAVIK_FUZZ_CHECK(link.regs == regs);
                break;
            case fuzz::LinkOp::CheckInGame:
                TAVIK_FUZZ_CHECK(outcome.ok == (shell.boxes == 0));
                shell.boxes = 0;
                break;
            default:
                break;
        }
    }
    return 0;
}
