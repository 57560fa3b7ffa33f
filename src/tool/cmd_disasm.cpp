// tavik-tool disasm: decodes instruction words the way the memory editor shows them.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <vector>

#include "disasm/disassembler.h"
#include "numbers/hex_digits.h"
#include "protocol/memory_regions.h"
#include "protocol/register_order.h"
#include "results/whole_file.h"
#include "tool/tool_commands.h"

namespace tavik::tool {

namespace {

// Looks the command up by name for its usage text; the table is assumed to hold "disasm".
const ToolCommand& Self() {
    const auto commands = Commands();
    return *std::find_if(commands.begin(), commands.end(),
                         [](const ToolCommand& c) { return std::string_view(c.name) == "disasm"; });
}

struct DisasmRequest {
    // The address the first word is shown at; each later word is shown 4 bytes further on.
    std::uint32_t base = 0x80010000;
    // Indexed by block position rather than by MIPS number; --reg converts with kMipsToBlockIndex.
    std::array<std::uint32_t, 32> registers{};  // block order, as the link keeps them
    std::vector<std::uint32_t> words;
    std::string file;
};

// Reads the words of a raw little-endian file of at most main RAM's size; a
// trailing partial word is reported. What is not a regular file (a folder, a
// device such as /dev/zero, a pipe) is refused before it is opened, so no
// input can keep the command reading.
bool ReadWords(ToolEnv& env, const std::string& path, std::vector<std::uint32_t>& words) {
    std::vector<std::uint8_t> bytes;
    // Reads at most kMainRamSize bytes; a larger file comes back as WrongSize.
    switch (ReadWholeFile(path, kMainRamSize, bytes)) {
        case FileStatus::Ok:
            break;
        case FileStatus::CannotOpen: {
            std::error_code error;
            // A path that exists but cannot be opened is reported as unreadable, and a missing one
            // as unopenable.
            const bool there = std::filesystem::exists(path, error);
            FileError(env.err, there ? "cannot read the file" : "cannot open the file", path);
            return false;
        }
        case FileStatus::WrongSize:
            FileError(
                env.err,
                "the file is larger than main RAM (" + std::to_string(kMainRamSize) + " bytes)",
                path);
            return false;
        default:
            FileError(env.err, "cannot read the file", path);
            return false;
    }
    // Little-endian: the bytes 01 02 03 04 make the word 0x04030201.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
        words.push_back(std::uint32_t{bytes[i]} | std::uint32_t{bytes[i + 1]} << 8 |
                        std::uint32_t{bytes[i + 2]} << 16 | std::uint32_t{bytes[i + 3]} << 24);
    // For example, a 10-byte file gives two words and reports 2 leftover bytes.
    if (bytes.size() % 4 != 0)
        env.err << "tavik-tool: the last " << bytes.size() % 4
                << " bytes do not make a whole word and are not shown: " << path << "\n";
    return true;
}

// One tab-separated record per word, with the category as a number and the four addresses as 8
// lowercase hex digits.
void PrintLine(std::ostream& out, const DisasmLine& line) {
    out << line.addressText << '\t' << line.wordText << '\t' << line.mnemonic << '\t'
        << line.operands << '\t' << line.comment << '\t' << static_cast<int>(line.category) << '\t'
        << LowerHexDigits(line.target, 8) << '\t' << LowerHexDigits(line.stepInto, 8) << '\t'
        << LowerHexDigits(line.stepOver, 8) << '\t' << LowerHexDigits(line.returnAddress, 8) << '\t'
        << (line.isReturn ? 1 : 0) << '\t' << line.storeWidth << '\n';
}

}  // namespace

int RunDisasm(ToolEnv& env, ToolArgs args) {
    CDisassembler disassembler;
    DisasmRequest request;
    bool wordsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Once --words is seen, every argument not starting with "--" is a word; options placed
        // after it are still parsed.
        if (wordsGiven && arg.rfind("--", 0) != 0) {
            const auto word = ParseHex(arg);
            if (!word) return UsageError(env, Self(), "not a hexadecimal word: " + arg);
            request.words.push_back(*word);
        } else if (arg == "--words") {
            wordsGiven = true;
        } else if (arg == "--base") {
            const auto base = hasValue ? ParseHex(args[++i]) : std::nullopt;
            if (!base) return UsageError(env, Self(), "--base needs a hexadecimal address");
            request.base = *base;
        } else if (arg == "--option") {
            // -1 marks a missing or malformed value, so both fall into the one range check below.
            int option = -1;
            if (hasValue) {
                const std::string& value = args[++i];
                const auto [end, ec] =
                    std::from_chars(value.data(), value.data() + value.size(), option);
                // Trailing text such as "2x" makes the value invalid.
                if (ec != std::errc{} || end != value.data() + value.size()) option = -1;
            }
            // Each valid --option switches its option on; several may be given.
            if (option < 0 || option >= kDisasmOptionCount)
                return UsageError(env, Self(), "--option needs a number from 0 to 5");
            disassembler.SetOption(static_cast<DisasmOption>(option), true);
        } else if (arg == "--no-comment") {
            disassembler.SetComment(false);
        } else if (arg == "--reg") {
            const std::string value = hasValue ? args[++i] : "";
            const std::size_t equals = value.find('=');
            const auto number = FindRegisterNumber(std::string_view(value).substr(0, equals));
            // Without '=' no value is parsed, so "sp" alone is refused along with unknown register
            // names.
            const auto word =
                equals == std::string::npos ? std::nullopt : ParseHex(value.substr(equals + 1));
            if (!number || !word)
                return UsageError(env, Self(), "--reg needs NAME=HEX, for example sp=801FFF00");
            request.registers[kMipsToBlockIndex[static_cast<std::size_t>(*number)]] = *word;
        } else if (arg.rfind("--", 0) == 0 || !request.file.empty()) {
            return UsageError(env, Self(), "unexpected argument " + arg);
        } else {
            request.file = arg;
        }
    }
    // Exactly one source is allowed: both given, or neither, is a usage error.
    if (wordsGiven == !request.file.empty())
        return UsageError(env, Self(), "give either a FILE or --words with at least one word");
    if (wordsGiven && request.words.empty())
        return UsageError(env, Self(), "--words needs at least one word");
    // Words read from the file are appended to request.words, which is empty here because --words
    // was not given.
    if (!request.file.empty() && !ReadWords(env, request.file, request.words)) return kExitFailed;

    disassembler.LoadRegisters(request.registers);
    DisasmLine line;
    // Each word is decoded at its own address, which lets branch targets and step addresses be
    // worked out from where the word sits.
    std::uint32_t address = request.base;
    for (const std::uint32_t word : request.words) {
        disassembler.Decode(line, address, word);
        PrintLine(env.out, line);
        address += 4;
    }
    return kExitOk;
}

}  // namespace tavik::tool
