#pragma once

// A debugger's side of a connection, played by the test: the bytes it sends
// are queued, the server's bytes are kept, and the server's packets are
// acknowledged as a debugger would (unless told otherwise).
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gdbserve/gdb_server.h"
#include "gdbwire/packet_codec.h"

namespace tavik::gdbserve::test {

struct Wire {
    std::deque<std::uint8_t> toServer;
    std::string fromServer;
    bool closed = false;      // the debugger hung up: once toServer is empty, reads fail
    bool autoAck = true;      // answer each packet of the server with '+'
    bool streamGone = false;  // the server dropped its end
    // What the connection still takes from the server before it is full (a
    // debugger that does not read); unbounded unless a test says otherwise.
    std::size_t room = SIZE_MAX;
    // A debugger that hangs up just as this one connects, as tavik-tool's
    // calls in a row come and go.
    std::shared_ptr<Wire> leaving;

    void Send(std::string_view bytes) {
        toServer.insert(toServer.end(), bytes.begin(), bytes.end());
    }
    void SendPacket(std::string_view payload) { Send(FramePacket(payload)); }
    std::string Take() { return std::exchange(fromServer, std::string()); }
};

class ScriptedStream final : public ByteStream {
  public:
    explicit ScriptedStream(std::shared_ptr<Wire> wire) : wire_(std::move(wire)) {}
    ~ScriptedStream() override { wire_->streamGone = true; }

    bool Write(std::string_view bytes) override {
        return WriteSome(bytes) == static_cast<int>(bytes.size());
    }
    int WriteSome(std::string_view bytes) override {
        if (wire_->closed) return -1;
        const std::string_view taken = bytes.substr(0, wire_->room);
        wire_->room -= taken.size();
        wire_->fromServer.append(taken);
        // A '$' starts a packet: inside one it travels escaped.
        if (wire_->autoAck)
            for (std::size_t n = std::count(taken.begin(), taken.end(), '$'); n > 0; --n)
                wire_->Send("+");
        return static_cast<int>(taken.size());
    }
    int Read(std::uint8_t* buffer, std::size_t capacity, int) override {
        if (wire_->toServer.empty()) return wire_->closed ? -1 : 0;
        const std::size_t count = std::min(capacity, wire_->toServer.size());
        std::copy_n(wire_->toServer.begin(), count, buffer);
        wire_->toServer.erase(wire_->toServer.begin(), wire_->toServer.begin() + count);
        return static_cast<int>(count);
    }

  private:
    std::shared_ptr<Wire> wire_;
};

// Debuggers waiting to connect, one wire each.
class ScriptedConnections final : public ConnectionSource {
  public:
    explicit ScriptedConnections(std::shared_ptr<std::deque<std::shared_ptr<Wire>>> waiting)
        : waiting_(std::move(waiting)) {}
    std::unique_ptr<ByteStream> Accept(int) override {
        if (waiting_->empty()) return nullptr;
        auto wire = waiting_->front();
        waiting_->pop_front();
        if (wire->leaving) wire->leaving->closed = true;
        return std::make_unique<ScriptedStream>(std::move(wire));
    }

  private:
    std::shared_ptr<std::deque<std::shared_ptr<Wire>>> waiting_;
};

// The payloads of the packets in `bytes`, acknowledgements left out.
inline std::vector<std::string> Packets(std::string_view bytes) {
    PacketDecoder decoder;
    std::vector<std::string> packets;
    for (const char c : bytes)
        if (auto event = decoder.Feed(static_cast<std::uint8_t>(c));
            event && event->kind == WireEvent::Kind::Packet)
            packets.push_back(event->payload);
    return packets;
}

}  // namespace tavik::gdbserve::test
