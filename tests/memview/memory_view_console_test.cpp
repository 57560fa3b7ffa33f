// The editor's model against the simulated console, through the link's port bytes.
#include <gtest/gtest.h>

#include <functional>

#include "link/check_in_game.h"
#include "link/link.h"
#include "memview/link_memory_source.h"
#include "memview/memory_view.h"
#include "memview/row_renderer.h"
#include "sim/simulated_console.h"
#include "support/counting_port.h"
#include "support/fake_shell.h"
#include "support/scripted_port.h"

namespace tavik {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives the memory editor's model against a simulated console through the link stack, so each
// test checks what reaches console memory and which message boxes appear. The fixture builds a
// chain in which each member is handed members declared before it: the clock and console, a port
// that counts accesses, the link, a shell that records boxes, the link-backed memory source and
// finally the view. Tests edit through the view, then read back through the link directly. Some
// tests break the console or the port between a typed edit and FlushCache, to show that the edit
// is kept and the right message is shown.
struct EditorOnConsole : ::testing::Test {
    ManualClock clock;
    // Members are initialized in declaration order, so each one can take references to those above
    // it; moving a line up would hand a constructor an object not yet built.
    sim::SimulatedConsole console{clock};
    test::CountingPort port{console};
    CLink link{port, clock};
    test::FakeShell shell;
    LinkMemorySource source{link, shell};
    MemoryView view{source};

