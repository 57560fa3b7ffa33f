#pragma once

#include <cstdint>

namespace tavik {

// Millisecond tick counter, 32-bit and wrapping: an elapsed time is the
// unsigned difference of two readings.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint32_t nowMs() = 0;
};

inline std::uint32_t elapsedMs(std::uint32_t since, std::uint32_t now) {
    return now - since;
}

// The process's monotonic clock.
class SteadyClock final : public Clock {
  public:
    std::uint32_t nowMs() override;
};

// A clock that moves only when told to, so every time-out in a test is instant
// and deterministic. `stepPerRead` lets a polling loop advance time by itself.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(std::uint32_t start = 0, std::uint32_t stepPerRead = 0)
        : now_(start), step_(stepPerRead) {}
    std::uint32_t nowMs() override {
        const std::uint32_t t = now_;
        now_ += step_;
        return t;
    }
    void advance(std::uint32_t ms) { now_ += ms; }
    void setStepPerRead(std::uint32_t ms) { step_ = ms; }
    std::uint32_t peek() const { return now_; }

  private:
    std::uint32_t now_;
    std::uint32_t step_;
};

}  // namespace tavik
