/*
 * Plays a gdb remote-protocol target over a byte stream for tests. Write feeds each byte to the
 * packet decoder. Each good packet is acked with '+' and passed to Handle, which logs it, applies
 * the fault settings and, for ordinary packets, takes its reply from Answer. Reply frames the
 * payloads and queues them in out_, which Read drains. The last framed reply is kept so a '-' can
 * resend it. While running is set, no reply comes until the test calls Stop or a Ctrl-C arrives.
 */
#include "support/fake_gdb_stub.h"

#include <algorithm>
#include <thread>

#include "gdbwire/hex_text.h"

namespace tavik::test {

namespace {
// Uses gdb's run-length form: the character, then '*', then a character with code repeats + 29.
// Runs are capped at 60, so there are at most 59 repeats. For example, "0000" has 3 repeats and
// becomes "0* ". Runs of 2 or 3 stay literal.
std::string RunLength(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i < hex.size();) {
        std::size_t run = 1;
        while (i + run < hex.size() && hex[i + run] == hex[i] && run < 60) ++run;
        out.push_back(hex[i]);
        // Counts that would put '#' or '$' on the line are not used, as gdbserver does.
        std::size_t more = run - 1;
        if (more >= 3 && more + 29 != '#' && more + 29 != '$') {
            out.push_back('*');
            out.push_back(static_cast<char>(more + 29));
        } else {
            out.append(more, hex[i]);
        }
        i += run;
    }
    return out;
}

// Runs must reach the line as they are: FramePacket would escape the '*'.
std::string FrameRaw(const std::string& payload) {
    // The checksum is the byte sum of the payload modulo 256, written as two lowercase hex digits.
    // For example, "OK" gives 79 + 75 = 154, so the frame is "$OK#9a".
    std::uint8_t sum = 0;
    for (char c : payload) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
    const char* digits = "0123456789abcdef";
    return "$" + payload + "#" + digits[sum >> 4] + digits[sum & 0x0F];
}

// Parses "addr,len" with an optional ":data". With no ':', end is npos and the length field runs
// to the end of the string. A field that does not parse becomes 0.
std::pair<std::uint64_t, std::uint32_t> AddressAndLength(const std::string& args) {
    const auto comma = args.find(',');
    const auto end = args.find(':');
    return {ParseHexNumber(args.substr(0, comma)).value_or(0),
            ParseHexNumber(args.substr(comma + 1, end - comma - 1)).value_or(0)};
}
}  // namespace

// Returns 0 for any address never poked.
std::uint8_t FakeGdbStub::Peek(std::uint64_t address) const {
    const auto found = memory_.find(address);
    return found == memory_.end() ? 0 : found->second;
}

bool FakeGdbStub::Write(std::string_view bytes) {
    // Once the line is closed, every write is refused.
    if (closed_) return false;
    for (char c : bytes) {
        auto event = decoder_.Feed(static_cast<std::uint8_t>(c));
        if (!event) continue;
        switch (event->kind) {
            case WireEvent::Kind::Packet:
                out_.push_back('+');
                Handle(event->payload);
                break;
            case WireEvent::Kind::BadPacket:
                out_.push_back('-');
                break;
            case WireEvent::Kind::Nak:
                // Resends the last framed reply. lastFramed_ is saved before any corruption, so
                // the resent copy has a good checksum.
                out_.insert(out_.end(), lastFramed_.begin(), lastFramed_.end());
                break;
            case WireEvent::Kind::Interrupt:
                // Every Ctrl-C is counted, but only one that arrives while running produces a stop
                // reply.
                ++interrupts;
                if (running) {
                    running = false;
                    Reply(interruptReply);
                }
                break;
            default:
                break;
        }
    }
    return true;
}

int FakeGdbStub::Read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) {
    // With nothing queued and babbled bytes still due, this waits for the next one.
    if (out_.empty() && babbleLeft_ > 0) Babble(timeoutMs);
    // Returns 0 when nothing is ready, and -1 only once the line is closed and drained.
    if (out_.empty()) return closed_ ? -1 : 0;
    const std::size_t n = std::min(capacity, out_.size());
    for (std::size_t i = 0; i < n; ++i) {
        buffer[i] = static_cast<std::uint8_t>(out_.front());
        out_.pop_front();
    }
    return static_cast<int>(n);
}

void FakeGdbStub::Babble(int timeoutMs) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Sleeps until the earlier of the caller's deadline and the next babble time. If the deadline
    // comes first, nothing is queued.
    std::this_thread::sleep_until(std::min(limit, nextBabble_));
    if (std::chrono::steady_clock::now() < nextBabble_) return;
    out_.push_back(static_cast<char>(kInterruptByte));
    // Schedules from the previous babble time rather than from now, so the spacing does not drift.
    nextBabble_ += std::chrono::milliseconds(babbleEveryMs);
    --babbleLeft_;
}

void FakeGdbStub::Stop(const std::string& reply, std::uint32_t pc) {
    running = false;
    regs[kPc] = pc;
    Reply(reply);
}