    void SetUp() override {
        // Eleven rows at the default character height of 18: the header plus ten data lines.
        view.LayoutLines(11 * 18);
        ASSERT_TRUE(view.ReloadCache(false));  // the window is shown
    }
    Bytes Read(PsxAddress address, std::uint32_t count) {
        Bytes data(count);
        // EXPECT rather than ASSERT, so a failed read still returns the zero-filled buffer and the
        // caller's comparison shows the mismatch.
        EXPECT_TRUE(link.ReadMemory(address, count, data.data()));
        return data;
    }
    void Type(std::initializer_list<int> digits) {
        // An ASSERT in a void helper only returns from the helper; the calling test carries on
        // after a refused digit.
        for (int d : digits) ASSERT_TRUE(view.TypeHexDigit(d));
    }
    std::string Dump(const MemoryView& v, std::uint32_t offset) {
        RowRenderer renderer;
        std::string text;
        // Renders one dump row at `offset` in the view's current mode, built only from the view's
        // cache and base address.
        ComposeLine(renderer.DumpRow(v.mode(), v.cache(), v.base(), offset, RowStyle{}), text);
        return text;
    }
};

TEST_F(EditorOnConsole, ATypedWordReachesTheConsoleWhenTheCacheIsWritten) {
    const Bytes before{0x11, 0x22, 0x33, 0x44};
    ASSERT_TRUE(link.WriteMemory(0x80010000, 4, before.data()));
    view.SetViewMode(ViewMode::Word);
    ASSERT_TRUE(view.JumpTo(0x80010000));
    // Column 10 of the first data line is the leftmost digit of the first word, nibble 7.
    ASSERT_TRUE(view.ClickCell(10, 1));
    Type({0xD, 0xE, 0xA, 0xD, 0xB, 0xE, 0xE, 0xF});
    EXPECT_EQ(Read(0x80010000, 4), before) << "typed digits live in the cache until written";

    ASSERT_TRUE(view.FlushCache(true));
    // Little-endian: the typed DEADBEEF lands as EF BE AD DE, with byte 0 holding the lowest
    // digits.
    EXPECT_EQ(Read(0x80010000, 4), (Bytes{0xEF, 0xBE, 0xAD, 0xDE}));
    EXPECT_EQ(link.ReadWord(0x80010000), 0xDEADBEEFu);
    EXPECT_FALSE(view.cache().Dirty());
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(EditorOnConsole, ACodeTableWrittenMeanwhileSurvivesTheWriteBack) {
    ASSERT_TRUE(view.JumpTo(0x80000B40));
    // The cache is indexed by region offset, hence the mask to the low 21 bits of the table's
    // address.
    ASSERT_TRUE(view.cache().Covers(kCodeTableAddress & 0x1FFFFF)) << "the table is in the cache";
    // Makes the byte at 0x80000B40 read 0x5A and marks it dirty in the cache.
    Type({5, 0xA});

    // The Result/Code editor activates a code while the memory editor is open.
    const Bytes table{0x00, 0x10, 0x09, 0x80, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Written straight through the link, so the view's cache still holds the old table bytes.
    ASSERT_TRUE(link.WriteMemory(kCodeTableAddress, 12, table.data()));

    // The table must come back as written, so the flush may not put the stale cached copies of
    // unedited bytes over it.
    ASSERT_TRUE(view.FlushCache(true));
    EXPECT_EQ(Read(kCodeTableAddress, 12), table);
    EXPECT_EQ(Read(0x80000B40, 1), Bytes{0x5A});
}

TEST_F(EditorOnConsole, AFailedWriteKeepsTheEditAndSaysWhy) {
    test::ScriptedPort silent;
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::function<void()> heal;
        const char* message;
    };
    const Case cases[] = {
        {"no game", [&] { console.SetGamePresent(false); }, [&] { console.SetGamePresent(true); },
         kNotInGame},
        {"card silent",
         [&] {
             // Switches the link to a scripted port with no script, so the handshake gets no
             // answer.
             link.SetPortIo(silent);
             clock.setStepPerRead(100);  // let the handshake's time limits run out
         },
         [&] {
             link.SetPortIo(port);
             clock.setStepPerRead(0);
         },
         kCommunicationProblems},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears boxes from the previous case, so the count below is per case.
        shell.boxes.clear();
        ASSERT_TRUE(view.JumpTo(0x80010000));
        // After JumpTo the caret is on the high digit, so this sets the high nibble of the byte at
        // offset 0x10000.
        Type({7});
        const auto typed = view.cache().Byte(0x10000);
        ASSERT_TRUE(typed);

        // Breaks the console or the link after the edit, so the next flush fails.
        c.fail();
        EXPECT_FALSE(view.FlushCache(true));
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, c.message);
        EXPECT_EQ(shell.boxes[0].title, "Tavik");
        // The failed flush leaves the edit dirty and unchanged, ready for a retry.
        EXPECT_TRUE(view.cache().IsDirty(0x10000));
        EXPECT_EQ(view.cache().Byte(0x10000), typed);

        // Restores the console, or the port and the clock, after which a retry writes the same
        // dirty byte.
        c.heal();
        ASSERT_TRUE(view.FlushCache(true));
        EXPECT_FALSE(view.cache().Dirty());
        EXPECT_EQ(Read(0x80010000, 1), Bytes{*typed});
    }
}

TEST_F(EditorOnConsole, AFailedReadShowsUnknownBytesAndWritesNothing) {
    console.SetGamePresent(false);
    // A second view on the same source, built while the game is absent, so its first read fails.
    MemoryView blind(source);
    blind.LayoutLines(11 * 18);
    EXPECT_FALSE(blind.ReloadCache(true));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, kNotInGame);
    EXPECT_EQ(Dump(blind, 0),
              "80000000  ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ??  " + std::string(16, '.'));
    // An unknown byte refuses typing, so nothing becomes dirty.
    EXPECT_FALSE(blind.TypeHexDigit(1));

    port.accesses = 0;
    // With nothing dirty, the flush succeeds without touching the port.
    EXPECT_TRUE(blind.FlushCache(true));
    EXPECT_EQ(port.accesses, 0u) << "nothing to write, nothing asked";

    // A region switch is not held up by unknown bytes; the new place is unknown too.
    ASSERT_TRUE(blind.JumpTo(0x1F800000));
    // The failed read of the new region adds a second box.
    EXPECT_EQ(shell.boxes.size(), 2u);
    EXPECT_FALSE(blind.cache().Byte(0));

    console.SetGamePresent(true);
    const Bytes bytes{0x41, 0x42};
    ASSERT_TRUE(link.WriteMemory(0x1F800000, 2, bytes.data()));
    // With the game back, a reload fills the cache; the dump prints the address in lower case.
    ASSERT_TRUE(blind.ReloadCache(true));
    EXPECT_EQ(Dump(blind, 0).substr(0, 16), "1f800000  41 42 ");
}

