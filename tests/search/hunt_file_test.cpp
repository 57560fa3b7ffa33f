// Hunt files: a search kept in a file goes on as if it had never stopped, and
// a file that is not whole is refused without touching anything.
#include <gtest/gtest.h>

#include <functional>

#include "search/byte_packing.h"
#include "search/hunt_file.h"
#include "search/hunt_fixture.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using test::Hunt;
using test::M;
using test::View;

// Five steps of every kind that leave candidates for more.
void FiveSteps(Hunt& hunt) {
    // Cells hold 0 to 7, so Restrict 0..6 drops the sevens. The last step compares with snapshot
    // 1, the one taken by the first step.
    const test::Step steps[] = {{M::DifferentThan},
                                {M::Restrict, 0, 6},
                                {M::EqualsTo},
                                {M::ChangeAmount, -1, 1},
                                {M::SameAsSnapshot, 0, 0, 1, 1}};
    // Round k + 1 gives each step memory of its own. Every step must keep some cells, leaving six
    // snapshots in all.
    for (int k = 0; k < 5; ++k) ASSERT_EQ(hunt.Take(steps[k], k + 1), CompareOutcome::Kept);
}

TEST(HuntFile, ASavedHuntGoesOnAsAnUnbrokenOne) {
    for (int widthCode = 0; widthCode < 3; ++widthCode) {
        SCOPED_TRACE("width " + std::to_string(WidthOf(widthCode)));
        test::TempDir dir;
        Hunt unbroken(widthCode);
        FiveSteps(unbroken);
        // The hunt goes through a real file, so both saving and loading are exercised.
        ASSERT_TRUE(SaveHunt(dir.File("a.hnt"), unbroken.engine().SaveHunt()).ok());

        HuntState read;
        ASSERT_TRUE(LoadHunt(dir.File("a.hnt"), read).ok());
        // Restoring into an engine of another width shows that a load replaces the width and
        // everything else rather than merging with it.
        Hunt reopened((widthCode + 1) % 3);  // another search under way, replaced whole
        ASSERT_TRUE(reopened.engine().RestoreHunt(std::move(read)));
        EXPECT_EQ(View(reopened.engine()), View(unbroken.engine()));

        // The next step compares with the saved snapshot; the old steps undo.
        ASSERT_EQ(reopened.Take({M::GreaterThan}, 6), unbroken.Take({M::GreaterThan}, 6));
        EXPECT_EQ(View(reopened.engine()), View(unbroken.engine()));
        // Six undos take back the sixth step and all five before it, checking at each level that
        // the restored history matches; the first dump itself cannot be undone.
        for (int k = 0; k < 6; ++k) {
            ASSERT_TRUE(reopened.engine().Undo());
            ASSERT_TRUE(unbroken.engine().Undo());
            EXPECT_EQ(View(reopened.engine()), View(unbroken.engine()));
        }
        EXPECT_FALSE(reopened.engine().CanUndo());
    }
}

// Writes value little-endian over four bytes; the cases use it to put other numbers in the fields
// they name, the version at byte 8 and a size at byte 12.
void Put32At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct DamageCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    HuntFileError error;
};

TEST(HuntFile, DamagedFilesAreRefusedAndTheHuntStaysAsItWas) {
    Hunt saved(1);
    FiveSteps(saved);
    // Encoded once; each case damages its own copy.
    const std::vector<std::uint8_t> whole = EncodeHunt(saved.engine().SaveHunt());
    const DamageCase cases[] = {
        {"empty", [](auto& b) { b.clear(); }, HuntFileError::NotAHunt},
        {"another signature", [](auto& b) { b[0] = 'X'; }, HuntFileError::NotAHunt},
        {"cut in the header", [](auto& b) { b.resize(14); }, HuntFileError::Damaged},
        {"a newer version", [](auto& b) { Put32At(b, 8, 2); }, HuntFileError::NewerVersion},
        {"version 0", [](auto& b) { Put32At(b, 8, 0); }, HuntFileError::Damaged},
        {"cut by one byte", [](auto& b) { b.pop_back(); }, HuntFileError::Damaged},
        {"cut in half", [](auto& b) { b.resize(b.size() / 2); }, HuntFileError::Damaged},
        {"a byte more", [](auto& b) { b.push_back(0); }, HuntFileError::Damaged},
        {"a changed byte", [](auto& b) { b[b.size() - 1] ^= 0x01; }, HuntFileError::Damaged},
        {"a larger size", [](auto& b) { Put32At(b, 12, 0xFFFFFFF0); }, HuntFileError::Damaged},
        {"a wrong CRC", [](auto& b) { b[16] ^= 0x80; }, HuntFileError::Damaged},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = whole;
        c.damage(bytes);
        // The target starts as the six-snapshot hunt, so a refused decode can be seen to have left
        // it untouched.
        HuntState hunt = saved.engine().SaveHunt();
        const HuntFileStatus status = DecodeHunt(bytes, hunt);
        EXPECT_EQ(status.error, c.error);
        // Every refusal must carry a reason for the message.
        EXPECT_FALSE(status.reason.empty());
        EXPECT_EQ(hunt.snapshots.size(), 6u) << "the hunt given is left as it was";
    }
    std::vector<std::uint8_t> bytes = whole;
    bytes[16] ^= 0x80;
    HuntState hunt;
    // The message is the error's description, then the file's path on a line of its own.
    EXPECT_EQ(HuntFileMessage(DecodeHunt(bytes, hunt), "/x/a.hnt"),
              "The hunt file is damaged (the CRC does not match)\n/x/a.hnt");
}

