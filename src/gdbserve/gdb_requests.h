#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gdbserve/point_table.h"
#include "sim/cpu_breakpoint.h"

namespace tavik::sim {
class SimulatedConsole;
}

namespace tavik::gdbserve {

// What the session does with a request once it is answered.
struct Reply {
    enum class Then : std::uint8_t {
        Nothing,
        Halt,    // hold the game before answering ("?")
        Resume,  // no answer now: the stop reply comes when the game stops
        Step,    // no answer now: the stop reply comes after one instruction
        NoAck,   // answer, then neither end acknowledges packets any more
        Detach,  // answer, then end the session
        Kill,    // end the session, answering only when `answer` is set
    };
    std::optional<std::string> answer;  // the reply packet's payload; "" means "not supported"
    Then then = Then::Nothing;
};

// The debugger's requests against the simulated console, one packet payload
// at a time: no connection, no running of the game (GdbSession does both).
// Any payload gets an answer; a malformed request is refused with "E01", an
// unknown one with the empty reply.
class GdbRequests {
  public:
    static constexpr std::uint32_t kPacketSize = 0x4000;  // the longest request taken
    static constexpr int kSignalInterrupt = 2;
    static constexpr int kSignalTrap = 5;

    explicit GdbRequests(sim::SimulatedConsole& console);

    Reply Answer(std::string_view request);

    // The stop reply for the game as it is held now ("T05swbreak:;thread:1;
    // 1d:SP;25:PC;"), naming `hit` when it was one of the debugger's points.
    // Kept for "?".
    std::string Stopped(int signal, const std::optional<sim::BreakHit>& hit);

    // Every point the debugger set is dropped (the session ends).
    void RemoveAllPoints();

  private:
    std::string StopReply() const;
    std::string ReadMemory(std::string_view fields);
    std::string WriteMemory(std::string_view fields, bool binary);
    std::string ReadOneRegister(std::string_view fields);
    std::string WriteOneRegister(std::string_view fields);
    std::string ChangePoint(std::string_view request);
    std::string Query(std::string_view request);
    // "c", "s", "cADDR", "C05;ADDR": false when the address is malformed.
    bool ResumeAt(std::string_view request);

    sim::SimulatedConsole& console_;
    PointTable points_;
    int lastSignal_ = kSignalTrap;
    std::string lastReason_;
};

}  // namespace tavik::gdbserve
