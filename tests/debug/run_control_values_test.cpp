// The small pieces of run control: the return stack, the Break Point
// Editor's reading of its fields, and register writes that must never send
// what the cartridge cannot take.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "debug/break_editor_values.h"
#include "debug/register_write.h"
#include "debug/return_stack.h"
#include "link/link.h"
#include "support/link_script.h"
#include "support/scripted_port.h"

namespace tavik {
namespace {

TEST(ReturnStack, KeepsTheNewestSixtyFourAndIgnoresNoAddress) {
    ReturnStack stack;
    EXPECT_EQ(stack.Pop(), ReturnStack::kNone) << "an empty stack gives none";
    // A kNone push is dropped, so the stack stays empty.
    stack.Push(ReturnStack::kNone);
    EXPECT_TRUE(stack.Empty()) << "an instruction that calls nothing pushes nothing";

    // Pushes 70 distinct return addresses; only the first 64 fit.
    for (PsxAddress a = 1; a <= 70; ++a) stack.Push(0x80010000 + 8 * a);
    EXPECT_EQ(stack.Depth(), ReturnStack::kCapacity);
    // The top is the 64th push, so the six later pushes were lost and the older entries were kept.
    EXPECT_EQ(stack.Pop(), 0x80010000u + 8 * 64) << "pushes past 64 were dropped, not the oldest";
    // After one pop there is room again, so this push is kept and is the next one popped.
    stack.Push(0x80020000);
    EXPECT_EQ(stack.Pop(), 0x80020000u);
    while (!stack.Empty()) stack.Pop();
    EXPECT_EQ(stack.Pop(), ReturnStack::kNone);
}

TEST(BreakEditorValues, FieldsReadAsHexDigitsOnly) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    // Only hex digits are accepted: no prefix, suffix, sign or blanks. Of a longer run, only the
    // last eight digits give the value. Text of 32 characters is refused even when its value fits.
    const Case cases[] = {
        {"FFFFFFFC", 0xFFFFFFFC},
        {"ff", 0xFF},
        {"0", 0},
        {"123456789", 0x23456789},  // only the last eight digits count
        {"", std::nullopt},
        {"0x10", std::nullopt},
        {"10h", std::nullopt},
        {" 10", std::nullopt},
        {"-1", std::nullopt},
        {"*10", std::nullopt},
        {"0000000000000000000000000000001", 1},              // 31 characters
        {"00000000000000000000000000000001", std::nullopt},  // 32 are refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseBreakHex(c.text), c.value);
    }
}

// A link on a scripted port with no replies queued, so any byte the link sends shows in
// port.written().
struct BreakEditorLink : ::testing::Test {
    test::ScriptedPort port;
    ManualClock clock{0, 1};
    CLink link{port, clock};
};

TEST_F(BreakEditorLink, ShowsTheLinksSettingsAndCopiesThemBackOnlyWhenAllRead) {
    link.dataMask = 0xFFFFFFFC;
    link.condLow = 0x2E;
    // Each field is filled from the link's current settings. Only dataMask and condLow were
    // changed, so the flags, execMask and upper limit are the link's own.
    const BreakEditorValues shown = BreakEditorValues::From(link);
    EXPECT_FALSE(shown.onRead);
    EXPECT_TRUE(shown.onWrite);
    EXPECT_TRUE(shown.onExecute);
    EXPECT_EQ(shown.dataMask, "FFFFFFFC");
    EXPECT_EQ(shown.execMask, "FFFFFFFF");
    EXPECT_EQ(shown.low, "2E") << "limits without leading zeros";
    EXPECT_EQ(shown.high, "FFFFFFFF");

    BreakEditorValues typed = shown;
    typed.onRead = true;
    typed.onExecute = false;
    typed.execMask = std::string("FFFFFF00");
    typed.conditional = true;
    typed.low = std::string("1");
    typed.high = std::string("zz");  // the upper limit does not read
    // ApplyTo reads every field before writing any, so one unreadable limit leaves even the flags
    // and masks untouched.
    EXPECT_FALSE(typed.ApplyTo(link));
    EXPECT_EQ(link.breakOnRead, 0) << "a refused dialog changes nothing";
    EXPECT_EQ(link.execMask, 0xFFFFFFFFu);
    EXPECT_EQ(link.condLow, 0x2Eu);

    typed.high = std::string("3");
    // With every field readable, the whole dialog is copied, including the write flag kept from
    // the link.
    ASSERT_TRUE(typed.ApplyTo(link));
    EXPECT_EQ(link.breakOnRead, 1);
    EXPECT_EQ(link.breakOnWrite, 1);
    EXPECT_EQ(link.breakOnExecute, 0);
    EXPECT_EQ(link.execMask, 0xFFFFFF00u);
    EXPECT_EQ(link.conditional, 1);
    EXPECT_EQ(link.condLow, 1u);
    EXPECT_EQ(link.condHigh, 3u);
    EXPECT_TRUE(port.written().empty()) << "the breakpoint is armed only when a run starts";

    // Limits are read only for a conditional break: others keep theirs.
    typed.conditional = false;
    typed.low = std::string("");
    typed.high = std::string("x");
    ASSERT_TRUE(typed.ApplyTo(link));
    EXPECT_EQ(link.conditional, 0);
    EXPECT_EQ(link.condLow, 1u);
    EXPECT_EQ(link.condHigh, 3u);
}

// A write to zero is refused, a write to at is kept on the PC side without sending, and a write to
// any other register named here is sent as one command.
TEST_F(BreakEditorLink, RegisterWritesNeverSendZeroOrAt) {
    struct Case {
        const char* name;
        RegisterWrite result;
        bool sent;
    };
    const Case cases[] = {
        {"a0", RegisterWrite::Sent, true},
        {"zero", RegisterWrite::Refused, false},
        {"at", RegisterWrite::KeptOnPc, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.clearWritten();
        // Only a sent write waits for a reply, so the opening reply is queued for that case alone.
        if (c.sent) port.replyOpening();
        const auto index = RegisterBlockIndex(c.name);
        ASSERT_TRUE(index.has_value());
        EXPECT_EQ(WriteRegister(link, *index, 0x12345678), c.result);
        if (c.sent) {
            // The command is the opening for 0x0E, then the register's block index as one byte,
            // then the value.
            EXPECT_EQ(port.written(), test::Concat({test::CommandOpening(0x0E),
                                                    {static_cast<std::uint8_t>(*index)},
                                                    test::Word(0x12345678)}));
            // The link's copy of the register block takes the value sent.
            EXPECT_EQ(link.regs[static_cast<std::size_t>(*index)], 0x12345678u);
        } else {
            EXPECT_TRUE(port.written().empty());
        }
    }
    // The at case stored its value in block slot 31 on the PC side.
    EXPECT_EQ(link.regs[31], 0x12345678u) << "at changes on the PC";
    EXPECT_EQ(link.regs[30], 0u);
    // pc has no slot in the register block, so it cannot be written this way.
    EXPECT_FALSE(RegisterBlockIndex("pc").has_value());
}

}  // namespace
}  // namespace tavik
