/*
 * Drives a target through a GDB remote-protocol stub over a byte stream, offering memory,
 * registers, breakpoints, resume and break polling. Exchange sends one packet and waits for its
 * reply under a single deadline, skipping interrupts and stop replies nobody asked for. Command
 * adds refusal handling on top of it. TargetState tracks whether the target runs, steps, has ended
 * or holds a hit, and memory and register calls first call EnsureHalted. Writes into the code
 * table are kept locally, and ApplyCodes writes their half words into RAM on each resume and again
 * on a timer while running.
 */
#include "gdbremote/gdb_backend.h"

#include <algorithm>

#include "gdbremote/mips_gdb_registers.h"
#include "gdbremote/stop_reply.h"
#include "gdbwire/hex_text.h"
#include "gdbwire/tcp_stream.h"
#include "numbers/hex_digits.h"
#include "protocol/cartridge_protocol.h"
#include "protocol/little_endian.h"

namespace tavik {

namespace {

constexpr std::uint32_t kMinPacketSize = 64;
// PacketSize values a stub advertises are clamped into this range.
constexpr std::uint32_t kMaxPacketSize = 0x20000;
// Room for the command letter, address, length and framing in a packet.
constexpr std::uint32_t kPacketOverhead = 32;
constexpr std::uint32_t kCodeTableEntries = 40;
// Forty eight-byte entries plus four more bytes, so 324 bytes are captured.
constexpr std::uint32_t kCodeTableBytes = kCodeTableEntries * 8 + 4;

// "m1f00,40": a letter, an address and a length.
std::string AddressRequest(char letter, std::uint32_t address, std::uint32_t length) {
    std::string request(1, letter);
    request.append(HexNumber(address)).append(",").append(HexNumber(length));
    return request;
}

std::string ReadingAt(std::uint32_t address) {
    return std::string("to read memory at ").append(Hex8Digits(address));
}

std::string WritingAt(std::uint32_t address) {
    return std::string("to write memory at ").append(Hex8Digits(address));
}

}  // namespace

// Only "E" followed by a hex number in exactly two characters, such as "E01", is an error. A
// longer reply starting with E is data.
bool IsError(const std::string& reply) {
    return reply.size() == 3 && reply[0] == 'E' && ParseHexNumber(reply.substr(1)).has_value();
}

namespace {

// A reverse lookup in kMipsToBlockIndex: the gdb register number whose entry is this block index,
// or -1 if none is.
int GdbNumberOfBlockIndex(int blockIndex) {
    for (int mips = 0; mips < kGdbGprCount; ++mips)
        if (kMipsToBlockIndex[static_cast<std::size_t>(mips)] == blockIndex) return mips;
    return -1;
}

}  // namespace

// channel_ is bound to the stream this object owns. Without a clock argument, the member steady
// clock is used.
GdbBackend::GdbBackend(std::unique_ptr<ByteStream> stream, AddressMapping mapping, int replyLimitMs,
                       Clock* clock)
    : stream_(std::move(stream)),
      channel_(*stream_),
      mapping_(mapping),
      replyLimitMs_(replyLimitMs),
      clock_(clock != nullptr ? *clock : steadyClock_) {}

GdbBackend::~GdbBackend() {
    // Leave the target as a debugger would on detach: no points of ours left.
    // A running target without points is simply let go: a stub that cannot be
    // interrupted would keep us waiting for nothing.
    if (channel_.closed() || (state_.running() && points_.empty())) return;
    // Points are removed only once the target is halted; if halting fails, they stay in.
    if (EnsureHalted()) RemovePoints();
    // Detach is not sent once the program has ended or while an unacknowledged hit holds the
    // target.
    if (!state_.exited() && !state_.hitPending()) Exchange("D");
}

// Constructs the backend, then negotiates with the stub. On failure the error text is copied out
// and the half-opened backend is destroyed with the returned pointer.
std::unique_ptr<GdbBackend> GdbBackend::Open(std::unique_ptr<ByteStream> stream,
                                             AddressMapping mapping, std::string& error,
                                             int replyLimitMs, Clock* clock) {
    std::unique_ptr<GdbBackend> backend(
        new GdbBackend(std::move(stream), mapping, replyLimitMs, clock));
    if (!backend->Negotiate()) {
        error = backend->error_;
        return nullptr;
    }
    return backend;
}

bool GdbBackend::Negotiate() {
    const auto features = Exchange("qSupported:swbreak+;hwbreak+");
    if (!features) return Fail("the debugger stub did not answer: " + channel_.error());
    // "PacketSize=hex;..." bounds our requests; without it a small default holds.
    const auto at = features->find("PacketSize=");
    if (at != std::string::npos) {
        const auto end = features->find(';', at);
        // 11 is the length of "PacketSize=". When no ';' follows, end is npos and substr takes the
        // rest of the reply.
        const auto size = ParseHexNumber(features->substr(at + 11, end - at - 11));
        // For example, PacketSize=3fff gives 16383, "10" is raised to 64, and "100000" is cut to
        // 0x20000.
        if (size) packetSize_ = std::clamp(*size, kMinPacketSize, kMaxPacketSize);
    }
    const auto status = Exchange("?");
    if (!status) return Fail("the debugger stub did not answer \"?\": " + channel_.error());
    const auto stop = ParseStopReply(*status);
    if (!stop) return Fail("the debugger stub answered \"?\" with \"" + *status + "\"");
    // The answer to "?" sets the target state the backend starts from.
    state_.Found(*stop);
    return true;
}

bool GdbBackend::Fail(std::string why) {
    error_ = std::move(why);
    return false;
}

std::chrono::steady_clock::time_point GdbBackend::ReplyDeadline() const {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(replyLimitMs_);
}

std::optional<std::string> GdbBackend::Exchange(const std::string& request) {
    // One limit for the whole exchange: what answers nothing (a Ctrl-C byte,
    // a stop reply nobody asked for) does not start the wait again.
    const auto deadline = ReplyDeadline();
    // Only one reply may answer this request: an old one still queued would
    // be taken for it.
    channel_.DiscardPending();
    // A stop reply answers "?" alone. qemu-system's stub sends one unasked as
    // a connection opens, and it may come just after the queue was emptied.
    const bool stopAnswers = request == "?";
    // Send and each Receive get only the time left until the one deadline.
    if (channel_.Send(request, MsLeft(deadline))) {
        while (auto incoming = channel_.Receive(MsLeft(deadline))) {
            if (incoming->interrupt) continue;
            if (!stopAnswers && ParseStopReply(incoming->payload)) continue;
            return std::move(incoming->payload);
        }
    }
    // A failed send or a timeout drops the connection, so a reply arriving late cannot answer some
    // later request.
    GiveUpIfSilent();
    error_ = "the debugger stub: " + channel_.error();
    return std::nullopt;
}

void GdbBackend::GiveUpIfSilent() {
    if (!channel_.closed())
        channel_.Abandon(
            "it stopped answering, so the connection was dropped (choose the "
            "target again to reconnect)");
}

// An empty reply is the remote protocol's answer to a packet the stub does not support, hence
// "does not offer".
std::string GdbBackend::Refusal(const std::string& reply, const std::string& what) {
    if (reply.empty()) return std::string("the debugger stub does not offer ").append(what);
    return std::string("the debugger stub refused ")
        .append(what)
        .append(" (")
        .append(reply)
        .append(")");
}

// Succeeds only on a reply that is neither empty nor an error. Otherwise error_ names what was
// refused.
std::optional<std::string> GdbBackend::Command(const std::string& request,
                                               const std::string& what) {
    auto reply = Exchange(request);
    if (!reply) return std::nullopt;
    if (reply->empty() || IsError(*reply)) {
        error_ = Refusal(*reply, what);
        return std::nullopt;
    }
    return reply;
}

// Waits until the deadline for a stop reply, passing over interrupts and other packets, and
// records the stop in state_ with the given cause.
std::optional<StopReply> GdbBackend::NextStop(std::chrono::steady_clock::time_point deadline,
                                              TargetState::Cause cause) {
    for (;;) {
        auto incoming = channel_.Receive(MsLeft(deadline));
        if (!incoming) {
            Fail("the debugger stub did not stop: " + channel_.error());
            return std::nullopt;
        }
        if (incoming->interrupt) continue;
        const auto stop = ParseStopReply(incoming->payload);
        if (!stop) continue;  // console output and the like while it runs
        state_.Stopped(*stop, cause);
        return stop;
    }
}

bool GdbBackend::AwaitStop(TargetState::Cause cause) {
    return NextStop(ReplyDeadline(), cause).has_value();
}

// state_ is told Leaving before "s" goes out and LetGo only after the send succeeded.
std::optional<StopReply> GdbBackend::StepOnce() {
    const auto deadline = ReplyDeadline();
    state_.Leaving();
    if (!channel_.Send("s", MsLeft(deadline))) {
        Fail("the debugger stub: " + channel_.error());
        return std::nullopt;
    }
    state_.LetGo();
    auto stop = NextStop(deadline, TargetState::Cause::Step);
    if (!stop) GiveUpIfSilent();  // a late stop would be taken for the next reply
    return stop;
}

bool GdbBackend::InsertPoint(const RemotePoint& point) {
    return Command(point.InsertPacket(), point.Describe()).has_value();
}

bool GdbBackend::RemovePoint(const RemotePoint& point) {
    return Command(point.RemovePacket(), std::string("to remove ").append(point.Describe()))
        .has_value();
}

bool GdbBackend::StepPastAccess() {
    // Watchpoints out for the step, or it would stop on the same access again.
    std::vector<RemotePoint> watches;
    for (const RemotePoint& point : points_)
        if (point.kind != PointKind::Execute) watches.push_back(point);
    for (const RemotePoint& point : watches)
        if (!RemovePoint(point)) return false;
    if (!StepOnce()) return false;
    for (const RemotePoint& point : watches)
        if (!InsertPoint(point)) return false;
    return true;
}

bool GdbBackend::EnsureHalted() {
    state_.PauseStepping();  // between two steps it stands still already
    if (!state_.running())
        return !channel_.closed() || Fail("the debugger stub: the connection was closed");
    if (!channel_.SendInterrupt()) return Fail("the debugger stub: " + channel_.error());
    // If no stop arrives within the reply limit, the stub is marked uninterruptible.
    // BreakSignalled then no longer halts it to refresh codes.
    if (AwaitStop(TargetState::Cause::Interrupt)) return true;
    uninterruptible_ = true;
    if (!channel_.closed())
        error_ =
            "the debugger stub did not stop on Ctrl-C (a stub for user programs, such as "
            "qemu-user's, stops only at a breakpoint)";
    return false;
}

bool GdbBackend::Halt() {
    return EnsureHalted();
}

bool GdbBackend::Resume() {
    if (!EnsureHalted()) return false;
    // A hit not yet acknowledged holds the target, as the cartridge holds the game.
    if (state_.exited() || state_.hitPending()) return true;
    // Codes are rewritten before every run, and this restarts the refresh timer in lastCodes_.
    if (!ApplyCodes()) return false;
    // A write watch the stub would not insert is followed by stepping instead of continuing.
    if (watch_) {
        state_.StartStepping();
        return true;
    }
    // Continuing from an execute point's own address would stop there at once, so the instruction
    // is stepped over first. That step can itself end in a hit or the program's end.
    if (!StepOffBreakpoint()) return false;
    if (state_.hitPending() || state_.exited()) return true;
    // "c" is sent without waiting for an answer. The stop arrives later, and BreakSignalled or
    // AcknowledgeBreak picks it up.
    if (!channel_.Send("c", replyLimitMs_)) return Fail("the debugger stub: " + channel_.error());
    state_.LetGo();
    return true;
}

bool GdbBackend::StepOffBreakpoint() {
    const auto exec = std::find_if(points_.begin(), points_.end(), [](const RemotePoint& p) {
        return p.kind == PointKind::Execute;
    });
    if (exec == points_.end()) return true;
    // Only the first execute point in points_ is checked against the PC.
    const auto pc = ReadPc();
    if (!pc) return false;
    if (*pc != exec->address) return true;
    // Come there some other way (past a watch's access, say), the target has
    // yet to run the instruction: the point is hit now, as the cartridge's is.
    if (!state_.standsOnHit()) {
        state_.Hit();
        return true;
    }
    // Out of the point, one instruction on (a fault there is a hit), and the point back in.
    if (!RemovePoint(*exec)) return false;
    if (!StepOnce()) return false;
    return state_.exited() || InsertPoint(*exec);
}

std::int64_t GdbBackend::QueryStatus() {
    if (!EnsureHalted()) return -1;
    return state_.exited() ? kStatusNoGame : kStatusInGame;
}

bool GdbBackend::ReadChunk(std::uint64_t stubAddress, std::uint32_t count, std::uint8_t* buffer,
                           std::uint32_t& got) {
    const auto at = static_cast<std::uint32_t>(stubAddress);
    // One "m" packet. The hex reply may be shorter than asked for but never longer.
    const auto reply = Command(AddressRequest('m', at, count), ReadingAt(at));
    if (!reply) return false;
    const auto bytes = HexToBytes(*reply);
    if (!bytes || bytes->size() > count)
        return Fail("the debugger stub sent a damaged memory reply");
    std::copy(bytes->begin(), bytes->end(), buffer);
    got = static_cast<std::uint32_t>(bytes->size());
    return true;
}

bool GdbBackend::ReadStub(std::uint64_t stubAddress, std::uint32_t count, std::uint8_t* buffer) {
    // Each byte takes two hex characters. With PacketSize 0x1000, a chunk is (4096 - 32) / 2 =
    // 2032 bytes.
    const std::uint32_t chunk = (packetSize_ - kPacketOverhead) / 2;
    for (std::uint32_t done = 0; done < count;) {
        const auto at = static_cast<std::uint32_t>(stubAddress + done);
        std::uint32_t got = 0;
        if (!ReadChunk(at, std::min(chunk, count - done), buffer + done, got)) return false;
        // A stub may give less than asked (the end of what it maps); never nothing.
        if (got == 0) return Fail("the debugger stub read no memory at " + Hex8Digits(at));
        done += got;
    }
    return true;
}

bool GdbBackend::ReadMemory(PsxAddress address, std::uint32_t count, std::uint8_t* buffer) {
    if (!EnsureHalted()) return false;
    for (std::uint32_t done = 0; done < count;) {
        const PsxAddress at = address + done;
        // Pieces end at region ends, so a span leaving main RAM is not sent as one range of stub
        // addresses.
        const std::uint32_t piece = mapping_.ContiguousFrom(at, count - done);
        if (!ReadStub(mapping_.ToStub(at), piece, buffer + done)) return false;
        done += piece;
    }
    // The table kept aside reads back as it was written.
    const std::uint64_t tableEnd = std::uint64_t{kCodeTableAddress} + codeTable_.size();
    // Every byte that overlaps the kept table is replaced after the stub read. For example, an
    // 8-byte read starting two bytes before kCodeTableAddress takes its last six bytes from
    // codeTable_ once at least six are kept.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t at = std::uint64_t{address} + i;
        if (at >= kCodeTableAddress && at < tableEnd)
            buffer[i] = codeTable_[at - kCodeTableAddress];
    }
    return true;
}