TEST_F(EditorOnConsole, AMoveThatWouldLeaveUnwrittenEditsIsRefused) {
    ASSERT_TRUE(view.JumpTo(0x80010000));
    Type({7});
    const std::uint32_t cursor = view.cursor();
    const int nibble = view.nibble();
    const std::uint32_t top = view.viewStart();
    // From here, any move that needs the cache refilled must first flush the dirty byte, and that
    // flush fails.
    console.SetGamePresent(false);

    struct Move {
        const char* what;
        std::function<bool()> run;
    };
    // The thumb position 8000, at 128 bytes a step, aims at offset 0xFA000, far outside the
    // 2048-byte cache.
    const Move moves[] = {
        {"jump in the region", [&] { return view.JumpTo(0x80100000); }},
        {"jump to another region", [&] { return view.JumpTo(0x1F800000); }},
        {"End", [&] { return view.PressKey(NavKey::End) == KeyResult::Done; }},
        {"thumb", [&] { return view.ScrollThumbTrack(8000); }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        shell.boxes.clear();
        EXPECT_FALSE(m.run());
        // Each refusal leaves the region, caret and view start as they were, and keeps the edit
        // dirty.
        EXPECT_EQ(view.regionId(), RegionId::K0);
        EXPECT_EQ(view.cursor(), cursor);
        EXPECT_EQ(view.nibble(), nibble);
        EXPECT_EQ(view.viewStart(), top);
        EXPECT_TRUE(view.cache().IsDirty(0x10000));
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, kNotInGame);
    }

    // Inside the cache the view still moves freely.
    shell.boxes.clear();
    // PageDown stays inside the loaded cache, so it needs neither a flush nor a read and shows no
    // box.
    EXPECT_EQ(view.PressKey(NavKey::PageDown), KeyResult::Done);
    EXPECT_EQ(view.viewStart(), top + view.visibleBytes());
    EXPECT_TRUE(shell.boxes.empty());

    console.SetGamePresent(true);
    ASSERT_TRUE(view.JumpTo(0x80100000));
    EXPECT_EQ(view.cursor(), 0x100000u);
    EXPECT_EQ(Read(0x80010000, 1)[0] >> 4, 7) << "the edit went out before the cache moved";
}

TEST_F(EditorOnConsole, PaintingNeverTouchesTheLink) {
    const Bytes bytes{0x41, 0x42, 0x00, 0x3C};
    ASSERT_TRUE(link.WriteMemory(0x80010000, 4, bytes.data()));
    // 400 lines exceed the cap, so the screen holds as many lines as fit in half the cache: 64
    // dump lines of 16 bytes or 256 disassembly lines of 4 bytes.
    view.LayoutLines(400 * 18);
    ASSERT_TRUE(view.JumpTo(0x80010000));
    RowRenderer renderer;
    CDisassembler disasm;
    const RowStyle style;
    for (ViewMode mode :
         {ViewMode::Byte, ViewMode::HalfWord, ViewMode::Word, ViewMode::Disassembly}) {
        SCOPED_TRACE(static_cast<int>(mode));
        view.SetViewMode(mode);
        // The counter is reset for each mode, so any port access made while painting shows up.
        port.accesses = 0;
        int rows = 0;
        std::string first;
        RenderScreen(renderer, view, disasm, link.regs, style, [&](int row, const RenderedRow& r) {
            ++rows;
            // Row 1 is the first data line, which holds the bytes just written at the view start.
            if (row == 1) ComposeLine(r, first);
        });
        EXPECT_EQ(port.accesses, 0u);
        EXPECT_EQ(rows, mode == ViewMode::Disassembly ? 256 : 64);
        // A ? would mean the painted line came from unread bytes.
        EXPECT_EQ(first.find("?"), std::string::npos) << first;
    }
    std::string line;
    ComposeLine(renderer.DumpRow(ViewMode::Byte, view.cache(), view.base(), 0x10000, style), line);
    EXPECT_EQ(line.substr(0, 22), "80010000  41 42 00 3c ");
}

}  // namespace
}  // namespace tavik
