/*
 * Runs the memory search on a 2 MB image of main RAM. ReadSnapshot refreshes the image through a
 * RamReader, and BuildFirstSnapshot makes every element of the range a candidate and stores
 * snapshot 0. Each Compare stores the survivors as the next snapshot, records what was dropped in
 * a SearchStep, and compacts the older snapshots to the survivors. Undo and Redo move those steps
 * between two deques. Once a snapshot exists, range and width come from geometry_.
 */
#include "search/search_engine.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

#include "search/compare_kernels.h"

namespace tavik {

namespace {
constexpr std::uint32_t kProgressSteps = 32;
constexpr std::uint32_t kProgressBlock = 0x10000;  // 64 KB of RAM per progress step
}  // namespace

SearchEngine::SearchEngine()
    : image_(kImageSize, 0), scratch_(kImageSize, 0), states_(kImageSize, kNotCandidate) {}

bool SearchEngine::RangeIsValid() const {
    const std::uint32_t start = params.start & kRamOffsetMask;
    const std::uint32_t end = params.end & kRamOffsetMask;
    if (!IsValidWidthCode(params.widthCode) || start > end) return false;
    return start / WidthOf(params.widthCode) <= end / WidthOf(params.widthCode);
}

bool SearchEngine::ReadSnapshot(const RamReader& read, const ProgressSink& progress) {
    const std::uint32_t width = Width();
    if (ReadsCandidatesOnly()) {
        std::uint32_t block = kImageSize;  // none yet
        for (std::uint32_t i = FirstIndex(); i <= LastIndex(); ++i) {
            if (states_[i] == kNotCandidate) continue;
            const std::uint32_t offset = i * width;
            // Progress moves once per 64 KB block holding a candidate: a cell at offset 0x23450 is
            // in block 2 and reports position 3.
            if (offset / kProgressBlock != block) {
                block = offset / kProgressBlock;
                progress(static_cast<int>(block + 1));
            }
            if (!read(offset, width, image_.data() + offset)) return false;
        }
        return true;
    }
    const std::uint32_t base = Geometry().start & kRamOffsetMask;
    const std::uint32_t total = (Geometry().end & kRamOffsetMask) - base + 1;
    // The last piece also takes the remainder: 100 bytes give pieces of 3 and a last read of 3 + 4
    // = 7 bytes. Below 32 bytes every piece is 0, and the count != 0 test leaves only the last
    // read.
    const std::uint32_t piece = total / kProgressSteps;
    const std::uint32_t rest = total - kProgressSteps * piece;
    for (std::uint32_t k = 0; k < kProgressSteps; ++k) {
        progress(static_cast<int>(k + 1));
        const std::uint32_t offset = base + k * piece;
        const std::uint32_t count = k + 1 == kProgressSteps ? piece + rest : piece;
        if (count != 0 && !read(offset, count, image_.data() + offset)) return false;
    }
    return true;
}

void SearchEngine::BuildFirstSnapshot(SearchMode mode) {
    // Reset zeroes the snapshot count, so Geometry() answers from params until snapshotCount_
    // becomes 1 below; geometry_ gets the same values.
    Reset();
    geometry_ = params;
    // The whole map is cleared because Reset leaves it as the last search had it, and elements
    // outside the new range must not stay candidates.
    std::fill(states_.begin(), states_.end(), kNotCandidate);
    const std::uint32_t width = Width();
    const std::uint32_t first = FirstIndex();
    const std::uint32_t last = LastIndex();
    resultCount_ = last - first + 1;
    // Since every element is a candidate, the j-th candidate is element first + j, so snapshot 0
    // is just the image bytes of the range. Start 0x80000100, end 0x801FFFFF and width 2 give
    // first 0x80, last 0xFFFFF and 0xFFF80 values.
    const auto begin = image_.begin() + static_cast<std::ptrdiff_t>(std::size_t{first} * width);
    snapshots_[0].assign(begin,
                         begin + static_cast<std::ptrdiff_t>(std::size_t{resultCount_} * width));
    std::fill(states_.begin() + first, states_.begin() + last + 1, kCandidate);
    snapshotCount_ = 1;
    searchNumber_ = 0;
    AppendHistory(mode);
}

CompareOutcome SearchEngine::Compare(SearchMode mode) {
    if (snapshotCount_ >= kMaxSnapshots) return CompareOutcome::SnapshotsFull;
    const int referenceSlot =
        mode == SearchMode::SameAsSnapshot ? params.snapshotIndex : snapshotCount_ - 1;
    if (referenceSlot < 0 || referenceSlot >= snapshotCount_) return CompareOutcome::BadReference;

    const std::uint32_t first = FirstIndex();
    const std::uint32_t last = LastIndex();
    const ComparePass pass{image_.data(),
                           states_.data(),
                           snapshots_[static_cast<std::size_t>(referenceSlot)].data(),
                           scratch_.data(),
                           first,
                           last,
                           {static_cast<std::uint32_t>(params.lo),
                            static_cast<std::uint32_t>(params.hi), params.bitCount}};
    // The kernel's return is taken as the number of survivors, whose values are read back from the
    // front of scratch_ below. Cells it rejected stay marked kFailed in states_.
    const std::uint32_t kept = PickCompareKernel(WidthCode(), mode)(pass);

    auto restoreFailed = [&] { ReplaceStates(states_.data(), first, last, kFailed, kCandidate); };
    if (kept == 0) {
        restoreFailed();
        return CompareOutcome::NoneKept;
    }
    auto& slot = snapshots_[static_cast<std::size_t>(snapshotCount_)];
    SearchStep step;
    // Both allocations can throw. Counters, history and undo records change only after both
    // succeed, so a failure needs just the emptied slot and the restored map.
    try {
        slot.assign(scratch_.begin(),
                    scratch_.begin() + static_cast<std::ptrdiff_t>(std::size_t{kept} * Width()));
        // Recorded before compaction, while the older snapshots still hold one value per state 1
        // or 2 element, including the values about to be dropped.
        step = RecordDroppedCells(WidthCode(), states_.data(), first, last, Older(snapshotCount_));
    } catch (const std::bad_alloc&) {
        slot = {};
        restoreFailed();
        return CompareOutcome::OutOfMemory;
    }
    // The counters move before AppendHistory so that the new record carries the new result count.
    ++snapshotCount_;
    ++searchNumber_;
    resultCount_ = kept;
    AppendHistory(mode);
    // Compaction removes the dropped values from all snapshots but the newest and turns kFailed
    // into kNotCandidate, closing the comparison.
    CompactOlderSnapshots();
    undo_.push_back(std::move(step));
    // Only kUndoDepth steps are kept, the oldest forgotten first. A new comparison makes the
    // undone steps unreachable, so redo_ is cleared.
    if (undo_.size() > kUndoDepth) undo_.pop_front();
    redo_.clear();
    return CompareOutcome::Kept;
}

std::vector<std::vector<std::uint8_t>*> SearchEngine::Older(int count) {
    std::vector<std::vector<std::uint8_t>*> older;
    for (int k = 0; k < count; ++k) older.push_back(&snapshots_[static_cast<std::size_t>(k)]);
    return older;
}

bool SearchEngine::Undo() {
    if (undo_.empty()) return false;
    SearchStep& step = undo_.back();
    const int newest = snapshotCount_ - 1;
    std::vector<std::vector<std::uint8_t>> merged;
    try {
        // The merged copies are built in full before anything changes, so running out of memory
        // returns false with the search untouched.
        merged = RestoreDroppedValues(WidthCode(), states_.data(), FirstIndex(), LastIndex(), step,
                                      Older(newest));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int k = 0; k < newest; ++k)
        snapshots_[static_cast<std::size_t>(k)] = std::move(merged[static_cast<std::size_t>(k)]);
    step.snapshot = std::exchange(snapshots_[static_cast<std::size_t>(newest)], {});
    step.record = history_[--historyCount_];
    // Dropped cells are kNotCandidate after compaction. Making them candidates again matches the
    // merged snapshots, which now hold one value per candidate.
    step.ForEachDropped([this](std::uint32_t i) { states_[i] = kCandidate; });
    resultCount_ += step.droppedCount;
    --snapshotCount_;
    --searchNumber_;
    redo_.push_back(std::move(step));
    undo_.pop_back();
    return true;
}

bool SearchEngine::Redo() {
    if (redo_.empty()) return false;
    SearchStep& step = redo_.back();
    // Marking the dropped cells kFailed lets CompactOlderSnapshots strip their values from the
    // older snapshots and retire them, as after the original comparison. The step keeps its
    // droppedValues for a later Undo.
    step.ForEachDropped([this](std::uint32_t i) { states_[i] = kFailed; });
    snapshots_[static_cast<std::size_t>(snapshotCount_)] = std::exchange(step.snapshot, {});
    history_[historyCount_++] = step.record;
    ++snapshotCount_;
    ++searchNumber_;
    resultCount_ -= step.droppedCount;
    CompactOlderSnapshots();
    undo_.push_back(std::move(step));
    redo_.pop_back();
    return true;
}

std::size_t SearchEngine::UndoBytes() const {
    std::size_t bytes = 0;
    for (const auto& step : undo_) bytes += step.Bytes();
    for (const auto& step : redo_) bytes += step.Bytes();
    return bytes;
}

void SearchEngine::CompactOlderSnapshots() {
    const std::uint32_t first = FirstIndex();
    const std::uint32_t last = LastIndex();
    // The newest snapshot is skipped because it was built from the survivors only.
    for (int k = 0; k + 1 < snapshotCount_; ++k) {
        auto& values = snapshots_[static_cast<std::size_t>(k)];
        const std::uint32_t kept =
            CompactSnapshot(WidthCode(), states_.data(), first, last, values.data());
        values.resize(std::size_t{kept} * Width());
        values.shrink_to_fit();
    }
    ReplaceStates(states_.data(), first, last, kFailed, kNotCandidate);
}

void SearchEngine::AppendHistory(SearchMode mode) {
    if (historyCount_ >= history_.size()) return;
    history_[historyCount_++] = {static_cast<std::int32_t>(mode),
                                 static_cast<std::int32_t>(resultCount_),
                                 params.lo,
                                 params.hi,
                                 params.bitCount,
                                 params.snapshotIndex};
}

HuntState SearchEngine::SaveHunt() const {
    HuntState hunt;
    hunt.params = params;
    // Range and width come from geometry_, the values the snapshots were taken with, not from
    // params, which may have changed since.
    hunt.params.start = geometry_.start;
    hunt.params.end = geometry_.end;
    hunt.params.widthCode = geometry_.widthCode;
    const std::uint32_t first = FirstIndex();
    const std::uint32_t cells = LastIndex() - first + 1;
    // Candidates are packed as a bitmap, bit k for element first + k: 10 cells need (10 + 7) / 8 =
    // 2 bytes.
    hunt.candidates.assign((cells + 7) / 8, 0);
    for (std::uint32_t k = 0; k < cells; ++k)
        if (states_[first + k] != kNotCandidate)
            hunt.candidates[k / 8] |= static_cast<std::uint8_t>(1u << (k % 8));
    hunt.snapshots.assign(snapshots_.begin(), snapshots_.begin() + snapshotCount_);
    hunt.history.assign(history_.begin(),
                        history_.begin() + static_cast<std::ptrdiff_t>(historyCount_));
    hunt.steps.assign(undo_.begin(), undo_.end());
    return hunt;
}

bool SearchEngine::RestoreHunt(HuntState hunt) {
    if (!HuntStateFault(hunt).empty()) return false;
    std::deque<SearchStep> steps;
    // The steps are moved into a deque before Reset, so a failed allocation also leaves the
    // current search intact.
    try {
        steps.assign(std::make_move_iterator(hunt.steps.begin()),
                     std::make_move_iterator(hunt.steps.end()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    Reset();
    params = hunt.params;
    geometry_ = hunt.params;
    const std::uint32_t first = FirstIndex();
    const std::uint32_t cells = LastIndex() - first + 1;
    std::fill(states_.begin(), states_.end(), kNotCandidate);
    resultCount_ = 0;
    for (std::uint32_t k = 0; k < cells; ++k) {
        if ((hunt.candidates[k / 8] >> (k % 8) & 1) == 0) continue;
        states_[first + k] = kCandidate;
        ++resultCount_;
    }
    snapshotCount_ = static_cast<int>(hunt.snapshots.size());
    std::move(hunt.snapshots.begin(), hunt.snapshots.end(), snapshots_.begin());
    historyCount_ = hunt.history.size();
    std::copy(hunt.history.begin(), hunt.history.end(), history_.begin());
    // Snapshot 0 is search number 0, and every kept comparison adds one snapshot and one number,
    // so the number follows from the count.
    searchNumber_ = snapshotCount_ - 1;
    undo_ = std::move(steps);
    return true;
}

void SearchEngine::Reset() {
    for (auto& slot : snapshots_) slot = {};
    snapshotCount_ = 0;
    searchNumber_ = 0;
    resultCount_ = 0;
    historyCount_ = 0;
    undo_.clear();
    redo_.clear();
}

std::uint32_t SearchEngine::SnapshotValue(int slot, std::uint32_t j) const {
    const auto& values = snapshots_[static_cast<std::size_t>(slot)];
    // j is the candidate's rank among the candidates, not its element index; its value sits at j *
    // Width() in the compacted snapshot.
    return LoadCell(WidthCode(), values.data() + std::size_t{j} * Width());
}

std::vector<std::uint32_t> SearchEngine::CandidateOffsets() const {
    std::vector<std::uint32_t> offsets;
    if (snapshotCount_ == 0) return offsets;
    offsets.reserve(resultCount_);
    for (std::uint32_t i = FirstIndex(); i <= LastIndex(); ++i)
        if (states_[i] != kNotCandidate) offsets.push_back(i * Width());
    return offsets;
}

std::size_t SearchEngine::SnapshotBytes() const {
    std::size_t bytes = 0;
    for (const auto& slot : snapshots_) bytes += slot.capacity();
    return bytes;
}

}  // namespace tavik
