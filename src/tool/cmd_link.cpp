// The tool's console commands: status, read, write, regs, halt, resume.
#include <algorithm>
#include <ostream>
#include <vector>

#include "debug/register_write.h"
#include "gdbremote/stub_shell.h"
#include "link/check_in_game.h"
#include "link/link.h"
#include "numbers/hex_digits.h"
#include "platform/atomic_file.h"
#include "protocol/register_order.h"
#include "tool/tool_commands.h"
#include "tool/tool_wait.h"

namespace tavik::tool {

namespace {

constexpr std::uint32_t kReadBlock = 0x10000;  // the cartridge's usual block size

// Dereferences FindCommand's result without a check, so name must be a registered command.
const ToolCommand& Find(const char* name) {
    return *FindCommand(name);
}

// A one-shot run has no session, so it never counts as holding the console; within a session this
// turns true only after halt.
bool Held(const ToolEnv& env) {
    return env.session != nullptr && env.session->holdsPsx;
}

// The region holding all of [address, address + count), or nullptr.
const MemoryRegion* RegionOfSpan(PsxAddress address, std::uint32_t count) {
    // A zero count has no last byte, so it is refused like an address outside every region.
    const MemoryRegion* region = FindRegion(address);
    if (region == nullptr || count == 0) return nullptr;
    // The end is summed in 64 bits so it cannot wrap: 0x801FFFF0 with count 0x20 ends at
    // 0x8020000F, past a region ending at 0x801FFFFF, instead of wrapping round to a small
    // address.
    if (std::uint64_t{address} + count - 1 > region->last) return nullptr;
    return region;
}

// Always returns kExitFailed; the word writable appears only for writes, since a write is also
// refused in a read-only region.
int RefusedRegion(ToolEnv& env, PsxAddress address, std::uint32_t count, const char* what) {
    env.err << "tavik-tool: cannot " << what << " " << count << " bytes at " << Hex8Digits(address)
            << ": the range does not lie inside one "
            << (std::string(what) == "write" ? "writable " : "") << "memory region\n";
    return kExitFailed;
}

struct RegisterSetting {
    int index;
    std::uint32_t value;
};

// "--set NAME=HEX" pairs; false after the usage error is printed.
bool ParseSettings(ToolEnv& env, ToolArgs args, std::vector<RegisterSetting>& settings,
                   int& status) {
    const ToolCommand& self = Find("regs");
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Every argument must be a --set followed by its pair, so a stray word or a --set at the
        // end stops parsing.
        if (args[i] != "--set" || i + 1 >= args.size()) {
            status = UsageError(env, self, "regs takes only --set NAME=HEX");
            return false;
        }
        const std::string& pair = args[++i];
        const std::size_t equals = pair.find('=');
        // With no '=' the whole pair is the name and the value stays empty, so a NAME alone is
        // refused below.
        const std::string name = pair.substr(0, std::min(equals, pair.size()));
        const auto index = RegisterBlockIndex(name);
        const auto value =
            equals == std::string::npos ? std::nullopt : ParseHex(pair.substr(equals + 1));
        if (!index || !value) {
            status = UsageError(env, self, "--set needs NAME=HEX with a register name: " + pair);
            return false;
        }
        // zero and at live only on the PC: the cartridge takes neither.
        if (*index >= kTransferredRegisters) {
            status = UsageError(env, self, name + " cannot be set on the console");
            return false;
        }
        // Settings are only collected here; none is sent until the console has answered in
        // RunRegs.
        settings.push_back({*index, *value});
    }
    return true;
}

}  // namespace

// A stub problem, when there is one, is both returned and kept in env.stubProblemSaid; otherwise
// the message names the link's port base in unpadded hex.
std::string NoAnswer(ToolEnv& env) {
    if (auto problem = StubProblem(env.link->remote())) {
        env.stubProblemSaid = *problem;
        return *problem;
    }
    return std::string(kCommunicationProblems) + " (no answer from the console at port 0x" +
           HexUnpadded(env.link->portBase) + ")";
}

