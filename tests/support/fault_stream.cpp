/*
 * Wraps a real byte stream and injects faults keyed to how many bytes have been read so far. A
 * reset closes the inner stream for good and fails both directions. Short reads cap later reads at
 * one byte. Garbage and corruption change what arrives, and a drop swallows a byte. Writes pass
 * straight through until a reset.
 */
#include "support/fault_stream.h"

#include <algorithm>

namespace tavik::test {

std::uint8_t FaultStream::Noise() {
    // One linear congruential step per byte, with bits 16 to 23 of the state as the noise byte. A
    // given seed therefore yields the same garbage on every run.
    noise_ = noise_ * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(noise_ >> 16);
}

bool FaultStream::Write(std::string_view bytes) {
    // After a reset line_ is null; the reset_ check comes first, so it is never used.
    return !reset_ && line_->Write(bytes);
}

int FaultStream::Read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) {
    if (reset_) return -1;
    // A fault due at the next byte strikes before it is read.
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A fault strikes once its point has been reached or passed, so one scheduled behind the
        // current count strikes on the next read.
        if (it->at > bytesRead_) {
            ++it;
            continue;
        }
        const StreamFaultAt fault = *it;
        it = pending_.erase(it);
        switch (fault.kind) {
            case StreamFault::Reset:
                reset_ = true;
                line_.reset();  // the server sees its end close
                return -1;
            case StreamFault::ShortRead:
                // Short-read counts add up, and the loop goes on to other due faults. They are
                // spent below, one per Read call.
                shortReads_ += fault.count;
                break;
            case StreamFault::Garbage: {
                // Noise never overruns the caller's buffer, and the part of count that does not
                // fit is lost. For example, count 5 with capacity 2 returns 2 noise bytes, and the
                // fault is gone.
                const std::size_t n = std::min<std::size_t>(fault.count, capacity);
                for (std::size_t i = 0; i < n; ++i) buffer[i] = Noise();
                // Noise counts as bytes read, which brings later fault points closer.
                bytesRead_ += n;
                return static_cast<int>(n);
            }
            case StreamFault::Corrupt:
            case StreamFault::Drop: {
                std::uint8_t byte = 0;
                // This takes one real byte. A timeout or error is returned as it is, and the fault
                // has already been erased, so it is spent either way.
                const int got = line_->Read(&byte, 1, timeoutMs);
                if (got <= 0) return got;
                ++bytesRead_;
                // Reports 0 bytes even though a byte was taken from the line and counted.
                if (fault.kind == StreamFault::Drop) return 0;
                buffer[0] = static_cast<std::uint8_t>(byte ^ fault.flip);
                return 1;
            }
        }
    }
    if (shortReads_ > 0) {
        --shortReads_;
        // Capacity 1 limits the inner read to a single byte.
        capacity = 1;
    }
    const int got = line_->Read(buffer, capacity, timeoutMs);
    if (got > 0) bytesRead_ += static_cast<std::uint64_t>(got);
    return got;
}

}  // namespace tavik::test
