// The editor's 2 KB cache: what it knows, what it writes back, and when.
#include "memview/memory_cache.h"

#include <gtest/gtest.h>

#include "support/fake_memory_source.h"

namespace tavik {
namespace {

using test::FakeMemorySource;
using Bytes = std::vector<std::uint8_t>;

constexpr PsxAddress kK0 = 0x80000000;
constexpr std::uint32_t kMainLimit = 0x1FFFFF;

// Load moves the window, reads it with errors shown, then clears the fake's log, so each test
// checks only the calls of its own step.
struct MemoryCacheTest : ::testing::Test {
    FakeMemorySource source;
    MemoryCache cache;

    void Load(std::uint32_t start) {
        ASSERT_TRUE(cache.MoveTo(start));
        ASSERT_TRUE(cache.Reload(source, kK0, kMainLimit, true));
        source.ClearLog();
    }
};

// A new cache has the window 0 to 2048 but no bytes read, so Byte finds nothing and SetByte is
// refused without marking anything dirty.
TEST_F(MemoryCacheTest, NothingIsKnownBeforeTheFirstRead) {
    EXPECT_EQ(cache.start(), 0u);
    EXPECT_EQ(cache.end(), 2048u);
    EXPECT_FALSE(cache.Byte(0));
    EXPECT_FALSE(cache.SetByte(0, 0x12));
    EXPECT_FALSE(cache.Dirty());
}

// The 2048-byte window is two 1024-byte halves used as a ring, and an offset's slot is its offset
// within 0x800. So 0x1C00 would share 0x1400's slot, and the cache reports it unknown.
TEST_F(MemoryCacheTest, TheTwoHalvesAreARingOverTheWindow) {
    Load(0x1400);
    EXPECT_EQ(cache.start(), 0x1400u);
    EXPECT_EQ(cache.end(), 0x1C00u);
    ASSERT_EQ(source.reads.size(), 0u);
    for (std::uint32_t offset : {0x1400u, 0x17FFu, 0x1800u, 0x1BFFu}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(cache.Byte(offset), FakeMemorySource::Pattern(kK0 | offset));
    }
    EXPECT_FALSE(cache.Byte(0x13FF)) << "below the window";
    EXPECT_FALSE(cache.Byte(0x1C00)) << "above the window, same slot as 0x1400";
    // Word joins four known bytes, the lowest address in the lowest eight bits. Offset 0x1BFE
    // would need 0x1C00 and 0x1C01, so it is unknown.
    EXPECT_EQ(cache.Word(0x1402), std::uint32_t(FakeMemorySource::Pattern(kK0 | 0x1402)) |
                                      std::uint32_t(FakeMemorySource::Pattern(kK0 | 0x1403)) << 8 |
                                      std::uint32_t(FakeMemorySource::Pattern(kK0 | 0x1404)) << 16 |
                                      std::uint32_t(FakeMemorySource::Pattern(kK0 | 0x1405)) << 24)
        << "little-endian";
    EXPECT_FALSE(cache.Word(0x1BFE)) << "a word running off the window is not known";
}

// Reload reads the window's two halves as two 1024-byte reads, but it stops at the region's last
// offset. With limit 0x3FF only the first half is read, and 0x400 stays unknown.
TEST_F(MemoryCacheTest, ReloadReadsTwoBlocksAndNothingPastTheRegion) {
    ASSERT_TRUE(cache.Reload(source, kK0, kMainLimit, false));
    ASSERT_EQ(source.reads.size(), 2u);
    EXPECT_EQ(source.reads[0].address, 0x80000000u);
    EXPECT_EQ(source.reads[0].count, 1024u);
    EXPECT_EQ(source.reads[1].address, 0x80000400u);
    EXPECT_EQ(source.reads[1].count, 1024u);

    source.ClearLog();
    MemoryCache scratch;
    ASSERT_TRUE(scratch.Reload(source, 0x1F800000, 0x3FF, false));
    ASSERT_EQ(source.reads.size(), 1u) << "the Scratch Pad is one block";
    EXPECT_EQ(source.reads[0].count, 1024u);
    EXPECT_TRUE(scratch.Byte(0x3FF));
    EXPECT_FALSE(scratch.Byte(0x400));
}

// CheckInGame is asked first, so without a game no read is made. Either failure makes Reload
// return false and leaves the bytes unknown.
TEST_F(MemoryCacheTest, ARefusedOrFailedReadLeavesTheBytesUnknown) {
    source.inGame = false;
    EXPECT_FALSE(cache.Reload(source, kK0, kMainLimit, true));
    EXPECT_TRUE(source.reads.empty()) << "no read without a game";
    EXPECT_EQ(source.shownErrors, 1);
    EXPECT_FALSE(cache.Byte(0));

    source.inGame = true;
    source.failReads = true;
    EXPECT_FALSE(cache.Reload(source, kK0, kMainLimit, true));
    EXPECT_EQ(source.reads.size(), 1u) << "a dead link is not asked again for the second half";
    EXPECT_FALSE(cache.Byte(0)) << "the junk of a failed transfer is not shown";
    EXPECT_FALSE(cache.SetByte(0, 1));
}

// Reload refreshes only clean bytes. Offset 5, typed as 0xAB, keeps its value and its dirty mark,
// while offset 6 takes the new 0x22.
TEST_F(MemoryCacheTest, AReloadKeepsWhatTheUserTyped) {
    Load(0);
    ASSERT_TRUE(cache.SetByte(5, 0xAB));
    source.Put(kK0 | 5, {0x11});
    source.Put(kK0 | 6, {0x22});
    ASSERT_TRUE(cache.Reload(source, kK0, kMainLimit, false));
    EXPECT_EQ(cache.Byte(5), 0xAB);
    EXPECT_EQ(cache.Byte(6), 0x22);
    EXPECT_TRUE(cache.IsDirty(5));
}

// Flush joins dirty bytes at consecutive addresses into one write. 0x410 to 0x412 go as three
// bytes, and 0x7FF and 0x800, in slots 0x7FF and 0x000, go as one two-byte write. Bytes not typed,
// such as 0x413, are left as they were.
TEST_F(MemoryCacheTest, FlushWritesOnlyTheEditedRuns) {
    Load(0x400);  // window 0x400-0xBFF: slots 0x400-0x7FF, then 0x000-0x3FF
    for (std::uint32_t offset : {0x410u, 0x411u, 0x412u, 0x420u, 0x7FFu, 0x800u, 0xBFFu})
        ASSERT_TRUE(cache.SetByte(offset, static_cast<std::uint8_t>(offset)));
    ASSERT_TRUE(cache.Flush(source, kK0, true));
    ASSERT_EQ(source.writes.size(), 4u);
    EXPECT_EQ(source.writes[0].address, 0x80000410u);
    EXPECT_EQ(source.writes[0].bytes, (Bytes{0x10, 0x11, 0x12}));
    EXPECT_EQ(source.writes[1].address, 0x80000420u);
    EXPECT_EQ(source.writes[1].bytes, (Bytes{0x20}));
    EXPECT_EQ(source.writes[2].address, 0x800007FFu) << "one run across the ring's seam";
    EXPECT_EQ(source.writes[2].bytes, (Bytes{0xFF, 0x00}));
    EXPECT_EQ(source.writes[3].address, 0x80000BFFu);
    EXPECT_EQ(source.Peek(0x80000411), 0x11);
    EXPECT_EQ(source.Peek(0x80000413), FakeMemorySource::Pattern(0x80000413));
    EXPECT_FALSE(cache.Dirty());

    source.ClearLog();
    EXPECT_TRUE(cache.Flush(source, kK0, true));
    EXPECT_EQ(source.checks, 0) << "a clean cache asks nothing";
    EXPECT_TRUE(source.writes.empty());
}

// Dirty marks clear only for runs that were written. A refused game or the first failed write
// stops the flush, both edits stay dirty with their values, and a later flush writes them.
TEST_F(MemoryCacheTest, AFailedFlushKeepsEveryUnwrittenEdit) {
    Load(0);
    ASSERT_TRUE(cache.SetByte(0x10, 0xA1));
    ASSERT_TRUE(cache.SetByte(0x20, 0xA2));

    source.inGame = false;
    EXPECT_FALSE(cache.Flush(source, kK0, true));
    EXPECT_TRUE(source.writes.empty());
    EXPECT_EQ(source.shownErrors, 1);
    EXPECT_TRUE(cache.IsDirty(0x10));
    EXPECT_TRUE(cache.IsDirty(0x20));

    source.inGame = true;
    source.failWrites = true;
    EXPECT_FALSE(cache.Flush(source, kK0, false));
    EXPECT_EQ(source.writes.size(), 1u) << "stops at the first failed write";
    EXPECT_TRUE(cache.IsDirty(0x10));
    EXPECT_TRUE(cache.IsDirty(0x20));
    EXPECT_EQ(cache.Byte(0x10), 0xA1);

    source.failWrites = false;
    ASSERT_TRUE(cache.Flush(source, kK0, false));
    EXPECT_FALSE(cache.Dirty());
    EXPECT_EQ(source.Peek(0x80000010), 0xA1);
    EXPECT_EQ(source.Peek(0x80000020), 0xA2);
}

// MoveTo is refused while any edit is unwritten. Once flushed, 0x9FF moves down to 0x800, a
// multiple of 0x400, and the moved window must be reloaded before its bytes are known.
TEST_F(MemoryCacheTest, TheWindowMovesOnlyWhenNothingIsUnwritten) {
    Load(0);
    ASSERT_TRUE(cache.SetByte(0x10, 0xA1));
    EXPECT_FALSE(cache.MoveTo(0x800));
    EXPECT_EQ(cache.start(), 0u);
    EXPECT_EQ(cache.Byte(0x10), 0xA1);

    ASSERT_TRUE(cache.Flush(source, kK0, false));
    ASSERT_TRUE(cache.MoveTo(0x9FF));
    EXPECT_EQ(cache.start(), 0x800u) << "rounded down to a half";
    EXPECT_FALSE(cache.Byte(0x800)) << "a moved window knows nothing until read";
}

}  // namespace
}  // namespace tavik