void FakeGdbStub::Reply(const std::string& payload) {
    // FramePacket would escape the '*' characters that RunLength produced.
    std::string framed = runLengthReplies ? FrameRaw(payload) : FramePacket(payload);
    lastFramed_ = framed;
    if (corruptReplies > 0) {
        --corruptReplies;
        // Flips the last checksum digit: '0' becomes '1' and any other digit becomes '0'.
        framed.back() = framed.back() == '0' ? '1' : '0';
    }
    out_.insert(out_.end(), framed.begin(), framed.end());
}

void FakeGdbStub::Handle(const std::string& request) {
    // Compares against the count logged before this request, so strayStopAt = 0 sends the stray
    // stop ahead of the very first answer.
    if (static_cast<int>(requests.size()) == strayStopAt) Reply("T02thread:p01.01;");
    requests.push_back(request);
    if (closeAfter == 0) {
        closed_ = true;
        out_.clear();
        return;
    }
    // A negative closeAfter never reaches 0, so the line never closes.
    if (closeAfter > 0) --closeAfter;
    // The request is logged but never answered. Read then serves Ctrl-C bytes in its place.
    if (!request.empty() && request[0] == babbleOn) {
        babbleLeft_ = kBabbleBytes;
        nextBabble_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(babbleEveryMs);
        return;
    }
    if (request == "c") {
        running = true;  // the reply is the stop, later
        return;
    }
    // When 's' is unsupported, the step falls through to Answer, which returns an empty reply.
    if (request == "s" && unsupported.count('s') == 0) {
        onStep(*this);
        Reply("T05");
        return;
    }
    Reply(Answer(request));
}

std::string FakeGdbStub::Answer(const std::string& request) {
    // Unsupported is checked before refused, so a letter in both sets gets an empty reply.
    if (request.empty() || unsupported.count(request[0]) != 0) return "";
    if (refused.count(request[0]) != 0) return "E01";
    const std::string args = request.substr(1);
    switch (request[0]) {
        case 'q':
            // rfind with position 0 tests for a prefix. Every other 'q' query gets an empty reply.
            return request.rfind("qSupported", 0) == 0 ? features : "";
        case '?':
            return stopStatus;
        case 'm':
            return ReadMemory(args);
        case 'M':
            return WriteMemory(args);
        case 'g': {
            std::string all;
            // Gives 38 registers at 8 hex digits each, 304 characters in all.
            for (std::uint32_t r : regs) all += LittleWordHex(r);
            return all;
        }
        case 'G':
            // Takes only whole 8-digit groups, so a short payload leaves the later registers
            // unchanged.
            for (int i = 0; i < kRegisters && 8 * i + 8 <= static_cast<int>(args.size()); ++i)
                regs[static_cast<std::size_t>(i)] =
                    ParseLittleWordHex(args.substr(static_cast<std::size_t>(8 * i), 8)).value_or(0);
            return "OK";
        case 'P': {
            const auto equals = args.find('=');
            const auto number = ParseHexNumber(args.substr(0, equals)).value_or(0);
            // A register number that does not parse becomes 0, so it writes register 0.
            if (number >= kRegisters) return "E02";
            regs[number] = ParseLittleWordHex(args.substr(equals + 1)).value_or(0);
            return "OK";
        }
        case 'Z':
            // Stores the whole request, which lets 'z' rebuild the same key: "z0,80010000,4"
            // erases "Z0,80010000,4".
            points.insert(request);
            return "OK";
        case 'z':
            points.erase("Z" + args);
            return "OK";
        case 'D':
            running = true;
            return "OK";
        default:
            return "";
    }
}

std::string FakeGdbStub::ReadMemory(const std::string& args) {
    auto [address, length] = AddressAndLength(args);
    // The length is capped before the range check, so only the shortened read has to lie inside
    // the mapped range.
    if (shortReads != 0) length = std::min(length, shortReads);
    // The mapped range is [mappedFrom, mappedTo), so a read ending exactly at mappedTo is allowed.
    if (address < mappedFrom || address + length > mappedTo) return "E01";
    std::vector<std::uint8_t> bytes(length);
    for (std::uint32_t i = 0; i < length; ++i) bytes[i] = Peek(address + i);
    const std::string hex = BytesToHex(bytes);
    return runLengthReplies ? RunLength(hex) : hex;
}

std::string FakeGdbStub::WriteMemory(const std::string& args) {
    const auto [address, length] = AddressAndLength(args);
    const auto bytes = HexToBytes(args.substr(args.find(':') + 1));
    // The data length is checked before the range, so a mismatched write gets E03 even outside the
    // mapped memory.
    if (!bytes || bytes->size() != length) return "E03";
    if (address < mappedFrom || address + length > mappedTo) return "E01";
    for (std::uint32_t i = 0; i < length; ++i) Poke(address + i, (*bytes)[i]);
    return "OK";
}

}  // namespace tavik::test