struct FaultCase {
    const char* name;
    std::function<void(HuntState&)> spoil;
};

// Files whose CRC is right but whose counts disagree: the engine could never
// have made them, and taking one would read past its arrays.
TEST(HuntFile, CountsThatDisagreeAreRefusedUnderARightCrc) {
    // Width code 0, so every cell is one byte.
    Hunt saved(0);
    FiveSteps(saved);
    const FaultCase cases[] = {
        {"width 8", [](HuntState& h) { h.params.widthCode = 3; }},
        {"a range past main RAM", [](HuntState& h) { h.params.end = 0x80200000; }},
        {"a range that runs backwards", [](HuntState& h) { h.params.end = 0x80000000; }},
        {"a candidate bitmap short", [](HuntState& h) { h.candidates.pop_back(); }},
        {"no candidates", [](HuntState& h) { std::ranges::fill(h.candidates, 0); }},
        {"a snapshot short", [](HuntState& h) { h.snapshots[2].pop_back(); }},
        {"33 snapshots", [](HuntState& h) { h.snapshots.resize(33, h.snapshots[0]); }},
        {"a history record more", [](HuntState& h) { h.history.push_back({}); }},
        {"an unknown mode", [](HuntState& h) { h.history[1].mode = kSearchModeCount; }},
        {"a step too many", [](HuntState& h) { h.steps.push_back(h.steps.back()); }},
        {"a step dropping a candidate",
         [](HuntState& h) {
             // Marking every current candidate as dropped by the last step contradicts those
             // candidates still being present.
             h.steps.back().droppedBits = h.candidates;
             h.steps.back().firstDropped = 0x1000;
         }},
        {"a step's count off", [](HuntState& h) { ++h.steps[0].droppedCount; }},
        {"a step's values short", [](HuntState& h) { h.steps[3].droppedValues[0].pop_back(); }},
        {"a step past the range", [](HuntState& h) { h.steps[1].firstDropped = 0xFFFFFFF0; }},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        HuntState spoilt = saved.engine().SaveHunt();
        c.spoil(spoilt);
        HuntState hunt;
        // EncodeHunt writes a CRC over the spoilt data, so only the decoder's checks on counts and
        // ranges can refuse it.
        const HuntFileStatus status = DecodeHunt(EncodeHunt(spoilt), hunt);
        EXPECT_EQ(status.error, HuntFileError::Damaged) << status.reason;
        const test::SearchView before = View(saved.engine());
        // RestoreHunt must refuse the same state when given it directly, and leave the engine's
        // visible state as it was.
        EXPECT_FALSE(saved.engine().RestoreHunt(std::move(spoilt)));
        EXPECT_EQ(View(saved.engine()), before);
    }
}

TEST(HuntFile, PackingGivesBackEveryByte) {
    const auto run = [](std::size_t n, std::uint8_t value) {
        return std::vector<std::uint8_t>(n, value);
    };
    // Bytes 0 to 255 then 0 to 43, with no two neighbours equal, so there are no runs to pack.
    std::vector<std::uint8_t> counting(300);
    for (std::size_t k = 0; k < counting.size(); ++k) counting[k] = static_cast<std::uint8_t>(k);
    std::vector<std::uint8_t> mixed = counting;
    // Runs of 2, 3, 130, 131 and 261 bytes, each ended by a 1, sit on both sides of 130 and past
    // twice 130.
    for (const std::size_t n : {2, 3, 130, 131, 261}) {
        const auto part = run(n, static_cast<std::uint8_t>(n));
        mixed.insert(mixed.end(), part.begin(), part.end());
        mixed.push_back(1);
    }
    for (const auto& bytes : {std::vector<std::uint8_t>{}, run(1, 7), run(2, 7), run(3, 7),
                              run(130, 0), run(131, 0), run(100000, 0), counting, mixed}) {
        SCOPED_TRACE(bytes.size());
        const std::vector<std::uint8_t> packed = PackBytes(bytes);
        EXPECT_EQ(UnpackBytes(packed, bytes.size()), bytes);
        // Packing may grow data by at most one byte per 128, plus one.
        EXPECT_LE(packed.size(), bytes.size() + bytes.size() / 128 + 1);
        // Asking for one byte more than was packed must fail rather than pad.
        EXPECT_EQ(UnpackBytes(packed, bytes.size() + 1), std::nullopt);
    }
    // A long zero run costs at most two bytes per 130 zeros, plus two.
    EXPECT_LE(PackBytes(run(100000, 0)).size(), 2 * 100000 / 130 + 2);
    // Crc32 is pinned to the standard CRC-32 check value for the nine ASCII digits.
    EXPECT_EQ(Crc32(std::vector<std::uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}),
              0xCBF43926u);
}

}  // namespace
}  // namespace tavik
