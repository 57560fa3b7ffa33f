/*
 * Turns the marks, labels, comments and observe windows into the project file's bytes and back,
 * and reads or writes that file on disk. EncodeProject writes the blocks in file order with Put32,
 * PutTexts and EncodeSlot. DecodeProject walks the bytes twice with a Cursor: first it checks
 * every count and size with CheckBlock and the end marker, then it reads the records into a local
 * ProjectData. Only after both passes succeed is the caller's `out` replaced. ApplyProject then
 * puts the result into the live tables.
 */
#include "labels/project_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "results/whole_file.h"
#include "watch/watch_record.h"

namespace tavik {

namespace {

constexpr std::size_t kWatchTitleField = 64;

// Lowest byte first: 0x12345678 is appended as 78 56 34 12.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A text and zeros up to the end of its field, so equal tables give equal files.
void PutField(std::vector<std::uint8_t>& out, std::string_view text, std::size_t field) {
    // The field is first filled with zeros, then the text is copied over its start, so the text
    // must be no longer than `field`.
    const std::size_t at = out.size();
    out.resize(at + field, 0);
    std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

void PutTexts(std::vector<std::uint8_t>& out, const AddressTextTable& table) {
    // The count is of used slots only, matching the records the loop below writes.
    Put32(out, static_cast<std::uint32_t>(table.UsedCount()));
    for (const auto& slot : table.slotList()) {
        if (!slot.used) continue;
        Put32(out, slot.address);
        PutField(out, slot.text, table.fieldBytes());
    }
}

// Reads the file front to back; every Take first checks the bytes are there.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // U32 and Take do no bounds checks of their own; callers must check left() first, as
    // CheckBlock does.
    std::size_t left() const { return bytes_.size() - at_; }
    std::uint32_t U32() {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += 4;
        return value;
    }
    std::span<const std::uint8_t> Take(std::size_t count) {
        const auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

ProjectStatus Damaged(std::string reason) {
    return {ProjectError::Damaged, std::move(reason)};
}

// One counted block: its count within `capacity` and all its records present.
ProjectStatus CheckBlock(Cursor& cursor, const char* what, std::size_t capacity,
                         std::size_t recordBytes, std::uint32_t& count) {
    if (cursor.left() < 4) return Damaged(std::string("the file ends before the count of ") + what);
    count = cursor.U32();
    if (count > capacity)
        return Damaged(std::to_string(count) + " " + what + " (at most " +
                       std::to_string(capacity) + ")");
    // Dividing instead of multiplying count by recordBytes keeps a huge count from overflowing:
    // with 50 bytes left and 20-byte records, only 2 fit, so a count of 3 is refused.
    if (cursor.left() / recordBytes < count)
        return Damaged(std::string("the file ends inside the ") + what);
    return {};
}

WatchSlot DecodeSlot(std::span<const std::uint8_t> bytes) {
    // `bytes` must hold at least kWatchRecordSize bytes; its first 64 bytes are the title.
    std::span<const std::uint8_t, kWatchRecordSize> record(bytes.data(), kWatchRecordSize);
    WatchSlot slot = DecodeWatchRecord(record);
    const std::string_view title =
        Cp932Fit(AsText(bytes.first(kWatchTitleField)), kWatchTitleField - 1);
    slot.title = Cp932ToUtf8(title);
    return SanitizeWatchSlot(slot);
}

void EncodeSlot(std::vector<std::uint8_t>& out, const WatchSlot& slot) {
    WatchRecord record = EncodeWatchRecord(slot);
    const std::string title = Utf8ToCp932(WatchTitle(slot.title));
    const std::string_view fitted = Cp932Fit(title, kWatchTitleField - 1);
    // The title part of the encoded record is cleared, then refilled with at most 63 bytes, so at
    // least one zero always ends it.
    std::fill(record.begin(), record.begin() + kWatchTitleField, 0);
    std::copy(fitted.begin(), fitted.end(), record.begin());
    out.insert(out.end(), record.begin(), record.end());
}

}  // namespace

std::vector<std::uint8_t> EncodeProject(const MarkList& marks, const LabelTable& labels,
                                        const CommentTable& comments,
                                        const WatchSlotTable& observe) {
    static_assert(sizeof kProjectSignature == kProjectSignatureBytes);  // the zero included
    std::vector<std::uint8_t> out(std::begin(kProjectSignature), std::end(kProjectSignature));
    // With 92-byte window records, a project with no marks, labels or comments is
    // 16+4+4+4+4+8·92+4 = 772 bytes.
    out.reserve(kEmptyProjectBytes + 4 * marks.Count() + kLabelRecordBytes * labels.UsedCount() +
                kCommentRecordBytes * comments.UsedCount());
    Put32(out, static_cast<std::uint32_t>(marks.Count()));
    for (const PsxAddress mark : marks.Addresses()) Put32(out, mark);
    PutTexts(out, labels);
    PutTexts(out, comments);
    // The count written is always kWatchSlotCount, whatever the slots hold.
    Put32(out, kWatchSlotCount);
    for (const WatchSlot& slot : observe) EncodeSlot(out, slot);
    Put32(out, kProjectEndMarker);
    return out;
}

ProjectStatus DecodeProject(std::span<const std::uint8_t> bytes, ProjectData& out) {
    // The signature is checked before the size, so an oversized file that is not a project at all
    // reports NotAProject.
    if (bytes.size() < kProjectSignatureBytes ||
        std::memcmp(bytes.data(), kProjectSignature, kProjectSignatureBytes) != 0)
        return {ProjectError::NotAProject, "not a project file (no \"PSX Disassemble\" signature)"};
    if (bytes.size() > kMaxProjectBytes)
        return Damaged("larger than any project file (" + std::to_string(bytes.size()) +
                       " bytes, at most " + std::to_string(kMaxProjectBytes) + ")");

    // First the whole layout: counts, sizes and the end marker.
    Cursor check(bytes);
    // Only the signature is skipped here; the count that follows is read by the first CheckBlock.
    check.Take(kProjectSignatureBytes);
    std::uint32_t marks = 0, labels = 0, comments = 0, windows = 0;
    struct Block {
        const char* what;
        std::size_t capacity;
        std::size_t recordBytes;
        std::uint32_t& count;
    };
    const Block blocks[] = {
        {"marks", kMarkCapacity, 4, marks},
        {"labels", kAddressTextCapacity, kLabelRecordBytes, labels},
        {"comments", kAddressTextCapacity, kCommentRecordBytes, comments},
        {"observe windows", kWatchSlotCount, kWatchRecordSize, windows},
    };
    for (const Block& block : blocks) {
        ProjectStatus status =
            CheckBlock(check, block.what, block.capacity, block.recordBytes, block.count);
        if (!status.ok()) return status;
        // Skips the records so the cursor lands on the next block's count; CheckBlock has already
        // made sure they are there.
        check.Take(block.recordBytes * block.count);
    }
    if (check.left() < 4) return Damaged("the end marker FFFFFFFF is missing");
    if (check.U32() != kProjectEndMarker) return Damaged("the end marker is not FFFFFFFF");
    if (check.left() != 0)
        return Damaged(std::to_string(check.left()) + " bytes after the end marker");

    // Then the records, into a project of its own.
    ProjectData data;
    Cursor read(bytes);
    // The second pass can skip and read without checks because the first pass proved the whole
    // layout; this skips the signature and the marks count.
    read.Take(kProjectSignatureBytes + 4);
    data.marks.reserve(marks);
    for (std::uint32_t i = 0; i < marks; ++i) data.marks.push_back(read.U32());
    std::sort(data.marks.begin(), data.marks.end());
    // A file may list a mark twice or out of order; sort plus unique turns 8, 4, 8 into 4, 8.
    data.marks.erase(std::unique(data.marks.begin(), data.marks.end()), data.marks.end());
    // Skips the labels count, already known from the first pass.
    read.Take(4);
    for (std::uint32_t i = 0; i < labels; ++i) {
        const PsxAddress address = read.U32();
        data.labels.AddLoaded(address, AsText(read.Take(kLabelFieldBytes)));
    }
    read.Take(4);
    for (std::uint32_t i = 0; i < comments; ++i) {
        const PsxAddress address = read.U32();
        data.comments.AddLoaded(address, AsText(read.Take(kCommentFieldBytes)));
    }
    read.Take(4);
    for (std::uint32_t i = 0; i < windows; ++i)
        data.observe[i] = DecodeSlot(read.Take(kWatchRecordSize));
    // `out` is touched only here, after every check has passed.
    out = std::move(data);
    return {};
}

ProjectStatus ReadProjectFile(const std::string& path, ProjectData& out) {
    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(path, kMaxProjectBytes, bytes)) {
        case FileStatus::Ok:
            return DecodeProject(bytes, out);
        // A file over the limit is reported as damaged, like an oversized buffer in DecodeProject.
        case FileStatus::WrongSize:
            return Damaged("larger than any project file (at most " +
                           std::to_string(kMaxProjectBytes) + " bytes)");
        // Any other read status is reported as CannotOpen.
        default:
            return {ProjectError::CannotOpen, "cannot open the project file"};
    }
}

ProjectStatus WriteProjectFile(const std::string& path, const MarkList& marks,
                               const LabelTable& labels, const CommentTable& comments,
                               const WatchSlotTable& observe) {
    // The whole file is built in memory before anything is written.
    const std::vector<std::uint8_t> bytes = EncodeProject(marks, labels, comments, observe);
    const AtomicWriteResult written = WriteFileAtomically(path, bytes);
    if (!written.ok()) return {ProjectError::CannotWrite, written.reason};
    return {};
}

void ApplyProject(ProjectData& data, MarkList& marks, LabelTable& labels, CommentTable& comments) {
    marks.Clear();
    // Marks go through MarkList::Add, so its own rules apply to each address.
    for (const PsxAddress mark : data.marks) marks.Add(mark);
    // The tables are moved out of `data`, which is left moved-from; data.observe is not touched.
    labels = std::move(data.labels);
    comments = std::move(data.comments);
}

const char* ProjectErrorMessage(ProjectError error) {
    switch (error) {
        case ProjectError::None:
            return "";
        case ProjectError::NotAProject:
            return kNotAProjectFile;
        case ProjectError::CannotWrite:
            return kProjectWriteError;
        case ProjectError::CannotOpen:
        // Both read failures share one message; the detailed reason is not part of it.
        case ProjectError::Damaged:
            break;
    }
    return kProjectReadError;
}

}  // namespace tavik
