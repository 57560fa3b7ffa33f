// Hunt files (".hnt") as Open Hunt and `tavik-tool search --hunt` read them:
// the input once as a whole file, and once as a body wrapped in a right
// header, so that made-up counts get past the CRC to the parser. A hunt that
// is taken saves the same body again, and its steps undo and redo to the end.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "search/hunt_file.h"
#include "search/search_engine.h"

namespace {

using namespace tavik;

void CheckHunt(std::span<const std::uint8_t> file) {
    // 6 MB of buffers: made once, not per input.
    static SearchEngine engine;
    HuntState hunt;
    const HuntFileStatus status = DecodeHunt(file, hunt);
    if (!status.ok()) {
        TAVIK_FUZZ_CHECK(!status.reason.empty());
        TAVIK_FUZZ_CHECK(hunt.snapshots.empty() && hunt.candidates.empty());
        return;
    }
    // The packing of a file written elsewhere may differ; the body may not.
    const std::vector<std::uint8_t> body = EncodeHuntBody(hunt);
    TAVIK_FUZZ_CHECK(engine.RestoreHunt(std::move(hunt)));
    TAVIK_FUZZ_CHECK(EncodeHuntBody(engine.SaveHunt()) == body);
    const std::uint32_t results = engine.ResultCount();
    const std::size_t steps = engine.UndoableSteps();
    for (std::size_t k = 0; k < steps; ++k) TAVIK_FUZZ_CHECK(engine.Undo());
    TAVIK_FUZZ_CHECK(engine.SnapshotCount() >= 1 && engine.ResultCount() >= results);
    for (std::size_t k = 0; k < steps; ++k) TAVIK_FUZZ_CHECK(engine.Redo());
    TAVIK_FUZZ_CHECK(engine.ResultCount() == results);
    TAVIK_FUZZ_CHECK(engine.CandidateOffsets().size() == results);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile file("fuzz.hnt");
    const auto bytes = fuzz::Bytes(data, size);
    CheckHunt(bytes);
    HuntState fromBytes;
    HuntState fromFile;
    TAVIK_FUZZ_CHECK(DecodeHunt(bytes, fromBytes).error ==
                     LoadHunt(file.Write(bytes), fromFile).error);
    CheckHunt(HuntFileFromBody(bytes));
    return 0;
}
