// The registers window's Edit against a scripted card: what goes over the
// link for which typed fields, and what is refused before any byte moves.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "debug/registers_edit.h"
#include "link/check_in_game.h"
#include "support/fake_shell.h"
#include "support/link_script.h"
#include "support/scripted_port.h"

namespace tavik {
namespace {

using test::CommandOpening;
using test::Concat;
using test::Word;
using Bytes = std::vector<std::uint8_t>;
using Typed = std::vector<std::pair<int, std::string>>;
using Sent = std::vector<std::pair<int, std::uint32_t>>;

// The status word that passes the in-game check. The failed-check test shows 0 and 1 refused as
// not in a game.
constexpr std::uint32_t kInGame = 2;

// Builds a register's text as the model shows it: the mark, then eight uppercase hex digits, so
// Hex8('*', 0x1234) is "*00001234". Ten chars hold those nine plus the terminator.
std::string Hex8(char mark, std::uint32_t value) {
    char text[10];
    std::snprintf(text, sizeof text, "%c%08X", mark, value);
    return text;
}

struct RegistersEdit : ::testing::Test {
    test::ScriptedPort port;
    ManualClock clock{0, 1};
    CLink link{port, clock};
    test::FakeShell shell;
    RegistersModel model;
    RegisterBlock shown{};

    RegistersEdit() {
        link.isCaetla = 1;
        // Each register gets a distinct value. Block index 1 holds 0x80000111, the value one case
        // types back as "*8000 0111".
        for (std::size_t i = 0; i < kTransferredRegisters; ++i)
            shown[i] = 0x80000000u + static_cast<std::uint32_t>(i) * 0x111;
        // The at slot gets its own value. The at test reads this value back from the card
        // unchanged while the display shows the typed one.
        shown[kAtBlockIndex] = 0x1F801070;
        link.regs = shown;
        model.Refresh(link.regs);  // what the window shows before the user types
    }

    // The fields as shown, with some typed over.
    RegisterTexts Fields(const Typed& typed) const {
        // Starts from the texts the window shows, so untyped fields compare equal to the shown
        // values and send nothing.
        RegisterTexts texts = model.texts;
        for (const auto& [index, text] : typed) texts[static_cast<std::size_t>(index)] = text;
        return texts;
    }
    // held says whether the console is held; false stops Edit before any byte goes out.
    RegisterEditResult Edit(const Typed& typed, bool held = true) {
        return EditRegisters(model, Fields(typed), held, link, shell);
    }

    // The card's side of each command.
    void CardStatus(std::uint32_t status) {
        // The status reply is a handshake, one byte, then the word the check reads.
        port.replyHandshake();
        port.reply({0x00});
        port.replyWord(status);
    }
    void CardTakesRegister() {
        port.replyHandshake();
        port.reply(Bytes(6, 0x00));  // command byte, index, value
    }
    // The read-back sends one word per transferred register, in block order.
    void CardRegisters(const RegisterBlock& regs) {
        port.replyHandshake();
        port.reply({0x00});
        for (int i = 0; i < kTransferredRegisters; ++i) port.replyWord(regs[i]);
    }

