// Following the instruction at the caret: branch and jump targets, and lui pairs.
#include <gtest/gtest.h>

#include "navigation/follow_target.h"

namespace tavik {
namespace {

constexpr PsxAddress kAt = 0x80010100;
constexpr std::uint32_t kLuiA0 = 0x3C048001;    // lui a0,0x8001
constexpr std::uint32_t kLwV0 = 0x8C821234;     // lw v0,0x1234(a0)
constexpr std::uint32_t kAddiuA0 = 0x2484FFF0;  // addiu a0,a0,-16
constexpr std::uint32_t kAddV0 = 0x00641020;    // add v0,v1,a0
constexpr std::uint32_t kJ = 0x08004000;        // j 0x80010000
constexpr std::uint32_t kBeq = 0x10000004;      // beq zero,zero,+4 words
constexpr std::uint32_t kLuiZero = 0x3C008001;  // lui zero,0x8001

struct FollowTargetTest : ::testing::Test {
    FollowTargetTest() {
        disassembler.SetOption(DisasmOption::LuiToLi, true);
        disassembler.SetOption(DisasmOption::LuiToAddress, true);
    }
    CDisassembler disassembler;
};

TEST_F(FollowTargetTest, ResolvesTargetsWithAndWithoutThePrecedingWord) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> preceding;
        std::uint32_t word;
        std::optional<PsxAddress> target;
    };
    const Case kCases[] = {
        {"jump", std::nullopt, kJ, 0x80010000},
        {"branch", kAddV0, kBeq, kAt + 4 + 16},
        {"load after lui", kLuiA0, kLwV0, 0x80011234},
        {"li from lui and addiu", kLuiA0, kAddiuA0, 0x8000FFF0},
        {"load without the word before", std::nullopt, kLwV0, std::nullopt},
        {"load after another instruction", kAddV0, kLwV0, std::nullopt},
        {"lui to zero pairs with nothing", kLuiZero, kLwV0, std::nullopt},
        {"no target", kLuiA0, kAddV0, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FollowTarget(disassembler, kAt, c.preceding, c.word), c.target);
    }
}

TEST_F(FollowTargetTest, LeavesNoPairingFromEarlierDecoding) {
    // The painter decoded a lui last; a follow without a preceding word (the
    // first word of a region) must not pair with it.
    DisasmLine line;
    disassembler.Decode(line, kAt - 4, kLuiA0);
    EXPECT_EQ(FollowTarget(disassembler, kAt, std::nullopt, kLwV0), std::nullopt);
    disassembler.Decode(line, kAt - 4, kLuiA0);
    EXPECT_EQ(FollowTarget(disassembler, kAt, kAddV0, kLwV0), std::nullopt);
}

TEST_F(FollowTargetTest, ReadsTheBranchFromTheWordAlignedAddress) {
    EXPECT_EQ(FollowTarget(disassembler, kAt + 3, std::nullopt, kBeq), kAt + 4 + 16);
}

}  // namespace
}  // namespace tavik
