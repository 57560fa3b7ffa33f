// The simulated console's GDB server against a debugger that sends anything
// at all: the fuzzer's bytes arrive a few at a time, then the line closes.
// The session must end, and every reply it sends must be a well-framed packet.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "gdbserve/gdb_session.h"
#include "gdbwire/packet_codec.h"
#include "platform/clock.h"
#include "sim/simulated_console.h"

namespace {

class RequestStream final : public tavik::ByteStream {
  public:
    explicit RequestStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Write(std::string_view bytes) override {
        for (char c : bytes) {
            auto event = decoder_.Feed(static_cast<std::uint8_t>(c));
            TAVIK_FUZZ_CHECK(!event || event->kind != tavik::WireEvent::Kind::BadPacket);
        }
        return true;
    }
    int Read(std::uint8_t* buffer, std::size_t capacity, int) override {
        if (at_ == bytes_.size()) return -1;
        const std::size_t n = std::min({capacity, bytes_.size() - at_, std::size_t{13}});
        std::copy_n(bytes_.data() + at_, n, buffer);
        at_ += n;
        return static_cast<int>(n);
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    tavik::PacketDecoder decoder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavik;
    ManualClock clock;
    sim::SimulatedConsole console(clock);
    gdbserve::GdbSession session(console, std::make_unique<RequestStream>(fuzz::Bytes(data, size)));
    // Each poll takes what has come; the line closes once the bytes are used.
    for (std::size_t polls = 0; session.Ended() == gdbserve::GdbSession::End::None; ++polls) {
        TAVIK_FUZZ_CHECK(polls <= size + 2);
        session.Poll(0);
    }
    return 0;
}
