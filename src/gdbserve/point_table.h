#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/cpu_breakpoint.h"

namespace tavik::gdbserve {

// The debugger's breakpoints and watchpoints by their Z packet type.
enum class PointType : std::uint8_t {
    Software = 0,  // Z0: the interpreter checks execute addresses, no code is patched
    Hardware = 1,  // Z1: the same check
    Write = 2,     // Z2
    Read = 3,      // Z3
    Access = 4,    // Z4
};

struct Point {
    PointType type;
    std::uint32_t address;
    std::uint32_t length;  // the watched bytes; the instruction size for Z0/Z1
};

// What the debugger has set, as the CPU checks it and as a stop reply names it.
class PointTable {
  public:
    // Bounds the CPU's scan before each instruction.
    static constexpr std::size_t kMaxPoints = 256;

    // False when the table is full or a watch covers no byte.
    bool Insert(const Point& point);
    // Removes one point equal to `point`; false when there is none.
    bool Remove(const Point& point);
    void Clear() { points_.clear(); }
    bool Empty() const { return points_.empty(); }

    sim::DebuggerPoints ForCpu() const;

    // The stop reason of a debugger hit, as a stop reply carries it:
    // "swbreak:;", "hwbreak:;", "watch:80011050;", "rwatch:...;", "awatch:...;".
    std::string StopReason(const sim::BreakHit& hit) const;

  private:
    std::vector<Point> points_;
};

}  // namespace tavik::gdbserve