    // What the PC writes for each command.
    static Bytes StatusQuery() { return Concat({CommandOpening(0x07), Bytes(4, 0x00)}); }
    // The opening 0x0E is followed by the block index as one byte, then the value word.
    // CardTakesRegister's six bytes answer these.
    static Bytes SetRegisterBytes(int index, std::uint32_t value) {
        return Concat({CommandOpening(0x0E), {static_cast<std::uint8_t>(index)}, Word(value)});
    }
    // Four zero bytes per register word, matching what CardRegisters queues.
    static Bytes RegistersRead() {
        return Concat({CommandOpening(0x0B), Bytes(4 * kTransferredRegisters, 0x00)});
    }
};

TEST_F(RegistersEdit, SendsOnlyTheFieldsThatDifferInBlockOrder) {
    struct Case {
        const char* name;
        Typed typed;
        Sent sent;
        bool refreshed;
    };
    // Every held edit that passes the checks is bracketed by two status queries, even with nothing
    // to send. Only a Refreshed result adds the read-back and a beep. "deadbeef" shows that
    // lowercase is read. The at case sends nothing yet still reads back, while the zero case
    // changes nothing.
    const Case cases[] = {
        {"nothing typed", {}, {}, false},
        {"the shown value in groups, with its mark", {{1, "*8000 0111"}}, {}, false},
        {"two registers: sent by block index, not by column",
         {{28, "80012345"}, {1, "deadbeef"}},
         {{1, 0xDEADBEEF}, {28, 0x80012345}},
         true},
        {"a cleared field sends 0", {{3, ""}}, {{3, 0}}, true},
        {"at stays on the PC", {{kAtBlockIndex, "12345678"}}, {}, true},
        {"zero is never sent", {{kZeroBlockIndex, "FFFFFFFF"}}, {}, false},
    };
    // The fixture is reused, so the written bytes, beeps, link registers and model are reset. A
    // fresh model's first refresh leaves every text unmarked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.clearWritten();
        shell.beeps = 0;
        link.regs = shown;
        model = {};
        model.Refresh(shown);

        // What the card holds after the edit. It is queued as the read-back, so the sent values
        // come back and earn their mark.
        RegisterBlock after = shown;
        Bytes expected = StatusQuery();
        CardStatus(kInGame);
        for (const auto& [index, value] : c.sent) {
            CardTakesRegister();
            expected = Concat({expected, SetRegisterBytes(index, value)});
            after[static_cast<std::size_t>(index)] = value;
        }
        CardStatus(kInGame);
        expected = Concat({expected, StatusQuery()});
        if (c.refreshed) {
            CardRegisters(after);
            expected = Concat({expected, RegistersRead()});
        }

        EXPECT_EQ(Edit(c.typed),
                  c.refreshed ? RegisterEditResult::Refreshed : RegisterEditResult::Unchanged);
        EXPECT_EQ(port.written(), expected);
        EXPECT_EQ(port.pendingReplies(), 0u);
        EXPECT_TRUE(shell.boxes.empty());
        EXPECT_EQ(shell.beeps, c.refreshed ? 1 : 0);
        if (c.refreshed) {
            // Each sent register differs from what was shown, so the read-back marks it with '*'.
            for (const auto& [index, value] : c.sent)
                EXPECT_EQ(model.texts[index], Hex8('*', value));
            EXPECT_EQ(model.texts[0], Hex8(' ', shown[0])) << "an untouched register";
        } else {
            // Without a read-back, the values the model compares against stay as they were.
            EXPECT_EQ(model.shownValues, shown);
        }
    }
}

TEST_F(RegistersEdit, TheAtValueIsShownMarkedAfterTheReadBack) {
    CardStatus(kInGame);
    CardStatus(kInGame);
    CardRegisters(shown);
    // Only status replies and the read-back are queued, because no set-register command goes out
    // for at.
    ASSERT_EQ(Edit({{kAtBlockIndex, "12345678"}}), RegisterEditResult::Refreshed);
    // The card's read-back still carries the old at value 0x1F801070, yet link.regs holds the
    // typed one. So at is taken from the edit, not from the card.
    EXPECT_EQ(link.regs[kAtBlockIndex], 0x12345678u);
    EXPECT_EQ(model.texts[kAtBlockIndex], "*12345678");
    EXPECT_EQ(model.texts[kZeroBlockIndex], " 00000000");
}

TEST_F(RegistersEdit, BadTextIsAnInputErrorAndNothingGoesOut) {
    struct Case {
        int index;
        const char* text;
    };
    const Case cases[] = {
        {1, "12G4"},
        {29, "0x10"},
        {28, "-1"},
        {kAtBlockIndex, "00000000000000000000000000000001"},  // 32 characters
    };
    // No replies are queued, and written() stays empty across all cases. So the text is checked
    // before even the status query goes out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        shell.boxes.clear();
        // A good change before the bad field is held back too.
        EXPECT_EQ(Edit({{0, "1234"}, {c.index, c.text}}), RegisterEditResult::InputError);
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, "入力エラー");
        EXPECT_EQ(shell.boxes[0].title, "Tavik");
        EXPECT_TRUE(port.written().empty());
        EXPECT_EQ(model.shownValues, shown);
    }
}

TEST_F(RegistersEdit, NothingIsSentWhileTheGameRuns) {
    // With held false, the edit is refused before the status query, with its own message.
    EXPECT_EQ(Edit({{1, "1234"}}, false), RegisterEditResult::Running);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, kRegistersWhileRunning);
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    EXPECT_TRUE(port.written().empty());
}

TEST_F(RegistersEdit, AFailedStatusCheckSendsNoRegister) {
    struct Case {
        const char* name;
        bool answers;
        std::uint32_t status;
        const char* message;
    };
    const Case cases[] = {
        {"no card", false, 0, kCommunicationProblems},
        {"no game (0)", true, 0, kNotInGame},
        {"no game (1)", true, 1, kNotInGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.clearWritten();
        shell.boxes.clear();
        // With no card nothing is queued: the link knocks three times and gives up. With a card,
        // the status query is the only command sent.
        if (c.answers) CardStatus(c.status);
        EXPECT_EQ(Edit({{1, "1234"}}), RegisterEditResult::NotReady);
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, c.message);
        EXPECT_EQ(shell.boxes[0].title, "Tavik");
        EXPECT_EQ(port.written(), c.answers ? StatusQuery() : Bytes({0x69, 0x69, 0x69}));
    }
}

TEST_F(RegistersEdit, ALinkLostOnTheWayStopsAndSaysSo) {
    struct Case {
        const char* name;
        bool registersTaken;  // the card takes both registers before it is gone
        Bytes after;          // what follows the first status query
    };
    // With only the first status answered, the first register's command never appears: three
    // knocks and the edit stops. With both registers taken, the closing status query fails the
    // same way and no read-back follows.
    const Case cases[] = {
        {"at the first register: the second is not tried", false, {0x69, 0x69, 0x69}},
        {"at the closing status query: no read-back", true,
         Concat({SetRegisterBytes(1, 0x1234), SetRegisterBytes(2, 0x5678), {0x69, 0x69, 0x69}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.clearWritten();
        shell.boxes.clear();
        CardStatus(kInGame);
        if (c.registersTaken) {
            CardTakesRegister();
            CardTakesRegister();
        }
        EXPECT_EQ(Edit({{1, "1234"}, {2, "5678"}}), RegisterEditResult::LinkLost);
        EXPECT_EQ(port.written(), Concat({StatusQuery(), c.after}));
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, kCommunicationProblems);
        // A lost link gets no beep and no read-back, so the shown values stay as they were before
        // the edit.
        EXPECT_EQ(shell.beeps, 0);
        EXPECT_EQ(model.shownValues, shown) << "the display is not refreshed";
    }
}

}  // namespace
}  // namespace tavik
