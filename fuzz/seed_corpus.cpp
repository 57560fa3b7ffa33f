// Writes the starting corpus of every fuzz program: small valid inputs made
// with the program's own writers (result and project files, the demo game's
// EXE, a card's recorded answers), so the fuzzers start from inputs that go
// all the way through their readers.
//   tavik_fuzz_seeds OUTDIR   writes OUTDIR/<program>/<n>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembler.h"
#include "fuzz_support.h"
#include "labels/project_file.h"
#include "link_ops.h"
#include "results/result_file.h"
#include "search/hunt_file.h"
#include "search/search_engine.h"
#include "sim/exe_loader.h"
#include "sim/game/demo_game.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "support/counting_port.h"
#include "support/counting_shell.h"

namespace {

using namespace tavik;
using Bytes = std::vector<std::uint8_t>;
using namespace std::string_view_literals;  // texts with a zero byte in them

// Writes each seed to root/program/n and counts failed writes through `ok`; one counter serves
// every program, so numbers run on across folders (three result files take 1 to 3, and the first
// project file is 4) and depend on the order main calls the writers in.
class SeedWriter {
  public:
    explicit SeedWriter(std::filesystem::path root) : root_(std::move(root)) {}

    void Add(const std::string& program, const Bytes& bytes) {
        const std::filesystem::path folder = root_ / program;
        std::filesystem::create_directories(folder);
        // The counter goes up before it is used, so the first file is named 1.
        const std::filesystem::path file = folder / std::to_string(++count_);
        // Truncating replaces a seed of the same name left in OUTDIR by an earlier run.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A file that failed to open also leaves the stream failed, so this one check covers both
        // the open and the write.
        if (!out) {
            std::fprintf(stderr, "tavik_fuzz_seeds: cannot write %s\n", file.c_str());
            ok = false;
        }
    }
    // Copies by length rather than up to a zero byte, so the sv literals below keep their embedded
    // zeros.
    void Add(const std::string& program, std::string_view text) {
        Add(program, Bytes(text.begin(), text.end()));
    }

    bool ok = true;

  private:
    std::filesystem::path root_;
    int count_ = 0;
};

// Little-endian: 0x08004000 goes out as 00 40 00 08, the order the fuzzers' readers put words back
// together.
void Put32(Bytes& out, std::uint32_t word) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(word >> (8 * k)));
}

void ResultFiles(SeedWriter& seeds) {
    ResultList list;
    // Three lists go through the same encoder, the last from an empty value list.
    list.Assign(2, 2, {0x11050, 3, 2, 0x11048, 0x5A, 0x59});
    seeds.Add("result_file", EncodeResultFile(list));
    list.Assign(0, 3, {0x11050, 3, 3, 2});
    seeds.Add("result_file", EncodeResultFile(list));
    list.Assign(1, 0, {});
    seeds.Add("result_file", EncodeResultFile(list));
}

// A 2-byte hunt of 64 cells after two steps, as a file and as the body alone.
void HuntFiles(SeedWriter& seeds) {
    // Width code 1 over 0x80011000 to 0x8001107F gives the 64 two-byte cells; the two compares
    // give the hunt steps the fuzzer undoes and redoes.
    SearchEngine engine;
    engine.params.widthCode = 1;
    engine.params.start = 0x80011000;
    engine.params.end = 0x8001107F;
    engine.BuildFirstSnapshot(SearchMode::FirstDump);
    // Image() is indexed from the start of main RAM, so 0x11010 is the byte at 0x80011010, inside
    // the hunt range.
    engine.Image()[0x11010] = 1;
    engine.Image()[0x11020] = 1;
    engine.Compare(SearchMode::GreaterThan);
    engine.Image()[0x11020] = 2;
    engine.Compare(SearchMode::GreaterThan);
    // The whole file reaches DecodeHunt directly, and the body alone reaches it once the fuzzer
    // wraps it with HuntFileFromBody.
    seeds.Add("hunt_file", EncodeHunt(engine.SaveHunt()));
    seeds.Add("hunt_file", EncodeHuntBody(engine.SaveHunt()));
}

void ProjectFiles(SeedWriter& seeds) {
    MarkList marks;
    LabelTable labels;
    CommentTable comments;
    WatchSlotTable observe;
    // An empty project comes first, then one with marks, labels, a comment and an observe slot.
    seeds.Add("project_file", EncodeProject(marks, labels, comments, observe));
    // The marks are added out of address order.
    marks.Add(0x80011050);
    marks.Add(0x80010000);
    labels.SetLabel(0x80010000, "main");
    labels.SetLabel(0x8001011C, "\xD7\xB2\xCC");  // "ﾗｲﾌ" in CP932
    comments.SetComment(0x80010130, "lives - 1");
    observe[0].address = 0x80011050;
    observe[0].title = "lives";
    observe[0].length = 4;
    observe[0].autoRefresh = true;
    seeds.Add("project_file", EncodeProject(marks, labels, comments, observe));
}

