/*
 * Reads console memory through one short GDB remote session per call: connect, "?" to halt, "m" to
 * read, "D" to detach. Read keeps calls at least kGapMs apart by lastRead_, which is stamped when
 * each call ends; Value builds a little-endian number from Read's bytes, and error_ holds why the
 * last read failed.
 */
#include "e2e/support/console_probe.h"

#include <cstdio>
#include <thread>

#include "gdbwire/hex_text.h"
#include "gdbwire/packet_channel.h"
#include "gdbwire/tcp_stream.h"

namespace tavik::e2e {

namespace {

constexpr int kReplyMs = 10000;

// A send failure, a timeout or a reply marked as an interrupt all give nothing; otherwise only the
// payload is returned.
std::optional<std::string> Ask(PacketChannel& channel, const std::string& request,
                               std::string& error) {
    if (!channel.Send(request, kReplyMs)) {
        error = "\"" + request + "\" not taken: " + channel.error();
        return std::nullopt;
    }
    auto reply = channel.Receive(kReplyMs);
    if (!reply || reply->interrupt) {
        error = "no reply to \"" + request + "\": " + channel.error();
        return std::nullopt;
    }
    return reply->payload;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ConsoleProbe::Read(std::uint32_t address,
                                                            std::uint32_t count) {
    // A default lastRead_ lies long past, so the first read does not wait.
    std::this_thread::sleep_until(lastRead_ + std::chrono::milliseconds(kGapMs));
    // The guard stamps the time on every return, failures included, so the gap counts from the end
    // of each read.
    struct Stamp {
        std::chrono::steady_clock::time_point& at;
        ~Stamp() { at = std::chrono::steady_clock::now(); }
    } stamp{lastRead_};
    auto stream = TcpStream::Connect("127.0.0.1", port_, kReplyMs, error_);
    if (!stream) return std::nullopt;
    PacketChannel channel(*stream);
    if (!Ask(channel, "?", error_)) return std::nullopt;
    char request[32];
    std::snprintf(request, sizeof request, "m%x,%x", address, count);
    const auto hex = Ask(channel, request, error_);
    // Sent even after a failed read so the game is let go; its result is not checked and can only
    // overwrite error_.
    Ask(channel, "D", error_);  // the game plays on
    if (!hex) return std::nullopt;
    auto bytes = HexToBytes(*hex);
    if (!bytes || bytes->size() != count) {
        error_ = "reply to " + std::string(request) + ": " + *hex;
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::uint32_t> ConsoleProbe::Value(std::uint32_t address, int width) {
    const auto bytes = Read(address, static_cast<std::uint32_t>(width));
    if (!bytes) return std::nullopt;
    std::uint32_t value = 0;
    // Example, width 4: bytes 10 27 00 00 give 0x00002710, that is 10000.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | (*bytes)[static_cast<size_t>(i)];
    return value;
}

}  // namespace tavik::e2e
