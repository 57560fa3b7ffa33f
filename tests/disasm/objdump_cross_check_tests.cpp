// Decode against an independent decoder: binutils' objdump for the R3000.
// The texts differ in format, so both are reduced to a mnemonic and a list of
// operand values (register numbers, immediates, targets) and those compared.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembler.h"
#include "disasm/mips_tables.h"
#include "support/temp_dir.h"
#include "word_corpus.h"

namespace tavik {
namespace {

constexpr std::uint32_t kBase = 0x80010000;
constexpr const char* kObjdump = "mipsel-linux-gnu-objdump";

struct Decoded {
    std::string mnemonic;
    std::vector<std::int64_t> values;
};

struct ObjdumpLine {
    std::string mnemonic;
    std::string operands;
};

std::vector<std::string> SplitOperands(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    for (const char c : text) {
        if (c == ',' || c == '(' || c == ')' || c == ' ') {
            if (!current.empty()) tokens.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) tokens.push_back(current);
    return tokens;
}

// A token that is not a number gives a value no operand has, so the
// comparison fails and shows the line.
std::int64_t ParseInt(std::string_view text, int base) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc{} || end != text.data() + text.size()) return INT64_MIN;
    return value;
}

// Our operand text as values; 16-bit fields are kept as 16 bits.
Decoded FromOurs(const DisasmLine& line) {
    Decoded d{line.mnemonic, {}};
    if (line.mnemonic == "nop") return {"sll", {0, 0, 0}};
    if (line.category == InstructionCategory::Coprocessor && line.mnemonic.starts_with("cop"))
        d.mnemonic = {'c', line.mnemonic.back()};  // copN is objdump's cN
    for (std::string token : SplitOperands(line.operands)) {
        if (auto reg = FindRegisterNumber(token)) {
            d.values.push_back(*reg);
            continue;
        }
        if (token.starts_with("#")) token.erase(0, 1);
        if (token.starts_with("$"))
            d.values.push_back(ParseInt(std::string_view(token).substr(1), 16));
        else
            d.values.push_back(ParseInt(token, 10));
    }
    if (line.mnemonic == "break") d.values = {d.values.at(0) >> 10, d.values.at(0) & 0x3FF};
    return d;
}

// objdump's text (numeric register names) as values.
Decoded FromObjdump(const ObjdumpLine& line, const Decoded& ours) {
    Decoded d{line.mnemonic, {}};
    for (const std::string& token : SplitOperands(line.operands)) {
        const std::string_view t(token);
        // The FPU control registers keep their names whatever the options.
        if (t == "c1_fir")
            d.values.push_back(0);
        else if (t == "c1_fcsr")
            d.values.push_back(31);
        else if (t.starts_with("$f"))
            d.values.push_back(ParseInt(t.substr(2), 10));
        else if (t.starts_with("$"))
            d.values.push_back(ParseInt(t.substr(1), 10));
        else if (t.starts_with("0x"))
            d.values.push_back(ParseInt(t.substr(2), 16));
        else if (t.starts_with("-0x"))
            d.values.push_back(-ParseInt(t.substr(3), 16));
        else
            d.values.push_back(ParseInt(t, 10));
    }
    // objdump writes the hardware divide with a $0 destination, and sub/subu
    // from $0 as neg/negu even without aliases.
    if ((d.mnemonic == "div" || d.mnemonic == "divu") && d.values.size() == 3)
        d.values.erase(d.values.begin());
    if ((d.mnemonic == "neg" || d.mnemonic == "negu") && d.values.size() == 2) {
        d.mnemonic = d.mnemonic == "neg" ? "sub" : "subu";
        d.values.insert(d.values.begin() + 1, 0);
    }
    if (d.mnemonic == "break") d.values.resize(2, 0);  // "break", "break 0x1", "break 0x1,0x2"
    // Immediates: objdump prints some signed; compare them as the 16-bit field.
    if (ours.values.size() == d.values.size())
        for (std::size_t i = 0; i < d.values.size(); ++i)
            if (ours.values[i] <= 0xFFFF && (d.values[i] < 0 || d.values[i] > 0xFFFF))
                d.values[i] &= 0xFFFF;
    return d;
}

std::map<std::uint32_t, ObjdumpLine> RunObjdump(const std::filesystem::path& file) {
    const std::string command =
        std::string(kObjdump) + " -D -z -b binary -m mips:3000 -EL --adjust-vma=0x" +
        "80010000 -M no-aliases,gpr-names=numeric,cp0-names=numeric,fpr-names=numeric '" +
        file.string() + "'";
    std::map<std::uint32_t, ObjdumpLine> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        // "80010000:\t8fa80010 \tlw\t$8,16($29)"
        std::string text(buffer);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        const std::size_t colon = text.find(":\t");
        if (colon == std::string::npos || colon < 8) continue;
        const std::size_t tab1 = text.find('\t', colon + 2);
        if (tab1 == std::string::npos) continue;
        const std::size_t tab2 = text.find('\t', tab1 + 1);
        ObjdumpLine line;
        line.mnemonic =
            text.substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
        if (tab2 != std::string::npos) line.operands = text.substr(tab2 + 1);
        lines[static_cast<std::uint32_t>(std::stoul(text.substr(0, colon), nullptr, 16))] = line;
    }
    pclose(pipe);
    return lines;
}

