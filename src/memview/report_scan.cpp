/*
 * Scans a little-endian code image for three reports: absolute load/store targets, jal call
 * targets and slti immediates. Each scan tallies into a byte table indexed by address, word or
 * immediate, with counts that stop at 255. It then prints only the non-zero entries, in ascending
 * order, with CRLF line ends. Only the absolute scan uses the disassembler, on a private copy; the
 * other two read raw opcode fields. BuildReport picks the scan for a ReportKind.
 */
#include "memview/report_scan.h"

#include <string_view>
#include <vector>

#include "disasm/disasm_line.h"
#include "disasm/text_append.h"
#include "protocol/mips_instruction.h"

namespace tavik {

namespace {

constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";
constexpr std::string_view kLineEnd = "\r\n";

// Access flags of one address in the absolute-reference table.
constexpr std::uint8_t kFlagLi = 0x80;
constexpr std::uint8_t kFlagRead = 0x40;
constexpr std::uint8_t kFlagWrite = 0x20;
constexpr std::uint8_t kFlagSigned = 0x10;
constexpr std::uint8_t kFlagUnsigned = 0x08;
constexpr std::uint8_t kFlagWord = 0x04;
constexpr std::uint8_t kFlagHalf = 0x02;
constexpr std::uint8_t kFlagByte = 0x01;

constexpr std::string_view kAbsoluteLegend =
    "        : i--:--:---\tli #$xxxxxxxx\r\n"
    "        : -r-:--:---\tread\r\n"
    "        : --w:--:---\twrite\r\n"
    "        : ---:s-:---\tsigned\r\n"
    "        : ---:-u:---\tunsigned\r\n"
    "        : ---:--:w--\tword\r\n"
    "        : ---:--:-h-\thalh-word\r\n"
    "        : ---:--:--b\tbyte\r\n"
    "\r\n"
    "address   flags       time(s)\r\n";
constexpr std::string_view kJalHeader = "address : time(s)\r\n";
constexpr std::string_view kSltiHeader = "slti reg, reg, #$XXXX\r\n$XXXX: time(s)\r\n";

// One count for each 4-byte word of main RAM, used by the jal table.
constexpr std::uint32_t kMainRamWords = kMainRamSize / 4;

// digits must be at most 8 to fit the buffer. The buffer fills right to left, so 0x1A with 4
// digits appends "001A".
void AppendUpperHex(std::string& out, std::uint32_t value, int digits) {
    char buffer[8];
    for (int i = digits - 1; i >= 0; --i) {
        buffer[i] = kUpperHexDigits[value & 0xF];
        value >>= 4;
    }
    out.append(buffer, static_cast<std::size_t>(digits));
}

// index counts words, so callers keep it below code.size() / 4.
std::uint32_t WordAt(std::span<const std::uint8_t> code, std::size_t index) {
    const std::uint8_t* p = code.data() + 4 * index;
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// Counts stop at 255: the tables are bytes, and a routine called from
// hundreds of places is simply "very often".
void CountUp(std::uint8_t& count) {
    if (count != 255) ++count;
}

// The line's ": %03d" and the line end.
void AppendCount(std::string& out, std::uint8_t count) {
    out.append(": ");
    // A width of 3 fits every count, since counts stop at 255.
    text::AppendDecimal(out, count, 3);
    out.append(kLineEnd);
}

// What a load, a store or a li tells about the address it reaches, read off
// the mnemonic the way the report's legend describes it.
std::uint8_t AccessFlags(std::string_view mnemonic) {
    // li is returned alone, with no size or direction flags.
    if (mnemonic == "li") return kFlagLi;
    std::uint8_t flags = 0;
    if (mnemonic.size() >= 2) {
        switch (mnemonic[1]) {
            case 'b':
                flags |= kFlagByte;
                break;
            case 'h':
                flags |= kFlagHalf;
                break;
            case 'w':
                flags |= kFlagWord;
                break;
            default:
                break;
        }
    }
    // A store gets write and its size only: sw gives 0x24.
    if (!mnemonic.empty() && mnemonic[0] == 's') return flags | kFlagWrite;
    flags |= kFlagRead;
    // Examples: lbu gives byte, read and unsigned (0x49); lh gives half, read and signed; lw gives
    // word and read only.
    if (mnemonic.size() == 3) {
        if (mnemonic[2] == 'u') flags |= kFlagUnsigned;  // lbu, lhu
    } else if (mnemonic.size() < 2 || mnemonic[1] != 'w') {
        flags |= kFlagSigned;  // lb, lh
    }
    return flags;
}

}  // namespace

std::string AbsoluteReport(std::span<const std::uint8_t> code, const CDisassembler& settings,
                           const std::array<std::uint32_t, 32>& registers) {
    // One flag byte and one count for each byte of main RAM, indexed by the target's offset.
    std::vector<std::uint8_t> flags(kMainRamSize);
    std::vector<std::uint8_t> counts(kMainRamSize);

    // A copy, so the user's options, labels and lui state stay as they are.
    // Labels and comments only change text the scan never reads; leaving them
    // out spares a table lookup per branch.
    CDisassembler disasm = settings;
    // These options are forced on in the copy, whatever the user chose.
    for (const DisasmOption option :
         {DisasmOption::LuiToLi, DisasmOption::LuiToAddress, DisasmOption::ZeroToLi,
          DisasmOption::Move, DisasmOption::Negate})
        disasm.SetOption(option, true);
    disasm.SetLabels(nullptr);
    disasm.SetComment(false);
    disasm.LoadRegisters(registers);

    const std::size_t words = code.size() / 4;
    // Word 0 is only passed to PrimeWithPrevious. Decoding starts at word 1, and each line's
    // address is kReportStart + 4 * i.
    if (words > 0) disasm.PrimeWithPrevious(WordAt(code, 0));
    DisasmLine line;
    for (std::size_t i = 1; i < words; ++i) {
        const PsxAddress address = kReportStart + static_cast<std::uint32_t>(4 * i);
        disasm.Decode(line, address, WordAt(code, i));
        if (line.target == kNoTargetAddress || line.category != InstructionCategory::LoadStore)
            continue;
        // Targets outside 0x80000000 up to main RAM's size are not counted.
        if (line.target < 0x80000000 || line.target >= 0x80000000 + kMainRamSize) continue;
        const std::uint32_t offset = line.target & (kMainRamSize - 1);
        flags[offset] |= AccessFlags(line.mnemonic);
        CountUp(counts[offset]);
    }

    std::string out(kAbsoluteLegend);
    constexpr char kLetters[] = "irwsuwhb";
    // Example: a single lbu reaching 0x80012340 prints "80012340: -r-:-u:--b: 001".
    for (std::uint32_t offset = 0; offset < kMainRamSize; ++offset) {
        const std::uint8_t f = flags[offset];
        if (f == 0) continue;
        AppendUpperHex(out, offset | 0x80000000, 8);
        out.append(": ");
        for (int bit = 0; bit < 8; ++bit) {
            // Colons go before bits 3 and 5, splitting the eight letters into groups of 3, 2 and 3
            // as in the legend.
            if (bit == 3 || bit == 5) out.push_back(':');
            out.push_back((f & (0x80 >> bit)) != 0 ? kLetters[bit] : '-');
        }
        AppendCount(out, counts[offset]);
    }
    return out;
}

std::string JalReport(std::span<const std::uint8_t> code) {
    std::vector<std::uint8_t> counts(kMainRamWords);
    const std::size_t words = code.size() / 4;
    for (std::size_t i = 0; i < words; ++i) {
        const MipsInstruction instruction{WordAt(code, i)};
        // 0x03 is the MIPS jal opcode.
        if (instruction.Opcode() != 0x03) continue;
        // Targets beyond main RAM are the BIOS's or garbage, not the game's.
        const std::uint32_t index = instruction.Target();
        if (index < kMainRamWords) CountUp(counts[index]);
    }
    std::string out(kJalHeader);
    for (std::uint32_t index = 0; index < kMainRamWords; ++index) {
        if (counts[index] == 0) continue;
        AppendUpperHex(out, 0x80000000 + 4 * index, 8);
        AppendCount(out, counts[index]);
    }
    return out;
}

std::string SltiReport(std::span<const std::uint8_t> code) {
    // One count for each 16-bit immediate.
    std::vector<std::uint8_t> counts(0x10000);
    const std::size_t words = code.size() / 4;
    for (std::size_t i = 0; i < words; ++i) {
        const MipsInstruction instruction{WordAt(code, i)};
        const std::uint32_t opcode = instruction.Opcode();
        // 0x0A and 0x0B are the MIPS slti and sltiu opcodes, and both feed the same table.
        if (opcode == 0x0A || opcode == 0x0B) CountUp(counts[instruction.Immediate()]);
    }
    std::string out(kSltiHeader);
    for (std::uint32_t immediate = 0; immediate < counts.size(); ++immediate) {
        if (counts[immediate] == 0) continue;
        out.push_back('$');
        AppendUpperHex(out, immediate, 4);
        AppendCount(out, counts[immediate]);
    }
    return out;
}

std::string BuildReport(ReportKind kind, std::span<const std::uint8_t> code,
                        const CDisassembler& settings,
                        const std::array<std::uint32_t, 32>& registers) {
    switch (kind) {
        case ReportKind::Absolute:
            return AbsoluteReport(code, settings, registers);
        case ReportKind::Jal:
            return JalReport(code);
        case ReportKind::Slti:
            break;
    }
    // Slti, and any value outside the enum, builds the slti report.
    return SltiReport(code);
}

}  // namespace tavik
