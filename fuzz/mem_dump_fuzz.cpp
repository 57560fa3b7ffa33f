// Memory dumps (".mem") as the code search and the tool's --mem load them.
// The input chooses the file's size (around 2 MB, or small) and the bytes it
// repeats, and one read of the loaded dump; both loaders must agree on what
// a dump is, take its first 2 MB exactly, and leave things alone otherwise.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz_support.h"
#include "protocol/memory_regions.h"
#include "search/memory_dump.h"
#include "tool/mem_dump_source.h"

namespace {

using namespace tavik;

constexpr std::size_t kHead = 10;  // size word, read address, read length

std::uint32_t Le32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

// Bit 0 picks a size within 64 KB of a whole dump, else a short file.
std::size_t FileSize(std::uint32_t word) {
    if ((word & 1) != 0) return kMainRamSize - 0x10000 + (word >> 1) % 0x20001;
    return (word >> 1) % 0x1000;
}

// `pattern` over and over, `size` bytes (zeros without a pattern). Whole
// copies, so a 2 MB file costs little next to the loaders under test.
std::vector<std::uint8_t> Repeat(std::span<const std::uint8_t> pattern, std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    if (pattern.empty() || size == 0) return bytes;
    std::size_t filled = std::min(pattern.size(), size);
    std::memcpy(bytes.data(), pattern.data(), filled);
    while (filled < size) {
        const std::size_t piece = std::min(filled - filled % pattern.size(), size - filled);
        std::memcpy(bytes.data() + filled, bytes.data(), piece);
        filled += piece;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile file("fuzz.mem");
    static SearchEngine engine;
    if (size < kHead) return 0;

    const std::size_t fileSize = FileSize(Le32(data));
    const PsxAddress readAt = Le32(data + 4);
    const std::uint32_t readLength = std::uint32_t{data[8]} | std::uint32_t{data[9]} << 8;
    const std::vector<std::uint8_t> bytes =
        Repeat(fuzz::Bytes(data + kHead, size - kHead), fileSize);
    const std::string& path = file.Write(bytes);
    const bool whole = fileSize >= kMainRamSize;

    // The code search's loader: the bar moves 1 to 32 whatever the file holds.
    const std::vector<std::uint8_t> before(engine.Image().begin(), engine.Image().end());
    int progress = 0;
    const FileStatus searchLoad = LoadDumpIntoImage(engine, path, [&](int position) {
        TAVIK_FUZZ_CHECK(position == progress + 1);
        progress = position;
    });
    TAVIK_FUZZ_CHECK(progress == static_cast<int>(kDumpPieces));
    TAVIK_FUZZ_CHECK((searchLoad == FileStatus::Ok) == whole);
    TAVIK_FUZZ_CHECK(whole || searchLoad == FileStatus::WrongSize);
    const auto image = engine.Image();
    TAVIK_FUZZ_CHECK(
        std::memcmp(image.data(), whole ? bytes.data() : before.data(), image.size()) == 0);

    // The tool's loader, and one read through it as the editor's screens read.
    tool::MemDumpSource source;
    TAVIK_FUZZ_CHECK(source.Load(path) == searchLoad);
    std::vector<std::uint8_t> out(readLength);
    const bool read = source.Read(readAt, out, false);
    const MemoryRegion* region = FindRegion(readAt);
    const bool mainRam = region != nullptr && region->last - region->first + 1 == kMainRamSize;
    const std::uint32_t offset = mainRam ? readAt - region->first : 0;
    TAVIK_FUZZ_CHECK(read ==
                     (whole && mainRam && offset + std::size_t{readLength} <= kMainRamSize));
    if (read && !out.empty())
        TAVIK_FUZZ_CHECK(std::memcmp(out.data(), bytes.data() + offset, out.size()) == 0);
    return 0;
}
