#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/clock.h"
#include "platform/port_io.h"

namespace tavik::test {

// What goes wrong with one byte on the cable.
enum class FaultKind : std::uint8_t {
    Drop,     // the byte the PC writes never reaches the card
    Corrupt,  // the PC's next read of the data port sees the card's reply with `flip` bits changed
    Delay,    // the card takes the byte, then shows busy for `ms`
    Stop,     // the card is gone for `ms` from this byte on: writes are lost, both ports read 0xFF
};

struct Fault {
    FaultKind kind = FaultKind::Drop;
    std::uint64_t at = 0;   // which of the PC's data-port writes it strikes, counted from 0
    std::uint8_t flip = 0;  // Corrupt
    std::uint32_t ms = 0;   // Delay, Stop
};

// Thrown when one command touches the ports more often than any bounded wait
// could: a loop that never looks at the clock would otherwise hang the test.
struct LinkHung : std::runtime_error {
    LinkHung() : std::runtime_error("the link kept polling past every limit") {}
};

// A link card with a bad cable: a PortIo in front of the real card (or the
// simulated console) that lets every byte through except at the points of a
// schedule. Points count the PC's writes to the data port, the one event every
// exchange of the protocol starts with. Time comes from the test's manual clock,
// read without moving it, so only the link's own readings (and the test) make a
// delay or a stop run out.
class FaultPort final : public PortIo {
  public:
    FaultPort(PortIo& card, const ManualClock& clock, std::uint16_t base = 0x310)
        : card_(card), clock_(clock), base_(base) {}

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    // Faults may be scheduled in any order; several may strike the same point.
    void schedule(const Fault& fault) { pending_.push_back(fault); }
    // Forgets the faults that have not struck yet.
    void clearPending() { pending_.clear(); }

    // Starts a new command: the struck list and the port-access count begin
    // afresh, and more than `accessLimit` accesses until the next call throw LinkHung.
    void beginCommand(std::uint64_t accessLimit) {
        struck_.clear();
        accesses_ = 0;
        accessLimit_ = accessLimit;
    }

    std::uint64_t bytesOut() const { return bytesOut_; }
    const std::vector<Fault>& struck() const { return struck_; }
    // True while a stop or a delay that struck earlier still holds.
    bool disturbed() const;

  private:
    bool stopped() const;
    bool busy() const;
    void count();

    PortIo& card_;
    const ManualClock& clock_;
    std::uint16_t base_;
    std::vector<Fault> pending_;
    std::vector<Fault> struck_;
    std::uint64_t bytesOut_ = 0;
    std::uint64_t accesses_ = 0;
    std::uint64_t accessLimit_ = UINT64_MAX;
    std::uint32_t stopStart_ = 0;
    std::uint32_t stopMs_ = 0;
    std::uint32_t busyStart_ = 0;
    std::uint32_t busyMs_ = 0;
    std::uint8_t inFlip_ = 0;
};

}  // namespace tavik::test
