#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "labels/comment_table.h"
#include "labels/label_table.h"
#include "navigation/mark_list.h"
#include "watch/watch_slot.h"

namespace tavik {

// The project file (".psa"): the analysis state in one pass, all numbers
// 32-bit little-endian. The 16-byte signature "PSX Disassemble" and a zero;
// the marks (count, addresses ascending); the used label slots (count, then
// address and a 16-byte text field each, in slot order); the used comment
// slots likewise with 32-byte fields; the observe windows (count, always 8
// when written, 92 bytes each); the end marker FFFFFFFF. Texts are CP932,
// zero-padded to their field.
inline constexpr char kProjectSignature[] = "PSX Disassemble";
inline constexpr std::size_t kProjectSignatureBytes = 16;
inline constexpr std::uint32_t kProjectEndMarker = 0xFFFFFFFF;
inline constexpr std::size_t kLabelRecordBytes = 4 + kLabelFieldBytes;
inline constexpr std::size_t kCommentRecordBytes = 4 + kCommentFieldBytes;
inline constexpr std::size_t kEmptyProjectBytes = 772;  // nothing in it but 8 undefined windows
// The largest file the counts allow.
inline constexpr std::size_t kMaxProjectBytes =
    kProjectSignatureBytes + 4 + 4 * kMarkCapacity + 4 + kLabelRecordBytes * kAddressTextCapacity +
    4 + kCommentRecordBytes * kAddressTextCapacity + 4 + 92 * kWatchSlotCount + 4;

// Why a file was refused (or could not be written).
enum class ProjectError {
    None,
    CannotOpen,   // missing, a folder, unreadable
    NotAProject,  // the 16-byte signature differs
    Damaged,      // a count over its table, a short file, no end marker, bytes after it
    CannotWrite,
};

struct ProjectStatus {
    ProjectError error = ProjectError::None;
    std::string reason;  // English, one line: what exactly is wrong; for a failed
                         // write the system's reason ("No space left on device")
    bool ok() const { return error == ProjectError::None; }
};

// What a project holds, read in full before any of it replaces the user's.
struct ProjectData {
    std::vector<PsxAddress> marks;  // ascending, no repeats, at most 1000
    LabelTable labels;
    CommentTable comments;
    WatchSlotTable observe;  // sanitised; UTF-8 titles
};

// The file's bytes. Observe titles go to CP932 and are cut to 63 bytes
// without splitting a character.
std::vector<std::uint8_t> EncodeProject(const MarkList& marks, const LabelTable& labels,
                                        const CommentTable& comments,
                                        const WatchSlotTable& observe);

// Trusts nothing: the signature over its 16 bytes, each count against its
// table, the size against the counts and the end marker, before any record is
// taken. Text fields end at their last byte at the latest and never inside a
// character; marks come out sorted without repeats; observe records pass the
// watch sanitiser; labels and comments with an empty text or an address seen
// before are left out (they could never show). `out` is written only on success.
ProjectStatus DecodeProject(std::span<const std::uint8_t> bytes, ProjectData& out);

ProjectStatus ReadProjectFile(const std::string& path, ProjectData& out);
// Through a temporary file in the same folder and a rename, so a failed save
// leaves the old file as it was.
ProjectStatus WriteProjectFile(const std::string& path, const MarkList& marks,
                               const LabelTable& labels, const CommentTable& comments,
                               const WatchSlotTable& observe);

// Puts a read project in place of the marks, labels and comments. The observe
// slots are the caller's to hand to its windows.
void ApplyProject(ProjectData& data, MarkList& marks, LabelTable& labels, CommentTable& comments);

// The message box text (title "Tavik") for a failure; Save Project puts the
// system's reason after kProjectWriteError.
inline constexpr const char* kProjectReadError = "解析ﾌｧｲﾙの読み込みｴﾗｰ";
inline constexpr const char* kNotAProjectFile = "解析ﾌｧｲﾙではありません";
inline constexpr const char* kProjectWriteError = "解析ﾌｧｲﾙの書き込みｴﾗｰ";
const char* ProjectErrorMessage(ProjectError error);

}  // namespace tavik
