// Slots as every path into them leaves them: sanitised definitions, and the
// 92-byte record the project file keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "watch/watch_record.h"
#include "watch/watch_slot.h"

namespace tavik {
namespace {

// Only the address is set, so each sanitising case below damages exactly one field of an otherwise
// default slot.
WatchSlot Defined() {
    WatchSlot slot;
    slot.address = 0x80010000;
    return slot;
}

// A case names one bad value, puts it into the slot, and checks the sanitised result. The
// captureless lambdas below convert to these function pointers.
struct SanitizeCase {
    const char* name;
    void (*damage)(WatchSlot&);
    void (*expect)(const WatchSlot&);
};

TEST(WatchSlotTest, SanitizingBringsEveryFieldIntoRange) {
    // Length is held to 1 through 0x400 and interval to 1 through 36000. An out-of-range view
    // becomes Byte. The title stops at its first zero and at 63 bytes, and a cut that would fall
    // inside a UTF-8 character drops the whole character: 62 'a's plus a three-byte character is
    // 65 bytes, leaving the 62 'a's. In the damaged case, everything from the lone lead byte on
    // goes, the '[' after it too.
    const SanitizeCase cases[] = {
        {"length 0 becomes 1", [](WatchSlot& s) { s.length = 0; },
         [](const WatchSlot& s) { EXPECT_EQ(s.length, 1u); }},
        {"length 0x800 becomes 0x400", [](WatchSlot& s) { s.length = 0x800; },
         [](const WatchSlot& s) { EXPECT_EQ(s.length, 0x400u); }},
        {"a huge length stops at the buffer", [](WatchSlot& s) { s.length = 0xFFFFFFFF; },
         [](const WatchSlot& s) { EXPECT_EQ(s.length, 0x400u); }},
        {"interval 0 would be a timer of zero", [](WatchSlot& s) { s.interval = 0; },
         [](const WatchSlot& s) { EXPECT_EQ(s.interval, 1u); }},
        {"interval past an hour", [](WatchSlot& s) { s.interval = 36001; },
         [](const WatchSlot& s) { EXPECT_EQ(s.interval, 36000u); }},
        {"an unknown view", [](WatchSlot& s) { s.view = static_cast<WatchView>(7); },
         [](const WatchSlot& s) { EXPECT_EQ(s.view, WatchView::Byte); }},
        {"a title of 70 letters keeps 63", [](WatchSlot& s) { s.title = std::string(70, 'a'); },
         [](const WatchSlot& s) { EXPECT_EQ(s.title, std::string(63, 'a')); }},
        {"a title ends at its zero", [](WatchSlot& s) { s.title = std::string("abc\0def", 7); },
         [](const WatchSlot& s) { EXPECT_EQ(s.title, "abc"); }},
        {"a cut never splits a character",
         [](WatchSlot& s) { s.title = std::string(62, 'a') + "\xE3\x82\xA6"; },  // "ウ"
         [](const WatchSlot& s) { EXPECT_EQ(s.title, std::string(62, 'a')); }},
        {"a damaged end goes until the last character is whole",  // "ﾗｲ", a lead byte, "[", two stray bytes
         [](WatchSlot& s) { s.title = "\xEF\xBE\x97\xEF\xBD\xB2\xEF[\xBE\x8C"; },
         [](const WatchSlot& s) { EXPECT_EQ(s.title, "\xEF\xBE\x97\xEF\xBD\xB2"); }},
        {"values in range stay",
         [](WatchSlot& s) {
             // Values at the upper limits stay unchanged, and the address is never touched.
             s.length = 0x400;
             s.interval = 36000;
             s.view = WatchView::Word;
             s.title = "\xE3\x82\xA6 lives";
         },
         [](const WatchSlot& s) {
             EXPECT_EQ(s.length, 0x400u);
             EXPECT_EQ(s.interval, 36000u);
             EXPECT_EQ(s.view, WatchView::Word);
             EXPECT_EQ(s.title, "\xE3\x82\xA6 lives");
             EXPECT_EQ(s.address, 0x80010000u);
         }},
    };
    for (const SanitizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh slot for each case keeps one case's damage out of the next.
        WatchSlot slot = Defined();
        c.damage(slot);
        // The expectation runs on the slot SanitizeWatchSlot returns.
        c.expect(SanitizeWatchSlot(slot));
    }
}

TEST(WatchSlotTest, CaptionAndSettingsComparison) {
    WatchSlot slot = Defined();
    slot.title = "Lives";
    // The caption's number is the slot index plus one, so index 2 shows as "3".
    EXPECT_EQ(WatchCaption(2, slot), "3 : Lives");

    WatchSlot renamed = slot;
    renamed.title = "Other";
    // The title is left out of the comparison. The interval is part of it.
    EXPECT_TRUE(SameWatchSettings(slot, renamed)) << "a new title alone is no new setting";
    WatchSlot slower = slot;
    slower.interval = 20;
    EXPECT_FALSE(SameWatchSettings(slot, slower));
}

// Little-endian, the byte order the record file uses for its words.
std::vector<std::uint8_t> Word(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// The bytes of a record from its fields, as the file lays them out.
WatchRecord Record(const std::string& title, std::vector<std::uint32_t> words) {
    // The record starts zeroed, so a short title is followed by zero bytes. The words begin at
    // byte 64, four bytes each; seven of them fill the 92 bytes.
    WatchRecord record{};
    std::copy(title.begin(), title.end(), record.begin());
    std::size_t at = 64;
    for (std::uint32_t word : words) {
        for (std::uint8_t byte : Word(word)) record[at++] = byte;
    }
    return record;
}

TEST(WatchRecordTest, AnUndefinedSlotIsWrittenWithItsDefaults) {
    // An undefined slot's defaults: title "Window", address 0xFFFFFFFF, length 0x100, Byte view,
    // both flags off, interval 10, and a last word of 0.
    EXPECT_EQ(EncodeWatchRecord(WatchSlot{}),
              Record("Window", {0xFFFFFFFF, 0x100, 0, 0, 0, 10, 0}));
}

TEST(WatchRecordTest, ADefinedSlotRoundTrips) {
    WatchSlot slot;
    slot.title = "\xE3\x82\xA6\xE3\x82\xA9\xE3\x83\x83\xE3\x83\x81 score";
    slot.address = 0x8001104C;
    slot.length = 4;
    slot.view = WatchView::Word;
    slot.autoRefresh = true;
    slot.stopOnChange = true;
    slot.interval = 5;
    const WatchRecord record = EncodeWatchRecord(slot);
    // The words in order: address, length, view (Word is 2), auto-refresh, stop-on-change,
    // interval, and a last word written as 0.
    EXPECT_EQ(record, Record(slot.title, {0x8001104C, 4, 2, 1, 1, 5, 0}));
    EXPECT_EQ(DecodeWatchRecord(record), slot);
}

TEST(WatchRecordTest, ADamagedRecordIsReadSanitised) {
    // Length 0x800 is read as 0x400, view 9 as Byte, interval 0 as 1, and an auto-refresh word of
    // 5 as true, because any non-zero value counts. The checks below do not cover the last word.
    WatchRecord record = Record("", {0x80010000, 0x800, 9, 5, 0, 0, 0xDEADBEEF});
    std::fill(record.begin(), record.begin() + 64, 'x');  // no terminator at all
    const WatchSlot slot = DecodeWatchRecord(record);
    // Sixty-four title bytes with no zero leave the first 63.
    EXPECT_EQ(slot.title, std::string(63, 'x'));
    EXPECT_EQ(slot.address, 0x80010000u);
    EXPECT_EQ(slot.length, 0x400u);
    EXPECT_EQ(slot.view, WatchView::Byte);
    EXPECT_TRUE(slot.autoRefresh);
    EXPECT_FALSE(slot.stopOnChange);
    EXPECT_EQ(slot.interval, 1u);
}

}  // namespace
}  // namespace tavik