bool GdbBackend::WriteStub(std::uint64_t stubAddress, std::uint32_t count,
                           const std::uint8_t* data) {
    const std::uint32_t chunk = (packetSize_ - kPacketOverhead) / 2;
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t piece = std::min(chunk, count - done);
        const auto at = static_cast<std::uint32_t>(stubAddress + done);
        const std::string request =
            AddressRequest('M', at, piece).append(":").append(BytesToHex({data + done, piece}));
        if (!Command(request, WritingAt(at))) return false;
        done += piece;
    }
    return true;
}

bool GdbBackend::CapturesCodeTable(PsxAddress address, std::uint32_t count) const {
    // True only when the whole write lies inside the 324-byte table area. A write that merely
    // overlaps it goes to the stub.
    return address >= kCodeTableAddress &&
           std::uint64_t{address} + count <= std::uint64_t{kCodeTableAddress} + kCodeTableBytes;
}

bool GdbBackend::WriteMemory(PsxAddress address, std::uint32_t count, const std::uint8_t* data) {
    if (!EnsureHalted()) return false;
    if (CapturesCodeTable(address, count)) {
        const std::uint32_t offset = address - kCodeTableAddress;
        // The table grows to cover the write, with zeros filling any gap. Nothing is sent to the
        // stub here; ApplyCodes uses the table on resume.
        if (codeTable_.size() < offset + count) codeTable_.resize(offset + count, 0);
        std::copy(data, data + count, codeTable_.begin() + offset);
        return true;
    }
    std::uint32_t done = 0;
    while (done < count) {
        const PsxAddress at = address + done;
        const std::uint32_t piece = mapping_.ContiguousFrom(at, count - done);
        if (!WriteStub(mapping_.ToStub(at), piece, data + done)) return false;
        done += piece;
    }
    return true;
}

