// The simulated console's GDB server against a debugger that sends anything
// at all: the fuzzer's bytes arrive a few at a time, then the line closes.
// The session must end, and every reply it sends must be a well-framed packet.
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "gdbserve/gdb_session.h"
#include "gdbwire/packet_codec.h"
#include "platform/clock.h"
#include "sim/simulated_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavik;
    ManualClock clock;
    sim::SimulatedConsole console(clock);
    // Every reply the server sends must decode as a whole packet.
    PacketDecoder decoder;
    auto checkFraming = [&decoder](std::string_view bytes) {
        for (char c : bytes) {
            auto event = decoder.Feed(static_cast<std::uint8_t>(c));
            TAVIK_FUZZ_CHECK(!event || event->kind != WireEvent::Kind::BadPacket);
        }
    };
    gdbserve::GdbSession session(console, std::make_unique<fuzz::PeerBytesStream>(
                                              fuzz::Bytes(data, size), 13, checkFraming));
    // Each poll takes what has come; the line closes once the bytes are used.
    for (std::size_t polls = 0; session.Ended() == gdbserve::GdbSession::End::None; ++polls) {
        TAVIK_FUZZ_CHECK(polls <= size + 2);
        session.Poll(0);
    }
    return 0;
}