void MemoryDumps(SeedWriter& seeds) {
    // Lays out the mem_dump fuzzer's 10-byte head (size word, read address, 16-bit read length),
    // then the pattern the fuzzer repeats to fill the file.
    const auto dump = [](std::uint32_t sizeWord, std::uint32_t readAt, std::uint16_t length) {
        Bytes bytes;
        Put32(bytes, sizeWord);
        Put32(bytes, readAt);
        bytes.push_back(static_cast<std::uint8_t>(length));
        bytes.push_back(static_cast<std::uint8_t>(length >> 8));
        for (const char c : std::string_view("TAVIK DUMP "))
            bytes.push_back(static_cast<std::uint8_t>(c));
        return bytes;
    };
    // Bit 0 set picks a near-whole size: kMainRamSize - 0x10000 + 0x10000 % 0x20001 is
    // kMainRamSize itself.
    seeds.Add("mem_dump", dump(0x10000 << 1 | 1, 0x80011050, 16));  // exactly 2 MB
    // The same rule gives kMainRamSize + 0x10, so 16 bytes follow the dump.
    seeds.Add("mem_dump", dump(0x10010 << 1 | 1, 0xA01FFFF0, 16));  // a trailer after it
    // Bit 0 clear: 0x100 % 0x1000 makes a 256-byte file.
    seeds.Add("mem_dump", dump(0x100 << 1, 0x80000000, 4));         // short
}

void Profiles(SeedWriter& seeds) {
    // The second profile adds CRLF line ends, a comment line, spaces around '=', a negative number
    // and 4294967295 (2^32 - 1).
    seeds.Add("profile", "[Main]\nDir=/home/user/hunts\n\n[TVK]\nTarget=0\nPort=784\n");
    seeds.Add("profile", "\xEF\xBB\xBF; edited by hand\r\n[窓]\r\nX = -12\r\nMask=4294967295\r\n");
}

void Uploads(SeedWriter& seeds) {
    // The upload_file input is a region byte, a little-endian 32-bit offset, then the file's own
    // bytes.
    const auto upload = [](std::uint8_t region, std::uint32_t offset, std::string_view file) {
        Bytes bytes{region};
        Put32(bytes, offset);
        bytes.insert(bytes.end(), file.begin(), file.end());
        return bytes;
    };
    seeds.Add("upload_file", upload(1, 0x190000, "\x01\x02\x03\x04 raw bytes"));
    seeds.Add("upload_file", upload(4, 0x3F0, "0123456789ABCDEF"));  // past the scratch pad
    seeds.Add("upload_file", upload(5, 0, "BIOS"));                  // not writable
}

