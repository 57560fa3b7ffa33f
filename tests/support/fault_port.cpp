/*
 * Passes every port access through to a card, except at scheduled writes to the data port. There a
 * fault drops the byte, flips bits in the next data read, or opens a busy or stop window that is
 * timed on the manual clock. Each in and out counts against the current command's access limit
 * before doing anything else, so a link that polls without end throws LinkHung rather than
 * hanging.
 */
#include "support/fault_port.h"

namespace tavik::test {

namespace {
constexpr std::uint8_t kUnplugged = 0xFF;  // a port nobody drives reads all ones, busy included
constexpr std::uint8_t kBusy = 0x01;
}  // namespace

bool FaultPort::stopped() const {
    // A zero length means no stop has struck. Otherwise the port stays stopped while elapsedMs
    // since the strike is under stopMs_.
    return stopMs_ != 0 && elapsedMs(stopStart_, clock_.peek()) < stopMs_;
}

bool FaultPort::busy() const {
    return busyMs_ != 0 && elapsedMs(busyStart_, clock_.peek()) < busyMs_;
}

bool FaultPort::disturbed() const {
    return stopped() || busy();
}

void FaultPort::count() {
    // The counter is incremented before the comparison, so the limit itself is allowed: with a
    // limit of 3, the fourth access throws.
    if (++accesses_ > accessLimit_) throw LinkHung();
}

std::uint8_t FaultPort::in(std::uint16_t port) {
    count();
    // Only the data port and the status port at base_+2 see faults. Every other port goes straight
    // to the card.
    if (port != base_ && port != base_ + 2) return card_.in(port);
    if (stopped()) return kUnplugged;
    // A busy card is not asked: the console behind it catches up once it answers again.
    if (port == base_ + 2) return busy() ? kBusy : card_.in(port);
    // A Corrupt flip applies to exactly one data read and is then cleared.
    std::uint8_t value = card_.in(port);
    value ^= inFlip_;
    inFlip_ = 0;
    return value;
}

void FaultPort::out(std::uint16_t port, std::uint8_t value) {
    count();
    if (port != base_) {
        card_.out(port, value);
        return;
    }
    // The index of this write counts from 0 over the port's whole life. beginCommand does not
    // reset it, so fault points are absolute.
    const std::uint64_t index = bytesOut_++;
    // A stop that still holds loses the byte even when no fault strikes at this index.
    bool reaches = !stopped();
    const std::uint32_t now = clock_.peek();
    auto it = pending_.begin();
    // Every pending fault with this index strikes, so faults combine. For example, a Delay and a
    // Corrupt on the same byte both take effect, and a Stop here restarts any earlier stop window.
    while (it != pending_.end()) {
        if (it->at != index) {
            ++it;
            continue;
        }
        switch (it->kind) {
            case FaultKind::Drop:
                reaches = false;
                break;
            case FaultKind::Corrupt:
                inFlip_ = it->flip;
                break;
            case FaultKind::Delay:
                busyStart_ = now;
                busyMs_ = it->ms;
                break;
            case FaultKind::Stop:
                stopStart_ = now;
                stopMs_ = it->ms;
                reaches = false;
                break;
        }
        // A fault that strikes leaves the schedule and goes to the per-command struck list.
        struck_.push_back(*it);
        it = pending_.erase(it);
    }
    // Delay and Corrupt still deliver the byte to the card. Only Drop, Stop or an ongoing stop
    // withhold it.
    if (reaches) card_.out(port, value);
}

}  // namespace tavik::test