bool GdbBackend::ApplyCodes() {
    // Entries: target address (bit 31 set) and the half word, until address 0.
    for (std::size_t at = 0; at + 8 <= codeTable_.size(); at += 8) {
        const std::uint32_t target = LoadLittle32(&codeTable_[at]);
        // An address word of 0 ends the table; entries past it are ignored.
        if (target == 0) break;
        // Only bytes 4 and 5 of each entry are written; bytes 6 and 7 are skipped.
        const std::uint8_t half[2] = {codeTable_[at + 4], codeTable_[at + 5]};
        // Bit 31 is set and bit 0 cleared, so target 0x00012345 becomes 0x80012344.
        const PsxAddress address = (target | 0x80000000u) & ~1u;
        // An address outside writable memory is skipped without error.
        if (!IsWritableAddress(address)) continue;
        // Written straight to the stub, so WriteMemory's table capture does not intercept it.
        if (!WriteStub(mapping_.ToStub(address), sizeof half, half)) return false;
    }
    lastCodes_ = clock_.nowMs();
    return true;
}

std::optional<std::vector<std::uint32_t>> GdbBackend::ReadAllRegisters() {
    const auto reply = Command("g", "to read the registers");
    if (!reply) return std::nullopt;
    std::vector<std::uint32_t> words;
    // Eight hex digits per 32-bit register; a trailing partial group is ignored.
    for (std::size_t at = 0; at + 8 <= reply->size(); at += 8) {
        const std::string_view digits = std::string_view(*reply).substr(at, 8);
        // 'x' marks a register the stub cannot give.
        if (digits.find('x') != std::string_view::npos) {
            words.push_back(0);
            continue;
        }
        const auto word = ParseLittleWordHex(digits);
        if (!word) {
            error_ = "the debugger stub sent damaged registers";
            return std::nullopt;
        }
        words.push_back(*word);
    }
    // At least kGdbPcRegister + 1 words are needed, so that the PC can be indexed.
    if (words.size() <= static_cast<std::size_t>(kGdbPcRegister)) {
        error_ = "the debugger stub sent too few registers for a MIPS CPU";
        return std::nullopt;
    }
    return words;
}