int LinkFailure(ToolEnv& env) {
    env.err << "tavik-tool: " << NoAnswer(env) << "\n";
    return kExitFailed;
}

// Resumes only when no session holds the console, so reads and writes made after halt leave it
// stopped.
void LetGameRun(ToolEnv& env) {
    if (!Held(env)) env.link->Resume();
}

// Prints the first kTransferredRegisters entries of the link's register block, one NAME VALUE line
// each, in block order.
void PrintRegisters(ToolEnv& env) {
    for (int i = 0; i < kTransferredRegisters; ++i)
        env.out << kBlockRegisterNames[static_cast<std::size_t>(i)] << ' '
                << Hex8Digits(env.link->regs[static_cast<std::size_t>(i)]) << '\n';
}

int RunStatus(ToolEnv& env, ToolArgs args) {
    if (!args.empty()) return UsageError(env, Find("status"), "status takes no arguments");
    // The flag is true outside a held session; -1 is taken as no answer, 0 and 1 print as no game
    // and any other value as in game, e.g. 2 prints 00000002 in game.
    const std::int64_t status = env.link->QueryStatus(!Held(env));
    if (status == -1) return LinkFailure(env);
    const bool inGame = status != 0 && status != 1;
    env.out << Hex8Digits(static_cast<std::uint32_t>(status)) << (inGame ? " in game" : " no game")
            << "\n";
    return kExitOk;
}

int RunRead(ToolEnv& env, ToolArgs args) {
    const ToolCommand& self = Find("read");
    std::string outPath;
    std::vector<std::string> plain;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            // An empty file name is refused here, so an empty outPath below can mean hex to the
            // screen.
            if (i + 1 >= args.size() || args[i + 1].empty())
                return UsageError(env, self, "--out needs a file name");
            outPath = args[++i];
        } else {
            plain.push_back(args[i]);
        }
    }
    if (plain.size() != 2) return UsageError(env, self, "read needs ADDR and COUNT");
    const auto address = ParseHex(plain[0]);
    const auto count = ParseHex(plain[1]);
    if (!address || !count) return UsageError(env, self, "ADDR and COUNT are hexadecimal numbers");
    if (RegionOfSpan(*address, *count) == nullptr)
        return RefusedRegion(env, *address, *count, "read");

    // The count was checked against one region, so the buffer never exceeds that region's size.
    std::vector<std::uint8_t> data(*count);
    // Read in blocks of kReadBlock: a count of 0x18000 takes 0x10000 and then 0x8000; the first
    // failed block ends the command without LetGameRun.
    for (std::uint32_t done = 0; done < *count; done += kReadBlock) {
        const std::uint32_t piece = std::min(kReadBlock, *count - done);
        if (!env.link->ReadMemory(*address + done, piece, data.data() + done))
            return LinkFailure(env);
    }
    // The game is let go once, after every block has been read.
    LetGameRun(env);

    if (!outPath.empty()) {
        const AtomicWriteResult written = WriteFileAtomically(outPath, data);
        if (!written.ok()) return WriteError(env.err, outPath, written.reason);
        return kExitOk;
    }
    // Sixteen bytes a line after the line's address; the last line is short when the count is not
    // a multiple of 16, e.g. count 0x14 gives lines at +0 and +0x10, the second with four bytes.
    for (std::uint32_t line = 0; line < *count; line += 16) {
        env.out << Hex8Digits(*address + line);
        for (std::uint32_t i = line; i < std::min(line + 16, *count); ++i)
            env.out << ' ' << Hex2Digits(data[i]);
        env.out << '\n';
    }
    return kExitOk;
}