// Encodings objdump knows and the R3000 of the console does not have.
bool OnlyObjdumpKnows(const ObjdumpLine& line, std::uint32_t word) {
    const std::uint32_t op = word >> 26;
    if (line.mnemonic == "jalx") return true;  // MIPS16 mode switch
    // objdump shows undefined COP0 functions as a raw "c0" command.
    if (op == 0x10 && (word & 0x02000000) && line.mnemonic == "c0") return true;
    return false;
}

TEST(DisasmCrossCheck, DecodeAgreesWithObjdump) {
    if (std::system((std::string("command -v ") + kObjdump + " >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << kObjdump << " is not installed (Debian package binutils-mipsel-linux-gnu); "
                     << "the cross-check against an independent decoder did not run";

    std::vector<std::uint32_t> words = test::DemoGameCode();
    ASSERT_GT(words.size(), 100u) << "the demo game should be built in";
    const std::vector<std::uint32_t> slots = test::EncodingSlotWords(21, 64);
    const std::vector<std::uint32_t> random = test::RandomWords(22, 100000);
    words.insert(words.end(), slots.begin(), slots.end());
    words.insert(words.end(), random.begin(), random.end());

    const test::TempDir scratch;
    const auto file = scratch.path / "words.bin";
    {
        std::ofstream out(file, std::ios::binary);
        for (const std::uint32_t word : words) {
            const char bytes[4] = {static_cast<char>(word), static_cast<char>(word >> 8),
                                   static_cast<char>(word >> 16), static_cast<char>(word >> 24)};
            out.write(bytes, 4);
        }
    }
    const auto objdump = RunObjdump(file);
    ASSERT_EQ(objdump.size(), words.size()) << "could not read objdump's listing";

    CDisassembler disassembler;
    DisasmLine line;
    int compared = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint32_t address = kBase + static_cast<std::uint32_t>(i) * 4;
        const std::uint32_t word = words[i];
        const ObjdumpLine& theirs = objdump.at(address);
        disassembler.Decode(line, address, word);
        SCOPED_TRACE(line.wordText + ": ours \"" + line.mnemonic + " " + line.operands +
                     "\", objdump \"" + theirs.mnemonic + " " + theirs.operands + "\"");
        const bool theyDecode = theirs.mnemonic != ".word";
        if (line.mnemonic.empty()) {
            EXPECT_TRUE(!theyDecode || OnlyObjdumpKnows(theirs, word));
            continue;
        }
        // Bits outside the instruction's fields: we decode leniently, objdump may refuse.
        if (!test::IsCanonical(word)) continue;
        ASSERT_TRUE(theyDecode) << "objdump does not know this instruction";
        // cop1 commands are floating-point operations to objdump; the console has no FPU.
        if (line.mnemonic == "cop1" && theirs.mnemonic != "c1") continue;
        const Decoded ours = FromOurs(line);
        const Decoded other = FromObjdump(theirs, ours);
        EXPECT_EQ(ours.mnemonic, other.mnemonic);
        EXPECT_EQ(ours.values, other.values);
        ++compared;
    }
    EXPECT_GT(compared, 60000) << "most of the corpus should be compared";
}

}  // namespace
}  // namespace tavik
