// The remote protocol's framing, byte for byte.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "gdbwire/hex_text.h"
#include "gdbwire/packet_channel.h"
#include "gdbwire/packet_codec.h"

namespace tavik {
namespace {

// Feed returns an event only when a byte completes one (an ack, an interrupt, or a packet's last
// checksum digit), so this collects just the finished events, in order.
std::vector<WireEvent> FeedAll(PacketDecoder& decoder, std::string_view bytes) {
    std::vector<WireEvent> events;
    for (char c : bytes)
        if (auto event = decoder.Feed(static_cast<std::uint8_t>(c))) events.push_back(*event);
    return events;
}

// Each payload is framed and the frame decoded back, so encoder and decoder must agree on both the
// checksum and the escapes.
TEST(PacketFraming, FramesWithChecksumAndEscapes) {
    struct Case {
        std::string payload;
        std::string framed;
    } cases[] = {
        {"", "$#00"},
        {"OK", "$OK#9a"},
        {"g", "$g#67"},
        // '#', '$', '}' and '*' travel as '}' and the byte XOR 0x20.
        {"a#b",
         "$a}\x03"
         "b#43"},
        {"$}*", "$}\x04}]}\x0a#e2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FramePacket(c.payload), c.framed) << c.payload;
        PacketDecoder decoder;
        const auto events = FeedAll(decoder, c.framed);
        ASSERT_EQ(events.size(), 1u) << c.payload;
        EXPECT_EQ(events[0].kind, WireEvent::Kind::Packet);
        EXPECT_EQ(events[0].payload, c.payload);
    }
}

// A single stream can yield several events, so each case lists the kinds expected in order.
TEST(PacketDecoding, TellsAcksInterruptsAndDamage) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<WireEvent::Kind> kinds;
        std::string lastPayload;
    } cases[] = {
        {"acks and an interrupt",
         "+-\x03",
         {WireEvent::Kind::Ack, WireEvent::Kind::Nak, WireEvent::Kind::Interrupt},
         ""},
        {"noise before a packet is dropped", "xyz\r\n$OK#9a", {WireEvent::Kind::Packet}, "OK"},
        {"wrong checksum", "$OK#9b", {WireEvent::Kind::BadPacket}, ""},
        {"checksum not hex", "$OK#zz", {WireEvent::Kind::BadPacket}, ""},
        {"upper-case checksum digits", "$OK#9A", {WireEvent::Kind::Packet}, "OK"},
        {"a new start cuts the old packet",
         "$O$OK#9a",
         {WireEvent::Kind::BadPacket, WireEvent::Kind::Packet},
         "OK"},
        {"run length: 0 and 5 more", "$0*\"#7c", {WireEvent::Kind::Packet}, "000000"},
        {"run with nothing before it", "$*\"#4c", {WireEvent::Kind::BadPacket}, ""},
        {"escape at the end", "$a}#de", {WireEvent::Kind::BadPacket}, ""},
        {"notification", "%Stop:T05#99", {WireEvent::Kind::Notification}, "Stop:T05"},
    };
    // A fresh decoder per case keeps a half-read packet from one case out of the next.
    for (const auto& c : cases) {
        PacketDecoder decoder;
        const auto events = FeedAll(decoder, c.bytes);
        ASSERT_EQ(events.size(), c.kinds.size()) << c.name;
        for (std::size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(events[i].kind, c.kinds[i]) << c.name;
        // Acks, interrupts and damaged packets carry no payload, so an empty lastPayload skips the
        // payload check.
        if (!c.lastPayload.empty()) {
            EXPECT_EQ(events.back().payload, c.lastPayload) << c.name;
        }
    }
}

// A frame over the limit must give exactly one BadPacket, not one per byte past kMaxPayload.
TEST(PacketDecoding, RefusesAPacketPastTheLimit) {
    PacketDecoder decoder;
    std::string huge(PacketDecoder::kMaxPayload + 10, 'a');
    std::string framed = FramePacket(huge);
    const auto events = FeedAll(decoder, framed);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, WireEvent::Kind::BadPacket);
    // The decoder is whole again for the next packet.
    const auto next = FeedAll(decoder, "$OK#9a");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].payload, "OK");
}

