// Undo, redo and hunt files as the Code Search window drives them: the hunt
// under way is kept after every step, and the next run is offered it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "search/search_fixture.h"
#include "search/search_messages.h"

namespace tavik {
namespace {

using M = SearchMode;

struct CodeSearchHunt : test::SearchOnFakeCard {
    test::TempDir dir;

    CodeSearchHunt() {
        search.keptHuntPath = dir.File(kKeptHuntFile);
        SetRange(0, 0x100, 4);
        card.Poke(0, 0x100, 5);
        card.Poke(0, 0x101, 5);
        card.Poke(0, 0x102, 9);
    }

    // Lives drop at 0x100; 0x101 drops too, then comes back.
    void ThreeSteps() {
        ASSERT_TRUE(search.StartSearch(M::FirstDump));
        card.Poke(0, 0x100, 4);
        card.Poke(0, 0x101, 4);
        ASSERT_TRUE(search.ContinueSearch(M::LessThan));
        card.Poke(0, 0x101, 5);
        ASSERT_TRUE(search.ContinueSearch(M::EqualsTo));  // the wrong button
    }

    // The next run of the program: a new search over the same console.
    std::vector<std::uint32_t> NextRunTakes(MessageAnswer answer, bool* taken) {
        test::FakeShell nextShell;
        CodeSearch next{link, nextShell};
        next.keptHuntPath = search.keptHuntPath;
        nextShell.answer(answer);
        *taken = next.OfferKeptHunt();
        return next.Engine().CandidateOffsets();
    }
};

TEST_F(CodeSearchHunt, TheHuntIsKeptAfterEveryStepAndOfferedToTheNextRun) {
    ThreeSteps();
    bool taken = false;
    EXPECT_EQ(NextRunTakes(MessageAnswer::Yes, &taken), std::vector<std::uint32_t>{0x100});
    EXPECT_TRUE(taken);

    // An undo is a step too: the next run goes on from before the wrong one.
    ASSERT_TRUE(search.UndoStep());
    EXPECT_EQ(engine().CandidateOffsets(), (std::vector<std::uint32_t>{0x100, 0x101}));
    EXPECT_EQ(NextRunTakes(MessageAnswer::Yes, &taken), (std::vector<std::uint32_t>{0x100, 0x101}));
    ASSERT_TRUE(search.RedoStep());
    EXPECT_EQ(NextRunTakes(MessageAnswer::Yes, &taken), std::vector<std::uint32_t>{0x100});

    EXPECT_TRUE(NextRunTakes(MessageAnswer::No, &taken).empty());
    EXPECT_FALSE(taken);

    ASSERT_TRUE(search.ReinitializeSearch());
    EXPECT_FALSE(std::filesystem::exists(search.keptHuntPath)) << "no hunt runs: none is offered";
}

TEST_F(CodeSearchHunt, SaveAndOpenHuntGoOnFromTheSavedSnapshot) {
    ThreeSteps();
    ASSERT_TRUE(search.UndoStep());
    shell.chooseFile(dir.File("lives.hnt"));
    ASSERT_TRUE(search.SaveHuntAs());
    EXPECT_EQ(shell.fileRequests.back().filter, kHuntFilter);
    ASSERT_TRUE(search.ReinitializeSearch());

    shell.chooseFile(dir.File("lives.hnt"));
    ASSERT_TRUE(search.OpenHunt());
    EXPECT_EQ(engine().ResultCount(), 2u);
    EXPECT_EQ(engine().SearchNumber(), 1);
    EXPECT_TRUE(std::filesystem::exists(search.keptHuntPath));
    // 0x101 was 4 in the saved snapshot and is 5 now; 0x100 stayed at 4.
    EXPECT_FALSE(search.ContinueSearch(M::LessThan));
    EXPECT_TRUE(search.ContinueSearch(M::GreaterThan));
    EXPECT_EQ(engine().CandidateOffsets(), std::vector<std::uint32_t>{0x101});
}

TEST_F(CodeSearchHunt, ARefusedFileLeavesTheHuntAsItWas) {
    ThreeSteps();
    shell.chooseFile(dir.File("lives.hnt"));
    ASSERT_TRUE(search.SaveHuntAs());
    std::string bytes;
    {
        std::ifstream in(dir.File("lives.hnt"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(dir.File("cut.hnt"), std::ios::binary) << bytes.substr(0, bytes.size() - 3);
    ASSERT_TRUE(search.UndoStep());
    const std::vector<std::uint32_t> before = engine().CandidateOffsets();

    shell.boxes.clear();
    shell.chooseFile(dir.File("cut.hnt"));
    EXPECT_FALSE(search.OpenHunt());
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, std::string(kHuntDamaged) +
                                       " (the packed body is cut short or too long)\n" +
                                       dir.File("cut.hnt"));
    EXPECT_EQ(engine().CandidateOffsets(), before);
    EXPECT_TRUE(search.RedoStep()) << "the undone step is still there";
}

}  // namespace
}  // namespace tavik
