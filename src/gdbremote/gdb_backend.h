#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdbremote/address_mapping.h"
#include "gdbremote/gdb_breakpoints.h"
#include "gdbremote/gdb_target_state.h"
#include "gdbremote/stop_reply.h"
#include "gdbwire/byte_stream.h"
#include "gdbwire/packet_channel.h"
#include "link/command_backend.h"
#include "platform/clock.h"

namespace tavik {

// The cartridge's command set over the GDB remote serial protocol: memory
// with m/M, registers with g/G/P, the breakpoint as Z0/Z2/Z3/Z4, Resume as
// c, Halt as Ctrl-C, and a stop reply as the break signal.
//
// A stub without write watchpoints (qemu-user's) gets a stepped one: the
// target goes on one instruction at a time while we compare the watched
// bytes, and the instruction that changed them is the hit, as a debugger's
// software watchpoint does. Slow, but it stops where it should.
//
// The code table the Result/Code editor writes is kept here rather than in
// the target's memory (a stub has no cartridge to read it, and on an emulated
// console that address is the kernel's): its codes are written whenever the
// target is let go, and again, at most every kCodeRefreshMs, whenever it is
// looked at while it runs (not on a stub that ignored a Ctrl-C).
class GdbBackend final : public CommandBackend {
  public:
    static constexpr int kReplyLimitMs = 3000;
    static constexpr std::uint32_t kCodeRefreshMs = 50;
    static constexpr int kStepBurstMs = 5;

    // Takes a connection and negotiates (qSupported, then "?"). Null with a
    // one-line `error` when the peer does not talk the protocol. `clock`
    // (the process's steady clock when null) paces the code refresh and the
    // stepped watch; it must outlive the backend.
    static std::unique_ptr<GdbBackend> Open(std::unique_ptr<ByteStream> stream,
                                            AddressMapping mapping, std::string& error,
                                            int replyLimitMs = kReplyLimitMs,
                                            Clock* clock = nullptr);
    ~GdbBackend() override;

    bool ReadMemory(PsxAddress address, std::uint32_t count, std::uint8_t* buffer) override;
    bool WriteMemory(PsxAddress address, std::uint32_t count, const std::uint8_t* data) override;
    bool Halt() override;
    bool Resume() override;
    std::int64_t QueryStatus() override;
    bool GetRegisters(std::array<std::uint32_t, kTransferredRegisters>& block) override;
    bool SetRegister(int blockIndex, std::uint32_t value) override;
    bool SetBreakpoint(PsxAddress address, std::uint32_t control, std::uint32_t dataMask,
                       std::uint32_t execMask) override;
    bool BreakSignalled() override;
    bool AcknowledgeBreak(std::uint32_t& breakPc) override;
    std::string LastError() const override { return error_; }

    std::uint32_t packetSize() const { return packetSize_; }
    bool steppedWatch() const { return watch_.has_value(); }
    bool connected() const { return !channel_.closed(); }

  private:
    GdbBackend(std::unique_ptr<ByteStream> stream, AddressMapping mapping, int replyLimitMs,
               Clock* clock);
    bool Negotiate();

    // A request unanswered in time may still be answered later, and that
    // answer taken for the next one's: the connection is given up instead.
    void GiveUpIfSilent();
    // The reply limit from now on. Waits on the line keep the line's own
    // time, not clock_: a stream's read blocks for real milliseconds.
    std::chrono::steady_clock::time_point ReplyDeadline() const;
    // Sends a request and returns its reply, within the reply limit; null
    // (error_ set) on failure.
    std::optional<std::string> Exchange(const std::string& request);
    // "does not offer WHAT" for an empty reply, "refused WHAT (Exx)" for an error.
    static std::string Refusal(const std::string& reply, const std::string& what);
    // As Exchange, and refuses an empty reply ("not supported") and "Exx".
    std::optional<std::string> Command(const std::string& request, const std::string& what);
    bool EnsureHalted();
    // The next stop reply before `deadline`, taken into state_ as `cause` says.
    std::optional<StopReply> NextStop(std::chrono::steady_clock::time_point deadline,
                                      TargetState::Cause cause);
    // One "s" and its stop; null (error_ set) when it does not come.
    std::optional<StopReply> StepOnce();
    // After a watchpoint's stop: the access done, the target stopped after it.
    bool StepPastAccess();
    // Waits up to the reply limit for a stop reply and takes it in.
    bool AwaitStop(TargetState::Cause cause);
    bool Fail(std::string why);

    bool ReadChunk(std::uint64_t stubAddress, std::uint32_t count, std::uint8_t* buffer,
                   std::uint32_t& got);
    // Stub addresses, in packets of the negotiated size.
    bool ReadStub(std::uint64_t stubAddress, std::uint32_t count, std::uint8_t* buffer);
    bool WriteStub(std::uint64_t stubAddress, std::uint32_t count, const std::uint8_t* data);
    std::optional<std::vector<std::uint32_t>> ReadAllRegisters();
    bool InsertPoint(const RemotePoint& point);
    bool RemovePoint(const RemotePoint& point);
    bool RemovePoints();
    // A target stopped on its execute breakpoint would stop there again at
    // once: it takes one step without it first, as a debugger does. Come to
    // the point's address any other way, it is hit there without running.
    bool StepOffBreakpoint();

    // The stepped write watch (see the class comment).
    struct SteppedWatch {
        std::uint64_t stubAddress;
        std::uint32_t length;
        std::vector<std::uint8_t> last;
    };
    bool StartSteppedWatch(const RemotePoint& point);
    // Steps for a few milliseconds; true when a hit, an end or a failure came.
    bool StepBurst();
    std::optional<std::uint32_t> ReadPc();

    // The code table kept aside (see the class comment).
    bool CapturesCodeTable(PsxAddress address, std::uint32_t count) const;
    bool ApplyCodes();

    std::unique_ptr<ByteStream> stream_;
    PacketChannel channel_;
    AddressMapping mapping_;
    std::uint32_t packetSize_ = 400;
    int replyLimitMs_ = kReplyLimitMs;
    SteadyClock steadyClock_;
    Clock& clock_;
    TargetState state_;
    std::optional<SteppedWatch> watch_;
    bool uninterruptible_ = false;  // the stub left a Ctrl-C unanswered once: no code refreshes
    std::vector<RemotePoint> points_;
    std::vector<std::uint8_t> codeTable_;
    std::uint32_t lastCodes_ = 0;  // clock_'s time of the last ApplyCodes
    std::string error_;
};

// An "Exx" reply.
bool IsError(const std::string& reply);

// Connects to "host:port" and opens the backend; null with `error` set.
std::unique_ptr<GdbBackend> ConnectGdb(const std::string& hostPort, std::uint32_t ramBase,
                                       std::string& error);

}  // namespace tavik