int RunWrite(ToolEnv& env, ToolArgs args) {
    const ToolCommand& self = Find("write");
    if (args.size() < 2) return UsageError(env, self, "write needs ADDR and at least one byte");
    const auto address = ParseHex(args[0]);
    if (!address) return UsageError(env, self, "ADDR is a hexadecimal number");
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& text = args[i];
        // Each word is split into two-digit pairs, so 0A0B and 0A 0B write the same two bytes; an
        // odd length refuses the whole word.
        if (text.size() % 2 != 0)
            return UsageError(env, self, "bytes are pairs of hex digits: " + text);
        for (std::size_t k = 0; k < text.size(); k += 2) {
            const auto byte = ParseHex(text.substr(k, 2));
            if (!byte) return UsageError(env, self, "not a hex byte: " + text.substr(k, 2));
            bytes.push_back(static_cast<std::uint8_t>(*byte));
        }
    }
    // Refused unless the whole span lies in one writable region; nothing is sent before this check
    // passes.
    const MemoryRegion* region = RegionOfSpan(*address, static_cast<std::uint32_t>(bytes.size()));
    if (region == nullptr || !region->writable)
        return RefusedRegion(env, *address, static_cast<std::uint32_t>(bytes.size()), "write");
    if (!env.link->WriteMemory(*address, static_cast<std::uint32_t>(bytes.size()), bytes.data()))
        return LinkFailure(env);
    LetGameRun(env);
    return kExitOk;
}

int RunRegs(ToolEnv& env, ToolArgs args) {
    std::vector<RegisterSetting> settings;
    int status = kExitOk;
    if (!ParseSettings(env, args, settings, status)) return status;
    // Asked first, so a silent card is reported as such rather than as the wrong cartridge.
    if (env.link->QueryStatus(false) == -1) return LinkFailure(env);
    env.link->DetectCaetla();
    if (!env.link->HasRegisterAccess()) {
        LetGameRun(env);  // the signature read froze the game
        env.err
            << "tavik-tool: the cartridge does not transfer registers (not a Caetla cartridge)\n";
        return kExitFailed;
    }
    // Writes go out in command-line order and stop at the first that is not Sent; of two settings
    // for one register, the later is written last.
    for (const RegisterSetting& setting : settings)
        if (WriteRegister(*env.link, setting.index, setting.value) != RegisterWrite::Sent)
            return LinkFailure(env);
    // Registers are fetched after the writes, so the printout comes from the block as read after
    // any --set.
    if (!env.link->GetRegisters()) return LinkFailure(env);
    // The game is let go before printing, since the values are already in env.link->regs.
    LetGameRun(env);
    PrintRegisters(env);
    return kExitOk;
}

int RunHalt(ToolEnv& env, ToolArgs args) {
    if (!args.empty()) return UsageError(env, Find("halt"), "halt takes no arguments");
    if (!env.link->Halt()) return LinkFailure(env);
    // Recorded only in a session, so later commands there skip LetGameRun; a one-shot halt has
    // nothing to record.
    if (env.session != nullptr) env.session->holdsPsx = true;
    return kExitOk;
}

int RunResume(ToolEnv& env, ToolArgs args) {
    if (!args.empty()) return UsageError(env, Find("resume"), "resume takes no arguments");
    if (!env.link->Resume()) return LinkFailure(env);
    // Cleared so that later commands in the session resume the game again after their reads.
    if (env.session != nullptr) env.session->holdsPsx = false;
    return kExitOk;
}

int RunWait(ToolEnv& env, ToolArgs args) {
    if (args.size() != 1) return UsageError(env, Find("wait"), "wait takes one time in ms");
    // ParseTimeout yields no value for a time outside 1 to 3600000 ms.
    const auto ms = ParseTimeout(args[0]);
    if (!ms) return UsageError(env, Find("wait"), "MS must be 1 to 3600000");
    // Waiting on a held console would only pass the time: let the game go first.
    if (env.session != nullptr && env.session->holdsPsx) {
        if (!env.link->Resume()) return LinkFailure(env);
        env.session->holdsPsx = false;
    }
    // RunGameFor gets the parsed milliseconds with the session, if any, no longer holding the
    // console.
    RunGameFor(env, *ms);
    return kExitOk;
}

}  // namespace tavik::tool
