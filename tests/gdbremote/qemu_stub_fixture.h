#pragma once

// What the tests against qemu's stubs share: a qemu under its stub running a
// small program of ours, the backend on that stub, and a link that hands it
// every command, as the windows and tavik-tool do.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gdbremote/gdb_backend.h"
#include "gdbremote/qemu_under_stub.h"
#include "link/link.h"
#include "link/port_backend_x86.h"
#include "protocol/cartridge_protocol.h"
#include "support/temp_dir.h"
#include "tool/tool_in_process.h"

namespace tavik::test {

class QemuStubFixture : public ::testing::Test {
  protected:
    // Starts `qemuName` with `arguments` (see QemuUnderStub::Start) and
    // connects, with main RAM at the program's `ramBase`. Without that qemu
    // (Debian's `package`) the test is skipped.
    void StartOrSkip(const std::string& qemuName, const std::string& package,
                     std::vector<std::string> arguments, std::uint32_t ramBase) {
        const auto qemu = FindOnPath(qemuName);
        if (qemu.empty())
            GTEST_SKIP() << qemuName << " not found: install Debian's " << package
                         << " (scripts/deps.sh does) to test against its debugger stub";
        ramBase_ = ramBase;
        std::string error;
        ASSERT_TRUE(qemu_.Start(qemu, std::move(arguments), error)) << error;
        backend_ = qemu_.Connect(ramBase, error);
        ASSERT_TRUE(backend_) << error;
        link.SetRemote(backend_.get());
    }

    // Lets the stub go (it serves one debugger at a time) for other connections.
    void Disconnect() {
        link.SetRemote(nullptr);
        backend_.reset();
    }
    std::string StubAddress() const { return "127.0.0.1:" + std::to_string(qemu_.port()); }

    // The console address of a symbol of the program.
    template <class Symbol>
    PsxAddress Console(const Symbol& symbol) const {
        return 0x80000000 + (symbol.address - ramBase_);
    }

    // A word written to `scratch` reads back, alone and in a snapshot of
    // the whole of main RAM (memory the program maps throughout).
    template <class Symbol>
    void ExpectWritesReadBack(const Symbol& scratch) {
        const std::uint8_t pattern[4] = {0xDE, 0xAD, 0xBE, 0xEF};
        ASSERT_TRUE(link.WriteMemory(Console(scratch), 4, pattern)) << backend_->LastError();
        EXPECT_EQ(link.ReadWord(Console(scratch)), 0xEFBEADDEu);
        std::vector<std::uint8_t> snapshot(kMainRamSize);
        ASSERT_TRUE(link.ReadMemory(0x80000000, kMainRamSize, snapshot.data()))
            << backend_->LastError();
        EXPECT_EQ(snapshot[Console(scratch) - 0x80000000], 0xDE);
    }

    // Lets the program run until the break signal, within a limit.
    bool WaitForHit() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (link.PeekByte() == kBreakSignal) return link.AcknowledgeBreak();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // A tavik-tool command in process on this link, expected to succeed.
    ToolRun RunTool(const std::vector<std::string>& args) {
        ToolRun result = RunToolCommand(link, &session, args);
        EXPECT_EQ(result.status, 0)
            << args[0] << ": " << result.err << result.out << backend_->LastError();
        return result;
    }

    // tavik-tool's code search over two snapshots of main RAM, `beforeEach`
    // run ahead of each: the rows ("ADDRESS first second") of the words that grew.
    std::string WordsThatGrew(const std::function<void()>& beforeEach) {
        TempDir dir;
        const std::string a = (dir.path / "a.mem").string();
        const std::string b = (dir.path / "b.mem").string();
        const std::string found = (dir.path / "found.rst").string();
        beforeEach();
        RunTool({"read", "80000000", "200000", "--out", a});
        beforeEach();
        RunTool({"read", "80000000", "200000", "--out", b});
        RunTool({"search", "--width", "4", a, "greater", b, "--rst", found});
        return RunTool({"rst", found}).out;
    }

    // What tavik-tool writers printed, checked to be one line: an instruction
    // of `function` with `mnemonic`. How often it made the access (0 when
    // the output is no such line).
    template <class Symbol>
    unsigned OnlyLineIn(const std::string& out, const Symbol& function, const char* mnemonic) {
        unsigned pc = 0;
        unsigned count = 0;
        char seen[8] = {};
        if (std::sscanf(out.c_str(), "%8X %u %7s", &pc, &count, seen) != 3) {
            ADD_FAILURE() << "not a line of the list: " << out;
            return 0;
        }
        EXPECT_GE(pc, Console(function));
        EXPECT_LT(pc, Console(function) + function.size);
        EXPECT_STREQ(seen, mnemonic);
        EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
        return count;
    }
    static std::string Hex8(std::uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", value);
        return text;
    }

    QemuUnderStub qemu_;
    std::unique_ptr<GdbBackend> backend_;
    AbsentPortIo noCard;
    SteadyClock clock;
    CLink link{noCard, clock};
    tool::ToolSession session;  // the host's time: qemu runs on its own

  private:
    std::uint32_t ramBase_ = 0;
};

}  // namespace tavik::test
