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
        auto stream = next_ != nullptr ? std::move(next_) : connections_->Accept(waitMs);
        if (stream == nullptr) return;
        lastEnd_ = GdbSession::End::None;
        session_ = std::make_unique<GdbSession>(console_, std::move(stream));
        waitMs = 0;
    }
    // One who connected is taken before the session reads: a hang-up that
    // came before them is read now, so the next debugger is not turned away
    // for the last one, who already left (tavik-tool calls in a row).
    auto newcomer = connections_->Accept(0);
    session_->Poll(waitMs);
    if (session_->Ended() != GdbSession::End::None) {
        lastEnd_ = session_->Ended();
        session_.reset();
        // Answered from the next poll on, once the caller has seen how the
        // last one left.
        next_ = std::move(newcomer);
    }
    // A second debugger would wait unanswered: closing its connection (as
    // `newcomer` goes) tells it at once.
}

GdbSession::End GdbServer::TakeSessionEnd() {
    return std::exchange(lastEnd_, GdbSession::End::None);
}

}  // namespace tavik::gdbserve
