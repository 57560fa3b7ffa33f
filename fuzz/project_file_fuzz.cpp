// Project files (".psa") as the memory editor opens them: from a file, every
// count and size checked before a record is taken. A project that loads saves
// to a file that loads as the same project.
#include <cstdint>
#include <vector>

#include "address_texts.h"
#include "fuzz_support.h"
#include "labels/project_file.h"

namespace {

using namespace tavik;

void CheckSame(const ProjectData& a, const ProjectData& b) {
    TAVIK_FUZZ_CHECK(a.marks == b.marks);
    TAVIK_FUZZ_CHECK(fuzz::UsedTexts(a.labels) == fuzz::UsedTexts(b.labels));
    TAVIK_FUZZ_CHECK(fuzz::UsedTexts(a.comments) == fuzz::UsedTexts(b.comments));
    TAVIK_FUZZ_CHECK(a.observe == b.observe);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile file("fuzz.psa");

    ProjectData fromBytes;
    const ProjectStatus decoded = DecodeProject(fuzz::Bytes(data, size), fromBytes);
    ProjectData fromFile;
    const ProjectStatus read = ReadProjectFile(file.Write(fuzz::Bytes(data, size)), fromFile);
    TAVIK_FUZZ_CHECK(read.error == decoded.error);
    if (!decoded.ok()) {
        TAVIK_FUZZ_CHECK(!decoded.reason.empty());
        TAVIK_FUZZ_CHECK(fromBytes.marks.empty() && fromBytes.labels.UsedCount() == 0);
        return 0;
    }
    CheckSame(fromBytes, fromFile);

    TAVIK_FUZZ_CHECK(fromBytes.marks.size() <= kMarkCapacity);
    for (std::size_t i = 1; i < fromBytes.marks.size(); ++i)
        TAVIK_FUZZ_CHECK(fromBytes.marks[i - 1] < fromBytes.marks[i]);
    fuzz::CheckTable(fromBytes.labels);
    fuzz::CheckTable(fromBytes.comments);
    for (const WatchSlot& slot : fromBytes.observe)
        TAVIK_FUZZ_CHECK(SanitizeWatchSlot(slot) == slot);

    // Into the editor's tables, and saved again.
    const ProjectData loaded = fromBytes;
    MarkList marks;
    LabelTable labels;
    CommentTable comments;
    ApplyProject(fromBytes, marks, labels, comments);
    TAVIK_FUZZ_CHECK(marks.Addresses() == loaded.marks);
    const std::vector<std::uint8_t> saved = EncodeProject(marks, labels, comments, loaded.observe);
    TAVIK_FUZZ_CHECK(saved.size() <= kMaxProjectBytes);
    ProjectData again;
    TAVIK_FUZZ_CHECK(DecodeProject(saved, again).ok());
    CheckSame(loaded, again);
    return 0;
}
