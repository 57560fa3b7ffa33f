#include "gdbserve/gdb_server.h"

#include <utility>

#include "gdbwire/tcp_stream.h"

namespace tavik::gdbserve {

namespace {

class LoopbackConnections final : public ConnectionSource {
  public:
    explicit LoopbackConnections(std::unique_ptr<TcpListener> listener)
        : listener_(std::move(listener)) {}
    std::unique_ptr<ByteStream> Accept(int timeoutMs) override {
        return listener_->Accept(timeoutMs);
    }

  private:
    std::unique_ptr<TcpListener> listener_;
};

}  // namespace

GdbServer::GdbServer(sim::SimulatedConsole& console, std::unique_ptr<ConnectionSource> connections)
    : console_(console), connections_(std::move(connections)) {}

GdbServer::~GdbServer() = default;

std::unique_ptr<GdbServer> GdbServer::Listen(sim::SimulatedConsole& console, std::uint16_t port,
                                             std::string& error) {
    auto listener = TcpListener::Listen(port, error);
    if (!listener) return nullptr;
    const std::uint16_t bound = listener->Port();
    auto server = std::make_unique<GdbServer>(
        console, std::make_unique<LoopbackConnections>(std::move(listener)));
    server->port_ = bound;
    return server;
}

void GdbServer::Poll(int waitMs) {
    if (session_ == nullptr) {
        auto stream = connections_->Accept(waitMs);
        if (stream == nullptr) return;
        lastEnd_ = GdbSession::End::None;
        session_ = std::make_unique<GdbSession>(console_, std::move(stream));
        waitMs = 0;
    }
    session_->Poll(waitMs);
    if (session_->Ended() != GdbSession::End::None) {
        // One who came meanwhile is taken at the next poll, once the caller
        // has seen how this one left.
        lastEnd_ = session_->Ended();
        session_.reset();
        return;
    }
    // A second debugger would wait unanswered: closing its connection tells
    // it at once. Only now that the session has read its debugger's hang-up,
    // if one came: the next debugger comes as soon as the last one left.
    while (connections_->Accept(0) != nullptr) {
    }
}

GdbSession::End GdbServer::TakeSessionEnd() {
    return std::exchange(lastEnd_, GdbSession::End::None);
}

}  // namespace tavik::gdbserve
