/*
 * Turns a result list into the ".rst" byte layout and back, and wraps that in loading from and
 * saving to a path. Decoding checks the header's ranges, then the exact size, then every value's
 * width, and only then replaces the list, so any rejected file leaves the list as it was. Both
 * saves write nothing for an empty list. Each failure is a ResultFileError, which
 * ResultFileMessage turns into text for the user, adding the system's reason after a failed write.
 */
#include "results/result_file.h"

#include "platform/atomic_file.h"
#include "results/whole_file.h"

namespace tavik {

namespace {

// The largest valid file: the header plus kMaxRows rows, each an offset and kMaxValuesPerRow
// values of 4 bytes; LoadResultFile passes it as the read limit.
constexpr std::size_t kMaxResultFileSize =
    kResultHeaderSize + std::size_t{ResultList::kMaxRows} * (ResultList::kMaxValuesPerRow + 1) * 4;

// A save's outcome, with the system's reason of a failed write for the caller.
ResultFileError Saved(const AtomicWriteResult& written, std::string* reason) {
    if (written.ok()) return ResultFileError::None;
    if (reason != nullptr) *reason = written.reason;
    return ResultFileError::CannotWrite;
}

// Least significant byte first: 0x12345678 appends 78 56 34 12.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(word >> (8 * k)));
}

// The inverse of PutWord; the caller keeps at + 3 inside `bytes`, which the decoder's size check
// does for every word it reads.
std::uint32_t GetWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
           (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

}  // namespace

std::vector<std::uint8_t> EncodeResultFile(const ResultList& list) {
    std::vector<std::uint8_t> out;
    // Reserves exactly the encoded size: 12 header bytes plus one offset and ValuesPerRow values
    // per row.
    out.reserve(kResultHeaderSize + static_cast<std::size_t>(list.RowCount()) *
                                        static_cast<std::size_t>(list.ValuesPerRow() + 1) * 4);
    PutWord(out, static_cast<std::uint32_t>(list.WidthCode()));
    PutWord(out, static_cast<std::uint32_t>(list.RowCount()));
    PutWord(out, static_cast<std::uint32_t>(list.ValuesPerRow()));
    // Each row is written as its raw offset followed by its values, the order DecodeResultFile and
    // ResultList::Assign expect.
    for (std::int32_t row = 0; row < list.RowCount(); ++row) {
        PutWord(out, list.Offset(row));
        for (std::int32_t column = 0; column < list.ValuesPerRow(); ++column)
            PutWord(out, list.Value(row, column));
    }
    return out;
}

ResultFileError DecodeResultFile(std::span<const std::uint8_t> bytes, ResultList& list) {
    if (bytes.size() < kResultHeaderSize) return ResultFileError::BadHeader;
    // Taken as signed, as written: a negative count is out of range, not huge.
    const auto widthCode = static_cast<std::int32_t>(GetWord(bytes, 0));
    const auto rows = static_cast<std::int32_t>(GetWord(bytes, 4));
    const auto values = static_cast<std::int32_t>(GetWord(bytes, 8));
    if (widthCode < 0 || widthCode > 2 || rows < 0 || rows > ResultList::kMaxRows || values < 0 ||
        values > ResultList::kMaxValuesPerRow)
        return ResultFileError::BadHeader;
    // One offset word plus `values` words per row: 3 rows of 2 values give 9 words, so the file
    // must be exactly 12 + 36 = 48 bytes.
    const std::size_t words = static_cast<std::size_t>(rows) * static_cast<std::size_t>(values + 1);
    if (bytes.size() != kResultHeaderSize + words * 4) return ResultFileError::SizeMismatch;
    std::vector<std::uint32_t> offsetsAndValues(words);
    // The program writes values of the list's width only; a wider one would
    // overrun its column on screen and in the text export.
    static constexpr std::uint32_t kValueMasks[] = {0xFF, 0xFFFF, 0xFFFFFFFF};
    // Word k is a row's offset when k is a multiple of the stride; only the other words are values
    // and are checked against the width mask.
    const std::size_t stride = static_cast<std::size_t>(values) + 1;
    for (std::size_t k = 0; k < words; ++k) {
        offsetsAndValues[k] = GetWord(bytes, kResultHeaderSize + k * 4);
        // With width code 0 a value of 0x100 fails here, while an offset word of any size passes.
        if (k % stride != 0 && (offsetsAndValues[k] & ~kValueMasks[widthCode]) != 0)
            return ResultFileError::BadValue;
    }
    // Reached only after every check passed.
    list.Assign(widthCode, values, offsetsAndValues);
    return ResultFileError::None;
}

ResultFileError LoadResultFile(const std::string& path, ResultList& list) {
    std::vector<std::uint8_t> bytes;
    // A WrongSize status is reported as SizeMismatch; every other failed read counts as
    // CannotOpen.
    switch (ReadWholeFile(path, kMaxResultFileSize, bytes)) {
        case FileStatus::Ok:
            return DecodeResultFile(bytes, list);
        case FileStatus::WrongSize:
            return ResultFileError::SizeMismatch;
        default:
            return ResultFileError::CannotOpen;
    }
}

ResultFileError SaveResultFile(const std::string& path, const ResultList& list,
                               std::string* reason) {
    // An empty list returns None before any file is created or replaced.
    if (list.Empty()) return ResultFileError::None;
    return Saved(WriteFileAtomically(path, EncodeResultFile(list)), reason);
}

ResultFileError SaveResultText(const std::string& path, const ResultList& list,
                               ResultList::TextRows which, std::int32_t visibleRows,
                               std::string* reason) {
    if (list.Empty()) return ResultFileError::None;
    // `visibleRows` only matters for TextRows::OnScreen, where it limits the rows taken from the
    // top row.
    return Saved(WriteFileAtomically(path, list.Text(which, visibleRows, "\r\n")), reason);
}

std::string ResultFileMessage(ResultFileError error, const std::string& path,
                              std::string_view reason) {
    switch (error) {
        case ResultFileError::None:
            return {};
        case ResultFileError::CannotOpen:
            return "Cannot open the result file\n" + path;
        case ResultFileError::BadHeader:
            return "Not a result file (its header is out of range)\n" + path;
        case ResultFileError::SizeMismatch:
            return "The result file is damaged (its size does not match its header)\n" + path;
        case ResultFileError::BadValue:
            return "The result file is damaged (a value is wider than its list's width)\n" + path;
        case ResultFileError::CannotWrite:
            // Without a reason the message is the fixed write-error text alone; with one,
            // WithReason joins the two on the first line, and the path goes on the next.
            return (reason.empty() ? std::string(kResultWriteError)
                                   : WithReason(kResultWriteError, reason)) +
                   "\n" + path;
    }
    // Reached only for a value outside the enumerators.
    return {};
}

}  // namespace tavik