// A peer that answers each packet we send with the next of `answers`.
class AnsweringStream final : public ByteStream {
  public:
    // Only writes that start with '$' use up an answer, so acks the channel sends never draw a
    // reply.
    explicit AnsweringStream(std::deque<char> answers) : answers_(std::move(answers)) {}
    bool Write(std::string_view bytes) override {
        written.emplace_back(bytes);
        if (!bytes.empty() && bytes.front() == '$' && !answers_.empty()) {
            pending_.push_back(answers_.front());
            answers_.pop_front();
        }
        return true;
    }
    // Size and timeout are ignored: one byte per call, and 0 when nothing is pending, which the
    // channel sees as no reply.
    int Read(std::uint8_t* buffer, std::size_t, int) override {
        if (pending_.empty()) return 0;
        buffer[0] = static_cast<std::uint8_t>(pending_.front());
        pending_.pop_front();
        return 1;
    }
    std::vector<std::string> written;

  private:
    std::deque<char> answers_;
    std::deque<char> pending_;
};

// The write count equals the tries made: five refusals bring five sends and then the given-up
// error, while silence stops after one send.
TEST(PacketChannel, ResendsWhatThePeerRefusedAndGivesUpInTheEnd) {
    struct Case {
        const char* what;
        std::deque<char> answers;
        bool sent;
        std::size_t writes;
        std::string error;
    };
    const Case cases[] = {
        {"taken at once", {'+'}, true, 1, ""},
        {"taken at the third try", {'-', '-', '+'}, true, 3, ""},
        {"refused every time",
         {'-', '-', '-', '-', '-'},
         false,
         5,
         "the packet was refused 5 times"},
        {"never acknowledged", {}, false, 1, "no acknowledgement"},
    };
    for (const Case& c : cases) {
        AnsweringStream stream(c.answers);
        PacketChannel channel(stream);
        EXPECT_EQ(channel.Send("m80000000,4", 20), c.sent) << c.what;
        EXPECT_EQ(stream.written.size(), c.writes) << c.what;
        // Every resend must carry the same framed bytes as the first send.
        for (const auto& packet : stream.written) EXPECT_EQ(packet, "$m80000000,4#55") << c.what;
        if (!c.sent) {
            EXPECT_EQ(channel.error(), c.error) << c.what;
        }
    }
}

TEST(HexText, ConvertsBothWays) {
    EXPECT_EQ(BytesToHex(std::vector<std::uint8_t>{0x00, 0x7F, 0xFF}), "007fff");
    EXPECT_EQ(HexToBytes("007FfF"), (std::vector<std::uint8_t>{0x00, 0x7F, 0xFF}));
    EXPECT_FALSE(HexToBytes("abc"));
    EXPECT_FALSE(HexToBytes("zz"));
    // The word's bytes are written low byte first: 0x80011050 becomes 50 10 01 80.
    EXPECT_EQ(LittleWordHex(0x80011050), "50100180");
    EXPECT_EQ(ParseLittleWordHex("50100180"), 0x80011050u);
    // Six digits are not a whole word, so the parse fails.
    EXPECT_FALSE(ParseLittleWordHex("501001"));
    EXPECT_EQ(ParseHexNumber("1f800000"), 0x1F800000u);
    // Nine digits need more than 32 bits, so the parse fails.
    EXPECT_FALSE(ParseHexNumber("123456789"));
    EXPECT_FALSE(ParseHexNumber(""));
    EXPECT_EQ(HexNumber(0), "0");
    EXPECT_EQ(HexNumber(0x80011050), "80011050");
}

}  // namespace
}  // namespace tavik