void Executables(SeedWriter& seeds) {
    const auto game = sim::DemoGameExe();
    seeds.Add("exe_header", Bytes(game.begin(), game.end()));
    // The smallest program: a loop on itself at 0x80010000.
    Bytes exe(0x800, 0);
    const std::string_view magic = "PS-X EXE";
    std::copy(magic.begin(), magic.end(), exe.begin());
    const auto field = [&](std::size_t at, std::uint32_t value) {
        for (int k = 0; k < 4; ++k) exe[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
    };
    field(0x10, 0x80010000);  // pc
    field(0x18, 0x80010000);  // load address
    field(0x1C, 8);           // size
    field(0x30, 0x801FFF00);  // stack
    Put32(exe, 0x08004000);   // j 0x80010000
    Put32(exe, 0);            // nop
    seeds.Add("exe_header", exe);
}

// Runs the commands against the simulated console and returns them encoded, followed by every byte
// the console answered, which is the layout the link fuzzer splits with DecodeLinkOps and
// ReplyPort; the commands' own outcomes are ignored.
Bytes RecordLink(const std::vector<fuzz::LinkOp>& ops, bool waitForBreak) {
    ManualClock clock;
    sim::SimulatedConsole console(clock);
    // The console runs for 500 before the first command.
    console.RunFor(500);
    test::CountingPort port(console);  // keeps every byte the console answered
    CLink link(port, clock);
    test::CountingShell shell;
    for (const fuzz::LinkOp& op : ops) {
        if (op.code == fuzz::LinkOp::Acknowledge && waitForBreak)
            for (int k = 0; k < 1000 && console.GameRunning(); ++k) clock.advance(10);
        fuzz::RunLinkOp(link, shell, op);
    }
    // The count byte is ops.size() - 1 and the decoder takes it modulo 8 plus 1, so lists of one
    // to eight commands come back whole.
    Bytes bytes = fuzz::EncodeLinkOps(ops);
    bytes.insert(bytes.end(), port.replies.begin(), port.replies.end());
    return bytes;
}

void LinkReplies(SeedWriter& seeds) {
    using Op = fuzz::LinkOp;
    seeds.Add("link_replies", RecordLink({{Op::Status, 0, 0, 0},
                                          {Op::Read, 0x80011040, 32, 0},
                                          {Op::Write, 0x80190000, 8, 0xA5},
                                          {Op::ReadWord, 0x80190000, 0, 0}},
                                         false));
    seeds.Add("link_replies", RecordLink({{Op::CheckInGame, 0, 0, 0},
                                          {Op::Halt, 0, 0, 0},
                                          {Op::Registers, 0, 0, 1},
                                          {Op::SetRegister, 0x1234, 0, 3},
                                          {Op::DetectCaetla, 0, 0, 0},
                                          {Op::Resume, 0, 0, 0}},
                                         false));
    // An execute break on the game's update, resumed, hit and acknowledged.
    seeds.Add("link_replies",
              RecordLink({{Op::Breakpoint, sim::demo_game::kUpdateGame.address, 0, 4},
                          {Op::Resume, 0, 0, 0},
                          {Op::Acknowledge, 0, 0, 1},
                          {Op::ClearBreakpoint, 0, 0, 0}},
                         true));
}

void AssemblerLines(SeedWriter& seeds) {
    // The demo game's first instructions as the disassembler shows them.
    const auto game = sim::DemoGameExe();
    // Each seed is a 4-byte address followed by "mnemonic operands", taken from the EXE's words
    // after its header.
    CDisassembler disassembler;
    DisasmLine line;
    // Stops at file offset 0x880, so at most 32 words are read.
    for (std::size_t at = sim::kExeHeaderSize; at + 4 <= game.size() && at < 0x800 + 0x80;
         at += 4) {
        // File offset 0x800 maps to 0x80010000, so offset 0x804 becomes 0x80010004.
        const std::uint32_t address = 0x80010000 + static_cast<std::uint32_t>(at - 0x800);
        const std::uint32_t word = std::uint32_t{game[at]} | std::uint32_t{game[at + 1]} << 8 |
                                   std::uint32_t{game[at + 2]} << 16 |
                                   std::uint32_t{game[at + 3]} << 24;
        disassembler.Decode(line, address, word);
        // Words the disassembler gives no mnemonic are not written.
        if (line.mnemonic.empty()) continue;
        Bytes bytes;
        Put32(bytes, address);
        const std::string text = line.mnemonic + " " + line.operands;
        bytes.insert(bytes.end(), text.begin(), text.end());
        seeds.Add("assembler", bytes);
    }
    for (const std::string_view text : {"li v0,#$FFFF8000", "jalr ra,t9", "break $3FF", "nop"}) {
        Bytes bytes;
        Put32(bytes, 0x80010000);
        bytes.insert(bytes.end(), text.begin(), text.end());
        seeds.Add("assembler", bytes);
    }
}

void TypedTexts(SeedWriter& seeds) {
    // The '*', the line break and the colon drive the hex_address fuzzer's model, its split into
    // two fields and its cut at ':'.
    for (const std::string_view text : {"80011050"sv, "8001*1050"sv, "0x1F800000\n1F8003FF"sv,
                                        "80010000\n8001FFFF"sv, "A0000000:lives"sv})
        seeds.Add("hex_address", text);
    // First byte: the dialog's check boxes and radio buttons.
    for (const std::string_view text : {"\x01"
                                        "FFFFFFFC\n10"sv,
                                        "\x03"
                                        "-788\n134H"sv,
                                        "\x02"
                                        "12 34, ff 00"sv,
                                        "\x00"
                                        "+7"sv,
                                        "\x04"
                                        "addiu v0,v0,$1"sv,
                                        "\x00"
                                        "\xEF\xBE\x97\xEF\xBD\xB2\xEF\xBE\x8C"
                                        "\n10"sv})
        seeds.Add("dialog_numbers", text);
    for (const std::string_view text : {"read 80000000 800 --out 'a b.mem'"sv,
                                        "break --exec \"0x8001038C\""sv, "5000"sv, "0x80010000"sv})
        seeds.Add("tool_words", text);
    // Split the same way; the sv literals keep the zero bytes that a plain C string would stop at.
    for (const std::string_view text : {"\x00\x50\x00\x04"
                                        "main"sv,
                                        "\x03\x10\x00\x09"
                                        "lives - 1"sv,
                                        "\x02\x01\x00\x04"
                                        "\xD7\xB2\xCC\x81"sv,
                                        "\x04\x00\x00\x10"
                                        "x"sv})
        seeds.Add("cp932_tables", text);
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with 2; a failed seed write exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavik_fuzz_seeds OUTDIR\n");
        return 2;
    }
    SeedWriter seeds(argv[1]);
    ResultFiles(seeds);
    ProjectFiles(seeds);
    HuntFiles(seeds);
    MemoryDumps(seeds);
    Profiles(seeds);
    Uploads(seeds);
    Executables(seeds);
    LinkReplies(seeds);
    AssemblerLines(seeds);
    TypedTexts(seeds);
    return seeds.ok ? 0 : 1;
}
