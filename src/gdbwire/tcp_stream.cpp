/*
 * Implements ByteStream over POSIX TCP sockets, with a loopback-only listener and a HOST:PORT
 * parser. Connect resolves a name and tries each address in turn with a bounded non-blocking
 * connect; each connected or accepted socket gets TCP_NODELAY. Read polls for the given time, then
 * takes what recv returns; Write loops until every byte is sent, while WriteSome makes one
 * non-blocking send. A poll, send or recv cut short by a signal is restarted, and each object
 * closes its descriptor when destroyed.
 */
#include "gdbwire/tcp_stream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace tavik {

namespace {

// True only when the descriptor is ready; false on time-out or a poll error. EINTR restarts the
// wait with the full timeout again.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        // A hang-up or socket error also counts as ready, so the recv or connect check that
        // follows is what reports it.
        return ready > 0;
    }
}

void SetNoDelay(int fd) {
    // Packets are small and answered one by one: Nagle would add 40 ms to each.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// A non-blocking connect bounded by `timeoutMs`; the socket is blocking again after.
int ConnectWithin(const addrinfo& address, int timeoutMs, std::string& error) {
    const int fd = ::socket(address.ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int result = ::connect(fd, address.ai_addr, address.ai_addrlen);
    // A non-blocking connect usually reports EINPROGRESS; the socket turning writable means the
    // attempt ended, and SO_ERROR says whether it worked.
    if (result < 0 && errno == EINPROGRESS) {
        if (!WaitFor(fd, POLLOUT, timeoutMs)) {
            error = "no answer";
            ::close(fd);
            return -1;
        }
        int soError = 0;
        socklen_t length = sizeof soError;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length);
        // errno takes the pending error so the strerror below describes the real failure.
        errno = soError;
        result = soError == 0 ? 0 : -1;
    }
    if (result < 0) {
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, flags);
    SetNoDelay(fd);
    return fd;
}

}  // namespace

TcpStream::TcpStream(int fd) : fd_(fd) {}

TcpStream::~TcpStream() {
    ::close(fd_);
}

std::unique_ptr<TcpStream> TcpStream::Connect(const std::string& host, std::uint16_t port,
                                              int timeoutMs, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int failed = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found)) {
        error = "cannot find " + host + ": " + ::gai_strerror(failed);
        return nullptr;
    }
    std::string why = "no address";
    int fd = -1;
    // Stops at the first address that connects, `why` keeping the last failure. Each address gets
    // the full timeout: three unanswering addresses at 1000 ms take up to 3000 ms.
    for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next)
        fd = ConnectWithin(*a, timeoutMs, why);
    ::freeaddrinfo(found);
    if (fd < 0) {
        error = "cannot connect to " + host + ":" + service + ": " + why;
        return nullptr;
    }
    return std::make_unique<TcpStream>(fd);
}

bool TcpStream::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        // A zero-byte send also counts as failure, so the loop cannot spin.
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

int TcpStream::WriteSome(std::string_view bytes) {
    const std::size_t most = std::min<std::size_t>(bytes.size(), INT_MAX);
    for (;;) {
        const ssize_t sent = ::send(fd_, bytes.data(), most, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) return static_cast<int>(sent);
        if (errno == EINTR) continue;
        // A full send buffer gives 0, not an error: the caller keeps the bytes and tries again
        // later.
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

int TcpStream::Read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) {
    // Waits in poll, so the recv below returns at once with what is there.
    if (!WaitFor(fd_, POLLIN, timeoutMs)) return 0;
    for (;;) {
        const ssize_t got = ::recv(fd_, buffer, capacity, 0);
        if (got < 0 && errno == EINTR) continue;
        // recv returning 0 means the peer closed; that and any error both become -1.
        if (got <= 0) return -1;
        return static_cast<int>(got);
    }
}

TcpListener::~TcpListener() {
    ::close(fd_);
}

std::unique_ptr<TcpListener> TcpListener::Listen(std::uint16_t port, std::string& error) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
        ::listen(fd, 1) < 0) {
        error = "cannot listen on port " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // Reads back the port the system chose when `port` was 0.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return std::unique_ptr<TcpListener>(new TcpListener(fd, ntohs(address.sin_port)));
}

std::unique_ptr<TcpStream> TcpListener::Accept(int timeoutMs) {
    if (!WaitFor(fd_, POLLIN, timeoutMs)) return nullptr;
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return nullptr;
    SetNoDelay(fd);
    return std::make_unique<TcpStream>(fd);
}

bool SplitHostPort(const std::string& text, std::string& host, std::uint16_t& port,
                   std::string& error) {
    // The last colon splits, so a host containing colons stays whole: "::1:1234" gives host "::1"
    // and port 1234.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        error = "expected HOST:PORT, got \"" + text + "\"";
        return false;
    }
    const std::string digits = text.substr(colon + 1);
    unsigned long value = 0;
    for (char c : digits) {
        // Checked before each digit is added: value is at most 65535 then, so value * 10 + 9
        // cannot overflow on a long digit string.
        if (c < '0' || c > '9' || value > 65535) {
            error = "bad port in \"" + text + "\"";
            return false;
        }
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    // Port 0 is refused here, though Listen takes it to mean any free port.
    if (value == 0 || value > 65535) {
        error = "bad port in \"" + text + "\"";
        return false;
    }
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace tavik