bool GdbBackend::GetRegisters(std::array<std::uint32_t, kTransferredRegisters>& block) {
    if (!EnsureHalted()) return false;
    const auto words = ReadAllRegisters();
    if (!words) return false;
    for (int mips = 0; mips < kGdbGprCount; ++mips) {
        const int index = kMipsToBlockIndex[static_cast<std::size_t>(mips)];
        // Registers whose block index falls past the transferred block are dropped.
        if (index < kTransferredRegisters)
            block[static_cast<std::size_t>(index)] = (*words)[static_cast<std::size_t>(mips)];
    }
    return true;
}

bool GdbBackend::SetRegister(int blockIndex, std::uint32_t value) {
    const int number = GdbNumberOfBlockIndex(blockIndex);
    // A lookup result of 0 is refused as well as -1, so the block index of gdb register 0 cannot
    // be set.
    if (number <= 0 || blockIndex >= kTransferredRegisters)
        return Fail(
            std::string("no register to set at block index ").append(std::to_string(blockIndex)));
    if (!EnsureHalted()) return false;
    std::string request = "P";
    request.append(HexNumber(static_cast<std::uint32_t>(number)))
        .append("=")
        .append(LittleWordHex(value));
    // A "P" packet: the register number in hex, "=", and the value as little-endian hex.
    auto reply = Exchange(request);
    if (!reply) return false;
    if (*reply == "OK") return true;
    // "OK" means the register is set, and any other non-empty reply is a refusal. An empty reply
    // means "P" is unsupported and falls through to "g" then "G".
    if (!reply->empty())
        return Fail("the debugger stub refused to set a register (" + *reply + ")");
    // No "P": all registers back with the one changed.
    auto words = ReadAllRegisters();
    if (!words) return false;
    (*words)[static_cast<std::size_t>(number)] = value;
    std::string all = "G";
    for (std::uint32_t word : *words) all += LittleWordHex(word);
    return Command(all, "to write the registers").has_value();
}

