#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "link/link.h"
#include "writers/access_list.h"

namespace tavik {

enum class AccessKind { Writes, Reads };

// A watched cell is 1, 2 or 4 bytes.
constexpr bool IsCellSize(int bytes) {
    return bytes == 1 || bytes == 2 || bytes == 4;
}

// Who writes (or reads) a cell, gathered while the game plays: the
// breakpoint stays on the cell, and every hit is recorded, re-armed and the
// game let go at once, on any target the link reaches (the cartridge's one
// breakpoint, re-armed after each hit; a stub's watchpoint, or its stepped
// watch). The window's timer and the tool drive it by Poll; nothing blocks
// longer than the hits a tick takes.
class AccessWatch {
  public:
    // Hits one Poll takes at the most, so a window's timer tick stays short.
    static constexpr int kMaxHitsPerPoll = 256;

    // `address` is aligned down to `size` (IsCellSize).
    AccessWatch(CLink& link, PsxAddress address, int size, AccessKind kind);
    AccessWatch(const AccessWatch&) = delete;
    AccessWatch& operator=(const AccessWatch&) = delete;

    // Reads the cell, arms and lets the game run. False, nothing armed and
    // the game left where it is, when the console does not answer or refuses
    // the breakpoint (a stub without read watchpoints); the link's error says why.
    bool Start();
    // One tick: takes the hits that wait, each recorded when its address
    // comes through, and lets the game go again after each. The hits recorded.
    int Poll();
    // Takes a hit that still waits, disarms and lets the game run on. The list stays.
    void Stop();

    bool watching() const { return watching_; }
    PsxAddress cell() const { return cell_; }
    int size() const { return size_; }
    AccessKind kind() const { return kind_; }
    const AccessList& list() const { return list_; }

  private:
    // The breakpoint on the cell, with the link's own flags and mask kept.
    bool Arm();
    // Acknowledges the waiting hit; true when it made it into the list.
    bool TakeHit();
    std::optional<std::uint32_t> ReadCell();
    // The instruction that made the access the hit at `reported` stopped on
    // (the delay slot's, when the hit reports the branch), named in `text`;
    // kNoAddress when it is no load (or store) of the kind watched.
    PsxAddress AccessAt(PsxAddress reported, std::string& text);
    // `count` (at most 4) bytes little-endian; null when the read fails.
    std::optional<std::uint32_t> ReadLittle(PsxAddress address, std::uint32_t count);

    CLink& link_;
    PsxAddress cell_;
    int size_;
    AccessKind kind_;
    bool watching_ = false;
    std::uint32_t value_ = 0;  // the cell as last seen
    AccessList list_;
    // Reported hit address -> the accessing instruction's (or kNoAddress),
    // worked out once.
    std::unordered_map<PsxAddress, PsxAddress> accessAt_;
};

}  // namespace tavik
