/*
 * Answers a debugger's request packets for a simulated console, on the stub's side of the
 * protocol. Answer dispatches on the first character to helpers that parse the hex fields, read or
 * change the machine's registers and memory, keep the debugger's points, and serve the target and
 * memory-map documents. Each request yields a reply text and what the server must do next: halt,
 * resume, step, detach, kill or drop acknowledgements. Stopped records a stop's signal and reason,
 * so StopReply and a later "?" report it.
 */
#include "gdbserve/gdb_requests.h"

#include <algorithm>
#include <vector>

#include "gdbserve/memory_access.h"
#include "gdbserve/memory_map_xml.h"
#include "gdbserve/register_access.h"
#include "gdbserve/target_description.h"
#include "gdbwire/hex_text.h"
#include "numbers/hex_digits.h"
#include "sim/machine.h"
#include "sim/simulated_console.h"

namespace tavik::gdbserve {

namespace {

constexpr const char* kOk = "OK";
constexpr const char* kError = "E01";
// An empty reply tells the debugger the packet is not understood.
constexpr const char* kNotSupported = "";
// General register 29 is the MIPS stack pointer.
constexpr int kSpNumber = 29;

// A console address: up to 8 hex digits, or 16 whose upper half is 0 or only
// repeats the sign of a kseg address (how a 64-bit view of it reads).
std::optional<std::uint32_t> ParseAddress(std::string_view text) {
    // Up to 8 digits parse directly as a 32-bit address.
    if (text.size() <= 8) return ParseHexNumber(text);
    if (text.size() > 16) return std::nullopt;
    const auto high = ParseHexNumber(text.substr(0, text.size() - 8));
    const auto low = ParseHexNumber(text.substr(text.size() - 8));
    if (!high || !low) return std::nullopt;
    // "ffffffff80011050" has high 0xFFFFFFFF and low 0x80011050, a sign-extended kseg address, so
    // 0x80011050 is kept. "ffffffff00001000" is refused because its low half lacks the sign bit.
    // "0000000080011050" passes with a high half of 0.
    if (*high == 0 || (*high == 0xFFFFFFFFu && text.size() == 16 && *low >= 0x80000000u))
        return low;
    return std::nullopt;
}

// "ADDR,LENGTH".
bool ParseRange(std::string_view text, std::uint32_t& address, std::uint32_t& length) {
    // "80011050,4" gives address 0x80011050 and length 4. A missing comma or a bad digit returns
    // false and leaves both outputs untouched.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    const auto a = ParseAddress(text.substr(0, comma));
    const auto n = ParseHexNumber(text.substr(comma + 1));
    if (!a || !n) return false;
    address = *a;
    length = *n;
    return true;
}

// A document the debugger reads with "qXfer:OBJECT:read:ANNEX:OFFSET,LENGTH".
struct Document {
    std::string_view request;  // up to the annex
    std::string_view annex;
    // Builds the document's whole text, fetched anew for each request.
    const std::string& (*text)();
};

// A request must start with `request`, and the annex after it must equal `annex`; the memory map
// is served only for an empty annex.
constexpr Document kDocuments[] = {
    {"qXfer:features:read:", "target.xml", TargetXml},
    {"qXfer:memory-map:read:", "", MemoryMapXml},
};

// "ANNEX:OFFSET,LENGTH" of `document`: the part asked for, after "m" when
// more follows and "l" when it is the last; "E00" for an annex not served.
std::string Transfer(const Document& document, std::string_view fields) {
    const auto colon = fields.find(':');
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    // A malformed offset or length gives E01, while a well-formed request for another annex gives
    // E00.
    if (colon == std::string_view::npos || !ParseRange(fields.substr(colon + 1), offset, length))
        return kError;
    if (fields.substr(0, colon) != document.annex) return "E00";
    const std::string& text = document.text();
    // An offset at or past the end answers a bare "l", which ends the debugger's reads.
    if (offset >= text.size()) return "l";
    // Each part is capped 8 below the packet size, leaving room for the "m"/"l" prefix. With
    // length within the cap, offset 0 and length 0x40 on a 100-byte text give "m" plus 64 bytes,
    // and the next read from 0x40 gives "l" plus the last 36.
    const std::string part = text.substr(offset, std::min(length, GdbRequests::kPacketSize - 8));
    return (offset + part.size() < text.size() ? "m" : "l") + part;
}

// A reply with no follow-up action for the server.
Reply Answered(std::string text) {
    return Reply{std::move(text), Reply::Then::Nothing};
}

// substr clamps at the text's end, so a prefix longer than the text simply does not match.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

GdbRequests::GdbRequests(sim::SimulatedConsole& console) : console_(console) {}

Reply GdbRequests::Answer(std::string_view request) {
    if (request.empty()) return Answered(kNotSupported);
    const std::string_view rest = request.substr(1);
    sim::Machine& machine = console_.GetMachine();
    // '?' and 'g' take no arguments: any trailing text falls through to the unsupported answer.
    switch (request[0]) {
        case '?':
            if (!rest.empty()) break;
            // Repeats the last recorded stop and asks the server to hold the machine.
            return Reply{StopReply(), Reply::Then::Halt};
        case 'g':
            if (!rest.empty()) break;
            return Answered(AllRegistersHex(machine));
        case 'G':
            return Answered(WriteAllRegistersHex(machine, rest) ? kOk : kError);
        case 'p':
            return Answered(ReadOneRegister(rest));
        case 'P':
            return Answered(WriteOneRegister(rest));
        case 'm':
            return Answered(ReadMemory(rest));
        case 'M':
            return Answered(WriteMemory(rest, false));
        // X carries raw bytes and M carries hex pairs; both go through WriteMemory.
        case 'X':
            return Answered(WriteMemory(rest, true));
        case 'Z':
        case 'z':
            return Answered(ChangePoint(request));
        case 'c':
        case 'C':
            // A resume address, if any, is written to pc before the machine is let go. A malformed
            // request is refused and the machine stays put. No text is sent now: the stop reply
            // comes when the machine stops.
            if (!ResumeAt(request)) return Answered(kError);
            return Reply{std::nullopt, Reply::Then::Resume};
        case 's':
        case 'S':
            if (!ResumeAt(request)) return Answered(kError);
            return Reply{std::nullopt, Reply::Then::Step};
        case 'D':
            return Reply{kOk, Reply::Then::Detach};
        case 'k':
            // The console is not ours to end: "kill" lets the game go as detach does.
            return Reply{std::nullopt, Reply::Then::Kill};
        // With one thread, every thread selection and thread-alive check succeeds.
        case 'H':  // one thread: whichever is asked for is it
        case 'T':
            return Answered(kOk);
        case 'q':
            return Answered(Query(request));
        case 'Q':
            // Only the exact packet is accepted; other Q packets are unsupported.
            if (request == "QStartNoAckMode") return Reply{kOk, Reply::Then::NoAck};
            break;
        case 'v':
            // vKill answers OK, while a plain "k" gets no reply text.
            if (request == "vKill" || StartsWith(request, "vKill;"))
                return Reply{kOk, Reply::Then::Kill};
            break;  // vCont and the rest: c and s do
        default:
            break;
    }
    return Answered(kNotSupported);
}

std::string GdbRequests::Stopped(int signal, const std::optional<sim::BreakHit>& hit) {
    lastSignal_ = signal;
    // Only a hit marked as the debugger's gets a reason from points_; any other stop reports just
    // the signal.
    lastReason_ = hit && hit->debugger ? points_.StopReason(*hit) : std::string();
    return StopReply();
}

std::string GdbRequests::StopReply() const {
    const sim::Machine& machine = console_.GetMachine();
    // The signal is masked to one byte and written as two lowercase hex digits: signal 5 gives
    // "T05".
    const std::string signal =
        std::string("T").append(LowerHexDigits(static_cast<std::uint32_t>(lastSignal_) & 0xFF, 2));
    // sp and pc come along, so the debugger shows the stop without asking.
    return signal + lastReason_ + "thread:1;" + HexNumber(kSpNumber) + ":" +
           LittleWordHex(machine.Register(kSpNumber)) + ";" + HexNumber(kPcNumber) + ":" +
           LittleWordHex(machine.Pc()) + ";";
}

// The list and the machine's copy are cleared together, so the CPU does not keep stopping on
// points the debugger no longer holds.
void GdbRequests::RemoveAllPoints() {
    points_.Clear();
    console_.GetMachine().SetDebuggerPoints({});
}

std::string GdbRequests::ReadMemory(std::string_view fields) {
    std::uint32_t address = 0;
    std::uint32_t length = 0;
    // A zero length is refused, because an empty answer would read as "not supported".
    if (!ParseRange(fields, address, length) || length == 0) return kError;
    // A shorter reply is a partial read the debugger continues from.
    length = std::min(length, kPacketSize / 2);
    const auto bytes = ReadConsoleMemory(console_.Memory(), address, length);
    // An empty read means the range could not be read.
    if (bytes.empty()) return kError;
    return BytesToHex(bytes);
}

std::string GdbRequests::WriteMemory(std::string_view fields, bool binary) {
    const auto colon = fields.find(':');
    std::uint32_t address = 0;
    std::uint32_t length = 0;
    if (colon == std::string_view::npos || !ParseRange(fields.substr(0, colon), address, length))
        return kError;
    const std::string_view data = fields.substr(colon + 1);
    std::vector<std::uint8_t> bytes;
    if (binary) {
        bytes.assign(data.begin(), data.end());
    } else if (auto decoded = HexToBytes(data)) {
        bytes = std::move(*decoded);
    } else {
        return kError;
    }
    // The declared length must match the data received exactly.
    if (bytes.size() != length) return kError;
    if (bytes.empty()) return kOk;  // "X addr,0:" asks whether X is understood
    return WriteConsoleMemory(console_.Memory(), address, bytes) ? kOk : kError;
}

std::string GdbRequests::ReadOneRegister(std::string_view fields) {
    const auto number = ParseHexNumber(fields);
    // Numbers at or past kRegisterCount are refused; the value goes out as a little-endian word in
    // hex.
    if (!number || *number >= static_cast<std::uint32_t>(kRegisterCount)) return kError;
    return LittleWordHex(*ReadRegister(console_.GetMachine(), static_cast<int>(*number)));
}

std::string GdbRequests::WriteOneRegister(std::string_view fields) {
    const auto equals = fields.find('=');
    if (equals == std::string_view::npos) return kError;
    const auto number = ParseHexNumber(fields.substr(0, equals));
    // The value comes in the same little-endian hex that "p" sends.
    const auto value = ParseLittleWordHex(fields.substr(equals + 1));
    if (!number || !value || *number >= static_cast<std::uint32_t>(kRegisterCount)) return kError;
    WriteRegister(console_.GetMachine(), static_cast<int>(*number), *value);
    return kOk;
}

std::string GdbRequests::ChangePoint(std::string_view request) {
    const bool insert = request[0] == 'Z';
    // "Z2,80011050,1" and perhaps ";conditions", which are not offered.
    const std::string_view fields = request.substr(1, request.find(';') - 1);
    // The type must be one digit followed by a comma.
    if (fields.size() < 2 || fields[0] < '0' || fields[0] > '9' || fields[1] != ',') return kError;
    // Digits 5 to 9 are well formed but name types this server lacks, so they get "not supported"
    // rather than an error.
    if (fields[0] > '4') return kNotSupported;  // a point type this server has not
    std::uint32_t address = 0;
    std::uint32_t length = 0;
    if (!ParseRange(fields.substr(2), address, length)) return kError;
    const Point point{static_cast<PointType>(fields[0] - '0'), address, length};
    // A failed insert or remove gives E01 and leaves the machine's points unchanged.
    if (!(insert ? points_.Insert(point) : points_.Remove(point))) return kError;
    // The machine receives the whole rebuilt set after every change.
    console_.GetMachine().SetDebuggerPoints(points_.ForCpu());
    return kOk;
}

std::string GdbRequests::Query(std::string_view request) {
    // Advertises the packet size and what this server answers: both documents, no-ack mode and
    // swbreak/hwbreak stop reasons.
    if (request == "qSupported" || StartsWith(request, "qSupported:"))
        return "PacketSize=" + HexNumber(kPacketSize) +
               ";qXfer:features:read+;qXfer:memory-map:read+;QStartNoAckMode+;swbreak+;hwbreak+";
    if (request == "qAttached" || StartsWith(request, "qAttached:"))
        return "1";  // the game was running before the debugger came: detach, not kill, on quit
    // A single thread numbered 1, matching the "thread:1;" in stop replies.
    if (request == "qC") return "QC1";
    // qfThreadInfo lists that one thread, and qsThreadInfo's "l" ends the list.
    if (request == "qfThreadInfo") return "m1";
    if (request == "qsThreadInfo") return "l";
    // A q packet that starts with a document's prefix goes to Transfer with the text after the
    // prefix.
    for (const Document& document : kDocuments)
        if (StartsWith(request, document.request))
            return Transfer(document, request.substr(document.request.size()));
    return kNotSupported;
}

bool GdbRequests::ResumeAt(std::string_view request) {
    std::string_view address = request.substr(1);
    // Plain c and s carry the address right after the letter.
    if (request[0] == 'C' || request[0] == 'S') {
        // "C05" or "C05;ADDR": the signal means nothing to the console.
        const auto semicolon = address.find(';');
        // The signal must still parse, though it is ignored: "C05;80010000" resumes at 0x80010000.
        if (!ParseHexNumber(address.substr(0, semicolon))) return false;
        address = semicolon == std::string_view::npos ? std::string_view()
                                                      : address.substr(semicolon + 1);
    }
    // With no address, execution continues from the current pc.
    if (address.empty()) return true;
    const auto pc = ParseAddress(address);
    if (!pc) return false;
    WriteRegister(console_.GetMachine(), kPcNumber, *pc);
    return true;
}

}  // namespace tavik::gdbserve
