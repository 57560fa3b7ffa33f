#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gdbwire/byte_stream.h"

namespace tavik {

// A TCP connection. Writes never raise SIGPIPE: a closed peer is a false.
class TcpStream final : public ByteStream {
  public:
    explicit TcpStream(int fd);
    ~TcpStream() override;
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    // Connects to "host:port" (a name or a dotted address) within
    // `timeoutMs`; null with a one-line `error` when it cannot.
    static std::unique_ptr<TcpStream> Connect(const std::string& host, std::uint16_t port,
                                              int timeoutMs, std::string& error);

    bool Write(std::string_view bytes) override;
    int WriteSome(std::string_view bytes) override;
    int Read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) override;

  private:
    int fd_;
};

// Listens on the loopback interface only: the console is never offered to
// other machines.
class TcpListener {
  public:
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Port 0 takes any free port (see Port()). Null with `error` set when refused.
    static std::unique_ptr<TcpListener> Listen(std::uint16_t port, std::string& error);

    std::uint16_t Port() const { return port_; }
    // The next connection within `timeoutMs` (0: only one already waiting), else null.
    std::unique_ptr<TcpStream> Accept(int timeoutMs);

  private:
    TcpListener(int fd, std::uint16_t port) : fd_(fd), port_(port) {}
    int fd_;
    std::uint16_t port_;
};

// "HOST:PORT" split and checked; false with `error` set when malformed.
bool SplitHostPort(const std::string& text, std::string& host, std::uint16_t& port,
                   std::string& error);

}  // namespace tavik
