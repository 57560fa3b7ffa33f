// The memory editor's shared lists: marks, jump history, edited words, follow stack.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "navigation/edited_list.h"
#include "navigation/follow_stack.h"
#include "navigation/jump_history.h"
#include "navigation/mark_list.h"

namespace tavik {
namespace {

// Builds the list through Toggle. Marks come out sorted whatever order the arguments are in.
MarkList MarksAt(std::initializer_list<PsxAddress> addresses) {
    MarkList marks;
    for (const PsxAddress a : addresses) marks.Toggle(a);
    return marks;
}

// Previous and Next are strict. From a mark such as 0x20 they give 0x10 and 0x30, never 0x20
// itself. From 0x25, between marks, they give 0x20 and 0x30.
TEST(MarkList, PreviousAndNextFromTheCaret) {
    const MarkList marks = MarksAt({0x30, 0x10, 0x20});
    struct Case {
        PsxAddress from;
        std::optional<PsxAddress> previous;
        std::optional<PsxAddress> next;
    };
    const Case kCases[] = {
        {0x05, std::nullopt, 0x10}, {0x35, 0x30, std::nullopt}, {0x20, 0x10, 0x30},
        {0x30, 0x20, std::nullopt}, {0x25, 0x20, 0x30},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(marks.Previous(c.from), c.previous);
        EXPECT_EQ(marks.Next(c.from), c.next);
    }
}

TEST(MarkList, ComparesAddressesUnsigned) {
    // Kernel-segment addresses have bit 31 set; they sort above ku, not below.
    const MarkList marks = MarksAt({0x80010000, 0x00001000, 0xBFC00000, 0x1F800000});
    EXPECT_EQ(marks.Addresses(),
              (std::vector<PsxAddress>{0x00001000, 0x1F800000, 0x80010000, 0xBFC00000}));
    EXPECT_EQ(marks.Next(0x1F800000), 0x80010000u);
    // There is no wraparound: Next from the top and Previous from 0 both find nothing.
    EXPECT_EQ(marks.Previous(0xFFFFFFFF), 0xBFC00000u);
    EXPECT_EQ(marks.Next(0xFFFFFFFF), std::nullopt);
    EXPECT_EQ(marks.Previous(0), std::nullopt);
}

// Toggle on a present mark removes it, and adding it back restores sorted order. Add returns false
// for an address already marked.
TEST(MarkList, ToggleRemovesAndKeepsTheOrder) {
    MarkList marks = MarksAt({0x30, 0x10, 0x20});
    EXPECT_EQ(marks.Toggle(0x20), MarkList::ToggleResult::Removed);
    EXPECT_EQ(marks.Addresses(), (std::vector<PsxAddress>{0x10, 0x30}));
    EXPECT_FALSE(marks.Contains(0x20));
    EXPECT_EQ(marks.Toggle(0x20), MarkList::ToggleResult::Added);
    EXPECT_EQ(marks.Addresses(), (std::vector<PsxAddress>{0x10, 0x20, 0x30}));
    EXPECT_FALSE(marks.Add(0x10));  // no duplicates through the loader either
    EXPECT_EQ(marks.Count(), 3u);
    marks.Clear();
    EXPECT_TRUE(marks.Empty());
    EXPECT_EQ(marks.Next(0), std::nullopt);
}

// Fills the list with 0x80000000, 0x80000004 and so on up to kMarkCapacity. After that, both
// Toggle and Add refuse a new mark, and Toggle reports Full.
TEST(MarkList, IgnoresTheMarkPastItsCapacity) {
    MarkList marks;
    for (PsxAddress k = 0; k < kMarkCapacity; ++k)
        ASSERT_EQ(marks.Toggle(0x80000000 + 4 * k), MarkList::ToggleResult::Added);
    EXPECT_EQ(marks.Toggle(0x10), MarkList::ToggleResult::Full);
    EXPECT_FALSE(marks.Add(0x10));
    EXPECT_FALSE(marks.Contains(0x10));
    EXPECT_EQ(marks.Count(), kMarkCapacity);
    // A full list still lets a mark go, and then takes one again.
    EXPECT_EQ(marks.Toggle(0x80000000), MarkList::ToggleResult::Removed);
    EXPECT_EQ(marks.Toggle(0x10), MarkList::ToggleResult::Added);
    // 0x10 sorts below every remaining 0x8000xxxx mark, so it comes first.
    EXPECT_EQ(marks.Addresses().front(), 0x10u);
}

// Marks at 0x8001000F and 0x80010014 sit just outside the four bytes from 0x80010010. Only 0x10
// and 0x13 are flagged, and the other flags are overwritten with false rather than left true.
TEST(MarkList, FlagsTheMarkedBytesOfARange) {
    const MarkList marks = MarksAt({0x8001000F, 0x80010010, 0x80010013, 0x80010014, 0x00000001});
    std::array<bool, 4> flags;
    flags.fill(true);
    marks.FlagRange(0x80010010, flags);
    EXPECT_EQ(flags, (std::array<bool, 4>{true, false, false, true}));
    // A range across the top of the address space wraps like the addresses.
    marks.FlagRange(0xFFFFFFFE, flags);
    EXPECT_EQ(flags, (std::array<bool, 4>{false, false, false, true}));
}

// A repeat Add returns false and does not move the entry: 80010000 stays oldest.
TEST(JumpHistory, ListsNewestFirstWithoutRepeats) {
    JumpHistory history;
    EXPECT_TRUE(history.Add(0x80010000));
    EXPECT_TRUE(history.Add(0x1F800000));
    EXPECT_FALSE(history.Add(0x80010000));  // already there: stays where it was
    EXPECT_TRUE(history.Add(0xBFC00000));
    EXPECT_EQ(history.NewestFirst(), (std::vector<PsxAddress>{0xBFC00000, 0x1F800000, 0x80010000}));
    history.Clear();
    EXPECT_TRUE(history.NewestFirst().empty());
}

// A full history still accepts a new address by dropping the oldest, 0x80000000. The count stays
// at capacity, and 0x80000001 becomes the oldest.
TEST(JumpHistory, DropsTheOldestWhenFull) {
    JumpHistory history;
    for (PsxAddress k = 0; k < kJumpHistoryCapacity; ++k) history.Add(0x80000000 + k);
    EXPECT_TRUE(history.Add(0x12345678));
    EXPECT_EQ(history.Count(), kJumpHistoryCapacity);
    EXPECT_FALSE(history.Contains(0x80000000));
    EXPECT_EQ(history.OldestFirst().front(), 0x80000001u);
    EXPECT_EQ(history.NewestFirst().front(), 0x12345678u);
}

// The first AddEdited for an address fixes its before-word. A later edit of the same address
// returns false and leaves 0x11111111. FindEdited gives the index in insertion order.
TEST(EditedList, KeepsTheWordBeforeTheFirstEdit) {
    EditedList edited;
    EXPECT_TRUE(edited.AddEdited(0x80010000, 0x11111111));
    EXPECT_TRUE(edited.AddEdited(0x80010004, 0x22222222));
    EXPECT_FALSE(edited.AddEdited(0x80010000, 0x33333333));
    ASSERT_EQ(edited.FindEdited(0x80010000), std::optional<std::size_t>(0));
    EXPECT_EQ(edited.Entries()[0].before, 0x11111111u);
    EXPECT_EQ(edited.FindEdited(0x80010004), std::optional<std::size_t>(1));
    EXPECT_EQ(edited.FindEdited(0x80010001), std::nullopt);  // exact addresses only
    EXPECT_EQ(edited.Count(), 2u);
}

// Unlike JumpHistory, a full EditedList refuses the new entry and keeps the old ones.
TEST(EditedList, StopsListingWhenFull) {
    EditedList edited;
    for (PsxAddress k = 0; k < kEditedCapacity; ++k)
        ASSERT_TRUE(edited.AddEdited(0x80010000 + 4 * k, k));
    EXPECT_FALSE(edited.AddEdited(0x80020000, 7));
    EXPECT_EQ(edited.FindEdited(0x80020000), std::nullopt);
    EXPECT_EQ(edited.Count(), kEditedCapacity);
}

TEST(FollowStack, PopsNewestFirstAndRefusesThe65th) {
    FollowStack stack;
    // Pop on an empty stack gives nullopt instead of failing.
    EXPECT_EQ(stack.Pop(), std::nullopt);
    for (PsxAddress k = 0; k < kFollowStackCapacity; ++k)
        ASSERT_TRUE(stack.Push(0x80010000 + 4 * k));
    EXPECT_TRUE(stack.Full());
    EXPECT_FALSE(stack.Push(0x12345678));
    // Pop returns the last address pushed, 0x80010000 + 4 × (capacity − 1). That frees one slot,
    // so the next Push succeeds.
    EXPECT_EQ(stack.Pop(), 0x80010000u + 4 * (kFollowStackCapacity - 1));
    EXPECT_TRUE(stack.Push(0x12345678));
    EXPECT_EQ(stack.Pop(), 0x12345678u);
    stack.Clear();
    EXPECT_TRUE(stack.Empty());
}

}  // namespace
}  // namespace tavik
