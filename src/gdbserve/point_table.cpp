/*
 * Keeps the debugger's points in a vector in insertion order. Insert accepts duplicates and Remove
 * erases the first match, so a point set twice needs two removals. ForCpu turns the table into the
 * sim::DebuggerPoints the CPU checks. StopReason maps a BreakHit back to the reason text of a stop
 * reply.
 */
#include "gdbserve/point_table.h"

#include <algorithm>

#include "gdbwire/hex_text.h"
#include "sim/memory_map.h"

namespace tavik::gdbserve {

namespace {

bool IsWatch(PointType type) {
    return type == PointType::Write || type == PointType::Read || type == PointType::Access;
}

bool SamePoint(const Point& a, const Point& b) {
    // A breakpoint's length is ignored, so a z0 whose kind differs from its Z0 still removes it;
    // watches must match in length too.
    return a.type == b.type && a.address == b.address && (!IsWatch(a.type) || a.length == b.length);
}

// Whether `address` lies in the watch, through any mirror (as the CPU compares).
bool Covers(const Point& point, std::uint32_t address) {
    // The sum is taken in 64 bits, so a watch near the top of the physical space does not wrap
    // past zero.
    const std::uint64_t begin = sim::MemoryMap::Physical(point.address);
    const std::uint64_t at = sim::MemoryMap::Physical(address);
    return at >= begin && at < begin + point.length;
}

}  // namespace

bool PointTable::Insert(const Point& point) {
    // Duplicates count toward the limit like any other point.
    if (points_.size() >= kMaxPoints) return false;
    if (IsWatch(point.type) && point.length == 0) return false;
    points_.push_back(point);
    return true;
}

bool PointTable::Remove(const Point& point) {
    const auto found = std::find_if(points_.begin(), points_.end(),
                                    [&](const Point& p) { return SamePoint(p, point); });
    if (found == points_.end()) return false;
    points_.erase(found);
    return true;
}

sim::DebuggerPoints PointTable::ForCpu() const {
    sim::DebuggerPoints cpu;
    for (const Point& point : points_) {
        switch (point.type) {
            case PointType::Software:
            case PointType::Hardware:
                // Z0 and Z1 both become plain execute addresses; StopReason tells them apart again
                // from the table.
                cpu.execute.push_back(point.address);
                break;
            case PointType::Write:
                // A write watch sets only the second flag, a read watch only the first, and an
                // access watch both.
                cpu.watches.push_back({point.address, point.length, false, true});
                break;
            case PointType::Read:
                cpu.watches.push_back({point.address, point.length, true, false});
                break;
            case PointType::Access:
                cpu.watches.push_back({point.address, point.length, true, true});
                break;
        }
    }
    return cpu;
}

std::string PointTable::StopReason(const sim::BreakHit& hit) const {
    if (hit.reason == sim::BreakReason::Execute) {
        // A software point wins over a hardware one at the same address.
        const bool software = std::any_of(points_.begin(), points_.end(), [&](const Point& p) {
            return p.type == PointType::Software && p.address == hit.breakAddress;
        });
        return software ? "swbreak:;" : "hwbreak:;";
    }
    const bool write = hit.reason == sim::BreakReason::DataWrite;
    const PointType exact = write ? PointType::Write : PointType::Read;
    // Only a Z2 (for a write) or a Z3 (for a read) covering the data address counts. For example,
    // with only a Z4 at 80011050, length 4, a write to 80011052 yields "awatch:80011052;".
    const bool byExact = std::any_of(points_.begin(), points_.end(), [&](const Point& p) {
        return p.type == exact && Covers(p, hit.dataAddress);
    });
    const char* name = !byExact ? "awatch:" : write ? "watch:" : "rwatch:";
    return name + HexNumber(hit.dataAddress) + ";";
}

}  // namespace tavik::gdbserve
