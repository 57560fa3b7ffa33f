/*
 * Frames outgoing payloads and decodes incoming bytes for the remote serial protocol. FramePacket
 * escapes and checksums a payload in one pass. PacketDecoder is a byte-at-a-time state machine
 * (Idle, Payload, two checksum digits) that sums raw bytes as they arrive and at the end hands the
 * raw text to DecodePayload to undo escapes and runs. A bad checksum, a broken escape or run, or
 * an oversized packet all come out as BadPacket, and the decoder is back in Idle for the next
 * packet.
 */
#include "gdbwire/packet_codec.h"

#include "numbers/hex_address.h"

namespace tavik {

namespace {
constexpr char kChecksumDigits[] = "0123456789abcdef";
constexpr char kEscape = '}';

bool MustEscape(char c) {
    // '*' is escaped too, so a payload byte is never taken for a run marker.
    return c == '#' || c == '$' || c == kEscape || c == '*';
}
}  // namespace

std::string FramePacket(std::string_view payload) {
    std::string framed;
    framed.reserve(payload.size() + 4);
    framed.push_back('$');
    std::uint8_t sum = 0;
    auto put = [&](char c) {
        framed.push_back(c);
        // The sum covers the bytes as sent, escape characters included: "OK" sums 0x4F + 0x4B =
        // 0x9A, giving "$OK#9a".
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
    };
    for (char c : payload) {
        if (MustEscape(c)) {
            put(kEscape);
            put(static_cast<char>(c ^ 0x20));
        } else {
            put(c);
        }
    }
    framed.push_back('#');
    framed.push_back(kChecksumDigits[sum >> 4]);
    framed.push_back(kChecksumDigits[sum & 0x0F]);
    return framed;
}

std::optional<std::string> DecodePayload(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == kEscape) {
            // An escape as the last byte has nothing to undo, so the payload is broken.
            if (++i == raw.size()) return std::nullopt;
            out.push_back(static_cast<char>(raw[i] ^ 0x20));
        } else if (c == '*') {
            // A run repeats the byte before it; counts below 3 ('"' is 34 - 29 = 5...)
            // are never sent, but any printable count is taken.
            if (out.empty() || ++i == raw.size()) return std::nullopt;
            // The count byte minus 29 is the number of extra copies: ' ' (32) adds 3, so "0* "
            // decodes to "0000".
            const int repeat = static_cast<std::uint8_t>(raw[i]) - 29;
            // A byte below 29 would give a negative count and one above '~' (126) is no count;
            // either makes the payload broken.
            if (repeat < 0 || repeat > 126 - 29) return std::nullopt;
            // Expansion is held to the same limit as raw bytes, so a short packet of runs cannot
            // grow without bound.
            if (out.size() + static_cast<std::size_t>(repeat) > PacketDecoder::kMaxPayload)
                return std::nullopt;
            // Copies the last decoded byte, which may itself have come from an escape or an
            // earlier run.
            out.append(static_cast<std::size_t>(repeat), out.back());
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void PacketDecoder::Reset() {
    state_ = State::Idle;
    raw_.clear();
    overflow_ = false;
}

std::optional<WireEvent> PacketDecoder::Feed(std::uint8_t byte) {
    switch (state_) {
        case State::Idle:
            switch (byte) {
                case '+':
                    return WireEvent{WireEvent::Kind::Ack, {}};
                case '-':
                    return WireEvent{WireEvent::Kind::Nak, {}};
                // Ctrl-C is an interrupt only between packets; inside one it is payload.
                case kInterruptByte:
                    return WireEvent{WireEvent::Kind::Interrupt, {}};
                case '$':
                // '%' starts a notification, framed and checked like a packet.
                case '%':
                    notification_ = byte == '%';
                    state_ = State::Payload;
                    raw_.clear();
                    sum_ = 0;
                    overflow_ = false;
                    return std::nullopt;
                default:
                    return std::nullopt;
            }
        case State::Payload:
            if (byte == '#') {
                state_ = State::Checksum1;
                return std::nullopt;
            }
            if (byte == '$') {
                // A new start inside a packet: the old one was cut off.
                raw_.clear();
                sum_ = 0;
                overflow_ = false;
                notification_ = false;
                // The '$' itself starts the new packet: the state stays Payload and its bytes are
                // collected from here.
                return WireEvent{WireEvent::Kind::BadPacket, {}};
            }
            // Bytes past kMaxPayload are still summed but not kept; the flag makes the packet bad
            // only once its checksum digits arrive.
            sum_ = static_cast<std::uint8_t>(sum_ + byte);
            if (raw_.size() < kMaxPayload)
                raw_.push_back(static_cast<char>(byte));
            else
                overflow_ = true;
            return std::nullopt;
        case State::Checksum1:
            // A non-hex digit is kept as a negative value and fails the check at the second digit,
            // so the state still moves on after exactly two bytes.
            checksumHigh_ = HexDigitValue(byte);
            state_ = State::Checksum2;
            return std::nullopt;
        case State::Checksum2: {
            const int low = HexDigitValue(byte);
            // Back to Idle before the result, so a bad packet also leaves the decoder ready for
            // the next.
            state_ = State::Idle;
            const bool sumOk = checksumHigh_ >= 0 && low >= 0 && (checksumHigh_ << 4 | low) == sum_;
            if (!sumOk || overflow_) return WireEvent{WireEvent::Kind::BadPacket, {}};
            return Finish();
        }
    }
    return std::nullopt;
}

std::optional<WireEvent> PacketDecoder::Finish() {
    auto decoded = DecodePayload(raw_);
    // raw_ is emptied whether or not decoding succeeds.
    raw_.clear();
    if (!decoded) return WireEvent{WireEvent::Kind::BadPacket, {}};
    const auto kind = notification_ ? WireEvent::Kind::Notification : WireEvent::Kind::Packet;
    return WireEvent{kind, std::move(*decoded)};
}

}  // namespace tavik
