#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debug/break_wait.h"
#include "link/link.h"
#include "writers/access_watch.h"

namespace tavik {

inline constexpr const char* kStopCaption = "Stop";
inline constexpr const char* kMakeNopCode = "make a nop code";

// The list's columns, left to right.
inline constexpr std::array<const char*, 5> kAccessColumns = {"Address", "Count", "Before", "After",
                                                              "Instruction"};

// A line's column texts: the instruction's address, how many accesses it
// made, the cell before and after the last one (as many digits as the cell
// has) and the instruction.
std::array<std::string, kAccessColumns.size()> AccessLineTexts(const AccessLine& line, int size);

// What the "who writes here" window shows and decides; the window paints it
// and drives Tick from its timer. One watch at a time: watching another cell
// stops the one before and starts a new list.
class AccessPanel {
  public:
    // The wait between ticks: as often as the breakpoint waits poll.
    static constexpr int kTickMs = static_cast<int>(kBreakPollMs);

    explicit AccessPanel(CLink& link) : link_(link) {}
    // No breakpoint outlives the window: a cartridge would stop the game at it.
    ~AccessPanel() { Stop(); }
    AccessPanel(const AccessPanel&) = delete;
    AccessPanel& operator=(const AccessPanel&) = delete;

    // Starts watching the cell. False when the console does not let it
    // start: message() says why, the game runs on.
    bool Watch(PsxAddress address, int size, AccessKind kind);
    // One tick of the timer: the hits recorded.
    int Tick();
    // Ends the watch; the list stays.
    void Stop();

    bool watching() const { return watch_ != nullptr && watch_->watching(); }
    bool stopEnabled() const { return watching(); }
    // "make a nop code" needs a line of the list chosen.
    bool nopEnabled(int row) const { return LineAddress(row).has_value(); }
    // "Who Writes Here 8001F0A0"; the bare caption before any watch.
    std::string title() const;
    // The line under the list: the hits so far, or why the watch did not start.
    const std::string& message() const { return message_; }
    const std::vector<AccessLine>& lines() const;
    std::array<std::string, kAccessColumns.size()> LineTexts(int row) const;
    // The instruction of a line; nothing for a row the list does not have.
    std::optional<PsxAddress> LineAddress(int row) const;

  private:
    void SayHits();
    std::string WhyNot(std::int64_t status) const;

    CLink& link_;
    std::unique_ptr<AccessWatch> watch_;
    AccessKind kind_ = AccessKind::Writes;
    std::string message_;
};

}  // namespace tavik