// Tries every point even after a failure, then forgets all of them either way.
bool GdbBackend::RemovePoints() {
    bool removed = true;
    for (const RemotePoint& point : points_)
        if (!RemovePoint(point)) removed = false;
    points_.clear();
    return removed;
}

bool GdbBackend::SetBreakpoint(PsxAddress address, std::uint32_t control, std::uint32_t dataMask,
                               std::uint32_t execMask) {
    std::string why;
    // The wanted points are worked out before anything on the target changes, so an error here
    // leaves the current points in place.
    const auto wanted = PointsForBreakpoint(address, control, dataMask, execMask, mapping_, why);
    if (!wanted) return Fail(why);
    if (!EnsureHalted()) return false;
    // Old points and any stepped watch are dropped before the new set goes in.
    RemovePoints();
    watch_.reset();
    for (const RemotePoint& point : *wanted) {
        auto reply = Exchange(point.InsertPacket());
        // A write watch the stub does not offer is followed by stepping rather than refused.
        if (reply && reply->empty() && point.kind == PointKind::Write) {
            if (!StartSteppedWatch(point)) return false;
            continue;
        }
        if (!reply || reply->empty() || IsError(*reply)) {
            // With no reply at all, error_ already holds Exchange's message. Any refusal removes
            // the points inserted so far.
            const std::string refused = reply ? Refusal(*reply, point.Describe()) : error_;
            RemovePoints();
            return Fail(refused);
        }
        points_.push_back(point);
    }
    return true;
}

