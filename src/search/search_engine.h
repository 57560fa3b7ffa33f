#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "search/hunt_state.h"
#include "search/search_step.h"
#include "search/search_types.h"

namespace tavik {

// Reads `count` bytes of main RAM at byte `offset` (0..0x1FFFFF) into `into`;
// false when the read failed. The link in the program, files off-line, fakes in tests.
using RamReader =
    std::function<bool(std::uint32_t offset, std::uint32_t count, std::uint8_t* into)>;
// Progress position 0..32 while a snapshot or a dump runs.
using ProgressSink = std::function<void(int position)>;

enum class CompareOutcome {
    Kept,           // some candidates survived: a new snapshot is stored
    NoneKept,       // nothing survived: the state is as it was
    SnapshotsFull,  // 32 snapshots exist: nothing was compared
    OutOfMemory,    // the new snapshot could not be stored: the state is as it was
    BadReference,   // SameAsSnapshot with a snapshot index that does not exist
};

// The code search without any window or link: the 2 MB memory image, the
// candidate map, the 32 snapshot slots, the counters and the history.
//
// Cells are `width` bytes at offsets that are multiples of the width; element
// i is the cell at offset i * width. The candidate map keeps one state byte per
// element (0 none, 1 candidate, 2 failed during the comparison in progress).
// Snapshot k holds, for each candidate in ascending order, its value when
// snapshot k was taken, as `width` little-endian bytes.
class SearchEngine {
  public:
    static constexpr std::uint32_t kImageSize = kMainRamSize;

    SearchEngine();

    SearchParameters params;

    int SnapshotCount() const { return snapshotCount_; }
    int SearchNumber() const { return searchNumber_; }
    std::uint32_t ResultCount() const { return resultCount_; }
    std::span<const HistoryRecord> History() const { return {history_.data(), historyCount_}; }
    // The range and width of the search under way (taken at its first
    // snapshot, so a later change of `params` cannot misalign the snapshots),
    // or those of `params` while no search is under way.
    const SearchParameters& Geometry() const { return snapshotCount_ != 0 ? geometry_ : params; }
    int WidthCode() const { return Geometry().widthCode; }
    std::uint32_t Width() const { return WidthOf(WidthCode()); }

    // Element indices of the search range, both inclusive.
    std::uint32_t FirstIndex() const { return (Geometry().start & kRamOffsetMask) / Width(); }
    std::uint32_t LastIndex() const { return (Geometry().end & kRamOffsetMask) / Width(); }
    // A known width and a range that does not run backwards.
    bool RangeIsValid() const;

    std::span<std::uint8_t> Image() { return image_; }
    std::span<const std::uint8_t> Image() const { return image_; }
    // A second 2 MB area, free between operations (dump staging, comparisons).
    std::span<std::uint8_t> Scratch() { return scratch_; }
    // The scratch area becomes the image (a whole dump was loaded into it).
    void AdoptScratchAsImage() { image_.swap(scratch_); }

    // True when the next snapshot reads only the candidates' cells.
    bool ReadsCandidatesOnly() const {
        return snapshotCount_ != 0 && resultCount_ < kCandidateReadThreshold;
    }
    // Refreshes the image from `read`: the candidates' cells one read each, or
    // the whole range in 32 pieces. Stops at the first failed read and returns
    // false; the bytes read so far stay in the image, nothing else changes.
    bool ReadSnapshot(const RamReader& read, const ProgressSink& progress);

    // Every element of the range becomes a candidate; snapshot 0 is stored.
    void BuildFirstSnapshot(SearchMode mode);
    // Compares the image with the reference snapshot and keeps the survivors.
    CompareOutcome Compare(SearchMode mode);
    // Takes back the last comparison: the candidates, snapshots, history and
    // counters become what they were before it. False when there is none (or
    // memory ran out; then nothing changed).
    bool Undo();
    // Takes the last undone comparison again; a new comparison forgets them.
    bool Redo();
    bool CanUndo() const { return !undo_.empty(); }
    std::size_t UndoableSteps() const { return undo_.size(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Bytes the undo and redo records hold now.
    std::size_t UndoBytes() const;

    // The search under way (there must be one) as a hunt to keep.
    HuntState SaveHunt() const;
    // Replaces the search with `hunt` when HuntStateFault finds nothing wrong
    // with it; else (or when memory runs out) nothing changes.
    bool RestoreHunt(HuntState hunt);

    // Back to no search (the image and the map stay; the next start clears the map).
    void Reset();

    // Value of the j-th candidate in snapshot `slot`.
    std::uint32_t SnapshotValue(int slot, std::uint32_t j) const;
    // Byte offsets of the candidates in ascending order.
    std::vector<std::uint32_t> CandidateOffsets() const;
    // Bytes the snapshot arrays hold now.
    std::size_t SnapshotBytes() const;

  private:
    void AppendHistory(SearchMode mode);
    void CompactOlderSnapshots();
    // Snapshots 0..count-1.
    std::vector<std::vector<std::uint8_t>*> Older(int count);

    SearchParameters geometry_;
    std::vector<std::uint8_t> image_;
    std::vector<std::uint8_t> scratch_;
    std::vector<std::uint8_t> states_;  // one byte per element index
    std::array<std::vector<std::uint8_t>, kMaxSnapshots> snapshots_;
    std::array<HistoryRecord, kMaxSnapshots> history_{};
    std::size_t historyCount_ = 0;
    int snapshotCount_ = 0;
    int searchNumber_ = 0;
    std::uint32_t resultCount_ = 0;
    std::deque<SearchStep> undo_;  // oldest first
    std::deque<SearchStep> redo_;  // the last undone last
};

}  // namespace tavik
