/*
 * Packs bytes into runs and literal blocks, unpacks them again with checks against a wrong size or
 * a cut-off stream, and computes a CRC-32 over any byte span. PackBytes scans forward with RunAt,
 * which measures how far the byte at a position repeats, capped at kMaxRun. UnpackBytes reads the
 * control bytes back in the same two forms. The CRC table is built once at compile time.
 */
#include "search/byte_packing.h"

#include <algorithm>
#include <array>

namespace tavik {

namespace {

constexpr std::size_t kMinRun = 3;
constexpr std::size_t kMaxRun = 130;
constexpr std::size_t kMaxLiteral = 128;

// Length of the run that starts at `at`: at least 1, at most kMaxRun, and cut short at the span's
// end.
std::size_t RunAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    const std::size_t end = std::min(bytes.size(), at + kMaxRun);
    std::size_t k = at + 1;
    while (k < end && bytes[k] == bytes[at]) ++k;
    return k - at;
}

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::vector<std::uint8_t> PackBytes(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> packed;
    packed.reserve(bytes.size() / 8);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t run = RunAt(bytes, at);
        if (run >= kMinRun) {
            // Run lengths 3..130 become control bytes 0x80..0xFF; for example AAAAB packs to 0x81
            // 'A', then 0x00 'B'.
            packed.push_back(static_cast<std::uint8_t>(0x80 + run - kMinRun));
            packed.push_back(bytes[at]);
            at += run;
            continue;
        }
        // Bytes up to the next run worth packing.
        std::size_t end = at;
        while (end < bytes.size() && end - at < kMaxLiteral && RunAt(bytes, end) < kMinRun) ++end;
        // The literal count minus one, 0..127, since a literal block holds 1..kMaxLiteral bytes.
        packed.push_back(static_cast<std::uint8_t>(end - at - 1));
        packed.insert(packed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    return packed;
}

std::optional<std::vector<std::uint8_t>> UnpackBytes(std::span<const std::uint8_t> packed,
                                                     std::size_t size) {
    // A damaged size must not reserve more than the packed bytes can give.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::min(size, packed.size() * kMaxRun / 2));
    std::size_t at = 0;
    while (at < packed.size()) {
        const std::uint8_t control = packed[at++];
        const bool run = control >= 0x80;
        const std::size_t count = run ? control - 0x80u + kMinRun : control + 1u;
        const std::size_t needs = run ? 1 : count;
        // Rejects a control byte that promises more input than is left, or more output than
        // `size`; bytes.size() never exceeds size, so the subtraction cannot wrap.
        if (packed.size() - at < needs || size - bytes.size() < count) return std::nullopt;
        if (run)
            bytes.insert(bytes.end(), count, packed[at]);
        else
            bytes.insert(bytes.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                         packed.begin() + static_cast<std::ptrdiff_t>(at + count));
        at += needs;
    }
    // A stream that ends before `size` bytes are produced fails too.
    if (bytes.size() != size) return std::nullopt;
    return bytes;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace tavik