bool GdbBackend::BreakSignalled() {
    if (state_.hitPending()) return true;
    if (state_.stepping()) {
        // While a watch is being followed by stepping, each poll runs one burst of steps.
        StepBurst();
        return state_.hitPending();
    }
    if (!state_.running()) return false;
    // Polls without waiting: Receive(0) takes only what has already arrived. The first stop reply
    // updates the state.
    auto incoming = channel_.Receive(0);
    while (incoming) {
        if (!incoming->interrupt) {
            if (const auto stop = ParseStopReply(incoming->payload)) {
                state_.Stopped(*stop, TargetState::Cause::Run);
                return state_.hitPending();
            }
        }
        incoming = channel_.Receive(0);
    }
    // Codes hold only while we write them: stop briefly and put them back.
    if (!codeTable_.empty() && !uninterruptible_ &&
        elapsedMs(lastCodes_, clock_.nowMs()) > kCodeRefreshMs) {
        if (EnsureHalted() && !state_.hitPending() && !state_.exited()) Resume();
    }
    return state_.hitPending();
}

bool GdbBackend::AcknowledgeBreak(std::uint32_t& breakPc) {
    const std::uint32_t start = clock_.nowMs();
    // Stepping bursts run for up to the reply limit to reach the watch's hit.
    while (state_.stepping() &&
           elapsedMs(start, clock_.nowMs()) < static_cast<std::uint32_t>(replyLimitMs_))
        StepBurst();
    if (!state_.hitPending()) {
        if (!state_.running()) return Fail("no break to acknowledge: the target is stopped");
        // A target still running is waited on once more for its stop.
        if (!AwaitStop(TargetState::Cause::Run)) return false;
        if (!state_.hitPending()) return Fail("the target ended instead of breaking");
    }
    const auto words = ReadAllRegisters();
    if (!words) return false;
    const TargetState::Phase hit = state_.phase();
    // A store PC recorded in state_, when present, is used instead of the PC from the registers.
    const std::uint32_t pc = state_.storePc().value_or((*words)[kGdbPcRegister]);
    // A stub stops a watch before the access (gdb's way on MIPS); the
    // cartridge after it, so a conditional break sees the value stored.
    if (hit == TargetState::Phase::WatchPending && !StepPastAccess()) return false;
    state_.Acknowledged(hit);
    // The PC is reported as a console address, so one inside the stub's RAM window becomes its k0
    // address.
    breakPc = mapping_.FromStub(pc);
    return true;
}

// Splits host:port, connects over TCP passing kReplyLimitMs, and opens the backend. Whichever step
// fails returns null with error set by that step.
std::unique_ptr<GdbBackend> ConnectGdb(const std::string& hostPort, std::uint32_t ramBase,
                                       std::string& error) {
    std::string host;
    std::uint16_t port = 0;
    if (!SplitHostPort(hostPort, host, port, error)) return nullptr;
    auto stream = TcpStream::Connect(host, port, GdbBackend::kReplyLimitMs, error);
    if (!stream) return nullptr;
    return GdbBackend::Open(std::move(stream), AddressMapping(ramBase), error);
}

}  // namespace tavik
