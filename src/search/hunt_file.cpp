/*
 * Converts a HuntState to the hunt file format and back. EncodeHuntBody writes the body as
 * little-endian 32-bit numbers and size-prefixed blocks. HuntFileFromBody puts the signature,
 * version, body size and CRC in front, then packs the body. DecodeHunt reverses this: it checks
 * the signature and header, unpacks to the stated size, checks the CRC and reads with BodyReader,
 * which stops at the end of the data. It then requires every byte consumed and HuntStateFault
 * empty before replacing the caller's state. LoadHunt and SaveHunt add the file I/O, and
 * HuntFileMessage turns a status into user text.
 */
#include "search/hunt_file.h"

#include <cstring>

#include "platform/atomic_file.h"
#include "results/whole_file.h"
#include "search/byte_packing.h"
#include "search/search_messages.h"

namespace tavik {

namespace {

// The signature is followed by version, body size and CRC, 4 bytes each: 8 + 12 = 20 bytes before
// the packed body.
constexpr std::size_t kHeaderBytes = kHuntSignatureBytes + 12;
// More than 32 snapshots and 16 steps of the whole RAM can hold.
constexpr std::size_t kMaxHuntBytes = std::size_t{1} << 30;
// Per record: mode, results, lo, hi, bitCount and snapshotIndex.
constexpr int kRecordFields = 6;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Least significant byte first: 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutBlock(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
    Put32(out, static_cast<std::uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void PutBlocks(std::vector<std::uint8_t>& out, const std::vector<std::vector<std::uint8_t>>& list) {
    Put32(out, static_cast<std::uint32_t>(list.size()));
    for (const auto& bytes : list) PutBlock(out, bytes);
}

// Reads the body front to back; a read past its end sets `short` and gives
// zeros, so a count is never trusted beyond the bytes that are there.
class BodyReader {
  public:
    explicit BodyReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Short() const { return short_; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    std::uint32_t U32() {
        // Once short_ is set, Has fails for every later read, so all reads after a shortfall
        // return zero and the position stops moving.
        if (!Has(4)) return 0;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes_[at_ + i]} << (8 * i);
        at_ += 4;
        return value;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::vector<std::uint8_t> Block() {
        const std::uint32_t size = U32();
        // A block whose stated size exceeds the remaining bytes yields an empty vector and marks
        // the reader short.
        if (!Has(size)) return {};
        const auto part = bytes_.subspan(at_, size);
        at_ += size;
        return {part.begin(), part.end()};
    }
    // A count of items of at least `itemBytes` each, at most `limit`.
    std::uint32_t Count(std::size_t itemBytes, std::size_t limit) {
        const std::uint32_t count = U32();
        // Rejects a count before anything is allocated for it: 1000 records of 24 bytes need 24000
        // bytes left. A huge forged count thus cannot drive a resize.
        if (count > limit || count * itemBytes > bytes_.size() - at_) short_ = true;
        return short_ ? 0 : count;
    }
    std::vector<std::vector<std::uint8_t>> Blocks(std::size_t limit) {
        // Each block takes at least its 4-byte size prefix, hence an item size of 4.
        std::vector<std::vector<std::uint8_t>> list(Count(4, limit));
        for (auto& bytes : list) bytes = Block();
        return list;
    }

  private:
    bool Has(std::size_t count) {
        // at_ only advances after a successful check, so it never exceeds the size and the
        // subtraction cannot wrap.
        if (bytes_.size() - at_ < count) short_ = true;
        return !short_;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool short_ = false;
};

HuntFileStatus Damaged(std::string reason) {
    return {HuntFileError::Damaged, std::move(reason)};
}

// Fields are read in exactly the order EncodeHuntBody writes them; changing one side requires the
// same change on the other.
HuntState ReadBody(BodyReader& in) {
    HuntState hunt;
    SearchParameters& p = hunt.params;
    p.start = in.U32();
    p.end = in.U32();
    p.widthCode = in.I32();
    p.lo = in.I32();
    p.hi = in.I32();
    p.bitCount = in.U32();
    p.snapshotIndex = in.I32();
    // A record is at least 6 fields of 4 bytes, and there are at most kMaxSnapshots of them.
    hunt.history.resize(in.Count(4 * kRecordFields, kMaxSnapshots));
    for (HistoryRecord& record : hunt.history)
        record = {in.I32(), in.I32(), in.I32(), in.I32(), in.U32(), in.I32()};
    hunt.candidates = in.Block();
    hunt.snapshots = in.Blocks(kMaxSnapshots);
    // A step is at least 16 bytes: two numbers plus the bitmap's size prefix and the value list's
    // count.
    hunt.steps.resize(in.Count(16, kUndoDepth));
    for (SearchStep& step : hunt.steps) {
        step.firstDropped = in.U32();
        step.droppedCount = in.U32();
        step.droppedBits = in.Block();
        step.droppedValues = in.Blocks(kMaxSnapshots);
    }
    return hunt;
}

}  // namespace

std::vector<std::uint8_t> EncodeHunt(const HuntState& hunt) {
    return HuntFileFromBody(EncodeHuntBody(hunt));
}

std::vector<std::uint8_t> EncodeHuntBody(const HuntState& hunt) {
    std::vector<std::uint8_t> body;
    const SearchParameters& p = hunt.params;
    // Each value is widened to int64 so signed and unsigned fields fit one list, then cut to 32
    // bits; lo = -5 is written as 0xFFFFFFFB.
    for (const std::int64_t value :
         {std::int64_t{p.start}, std::int64_t{p.end}, std::int64_t{p.widthCode}, std::int64_t{p.lo},
          std::int64_t{p.hi}, std::int64_t{p.bitCount}, std::int64_t{p.snapshotIndex}})
        Put32(body, static_cast<std::uint32_t>(value));
    Put32(body, static_cast<std::uint32_t>(hunt.history.size()));
    for (const HistoryRecord& r : hunt.history)
        for (const std::int32_t value : {r.mode, r.results, r.lo, r.hi,
                                         static_cast<std::int32_t>(r.bitCount), r.snapshotIndex})
            Put32(body, static_cast<std::uint32_t>(value));
    PutBlock(body, hunt.candidates);
    PutBlocks(body, hunt.snapshots);
    Put32(body, static_cast<std::uint32_t>(hunt.steps.size()));
    for (const SearchStep& step : hunt.steps) {
        Put32(body, step.firstDropped);
        Put32(body, step.droppedCount);
        PutBlock(body, step.droppedBits);
        PutBlocks(body, step.droppedValues);
    }
    return body;
}

std::vector<std::uint8_t> HuntFileFromBody(std::span<const std::uint8_t> body) {
    // Only the 8 signature characters are copied, not the string's terminating NUL.
    std::vector<std::uint8_t> file(kHuntSignature, kHuntSignature + kHuntSignatureBytes);
    Put32(file, kHuntVersion);
    Put32(file, static_cast<std::uint32_t>(body.size()));
    // The CRC covers the unpacked body, so decoding can check it only after unpacking.
    Put32(file, Crc32(body));
    const std::vector<std::uint8_t> packed = PackBytes(body);
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

HuntFileStatus DecodeHunt(std::span<const std::uint8_t> bytes, HuntState& hunt) {
    if (bytes.size() < kHuntSignatureBytes ||
        std::memcmp(bytes.data(), kHuntSignature, kHuntSignatureBytes) != 0)
        return {HuntFileError::NotAHunt, "the signature is not TavikHnt"};
    BodyReader header(bytes.subspan(kHuntSignatureBytes));
    const std::uint32_t version = header.U32();
    const std::uint32_t size = header.U32();
    const std::uint32_t crc = header.U32();
    // Any of the three header reads running out sets Short.
    if (header.Short()) return Damaged("the file ends inside its header");
    // A newer version gets its own error so the message can say the file is newer; an older one
    // counts as damaged.
    if (version > kHuntVersion)
        return {HuntFileError::NewerVersion, "version " + std::to_string(version)};
    if (version != kHuntVersion) return Damaged("version " + std::to_string(version));
    // The stated size is bounded before UnpackBytes is asked for that many bytes.
    if (size > kMaxHuntBytes) return Damaged("larger than any hunt");
    // The packed data starts right after the 20-byte header.
    const auto body = UnpackBytes(bytes.subspan(kHeaderBytes), size);
    if (!body) return Damaged("the packed body is cut short or too long");
    if (Crc32(*body) != crc) return Damaged("the CRC does not match");
    BodyReader in(*body);
    HuntState read = ReadBody(in);
    // Short means a count or size claimed more bytes than the body holds.
    if (in.Short()) return Damaged("a count runs past the end");
    if (!in.AtEnd()) return Damaged("bytes after the last step");
    // The bytes parse, but the state they describe is not consistent.
    if (const std::string fault = HuntStateFault(read); !fault.empty()) return Damaged(fault);
    // On any failure above, the caller's hunt is left as it was.
    hunt = std::move(read);
    return {};
}

HuntFileStatus LoadHunt(const std::string& path, HuntState& hunt) {
    std::vector<std::uint8_t> bytes;
    // The read is capped at kMaxHuntBytes, and WrongSize is reported as an oversized hunt.
    switch (ReadWholeFile(path, kMaxHuntBytes, bytes)) {
        case FileStatus::Ok:
            return DecodeHunt(bytes, hunt);
        case FileStatus::WrongSize:
            return Damaged("larger than any hunt");
        // Any other file status counts as CannotOpen, with no reason text.
        default:
            return {HuntFileError::CannotOpen, {}};
    }
}

HuntFileStatus SaveHunt(const std::string& path, const HuntState& hunt) {
    // The whole file is encoded in memory before anything is written.
    const AtomicWriteResult written = WriteFileAtomically(path, EncodeHunt(hunt));
    if (written.ok()) return {};
    return {HuntFileError::CannotWrite, written.reason};
}

std::string HuntFileMessage(const HuntFileStatus& status, const std::string& path) {
    switch (status.error) {
        case HuntFileError::None:
            return {};
        case HuntFileError::CannotOpen:
            return std::string(kHuntCannotOpen) + "\n" + path;
        case HuntFileError::NotAHunt:
            return std::string(kHuntNotAHunt) + "\n" + path;
        case HuntFileError::NewerVersion:
            return std::string(kHuntNewer) + " (" + status.reason + ")\n" + path;
        case HuntFileError::Damaged:
            return std::string(kHuntDamaged) + " (" + status.reason + ")\n" + path;
        case HuntFileError::WrongWidth:
            return std::string(kHuntWrongWidth) + " (" + status.reason + ")\n" + path;
        case HuntFileError::CannotWrite:
            return WithReason(kDumpWriteError, status.reason) + "\n" + path;
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

}  // namespace tavik
