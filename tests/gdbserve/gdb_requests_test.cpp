// The server's answers to requests that do not run the game: the handshake
// gdb-multiarch makes, memory, registers and the bookkeeping of points.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "gdbserve/memory_map_xml.h"
#include "gdbserve/register_access.h"
#include "gdbserve/target_description.h"
#include "gdbwire/packet_codec.h"
#include "server_fixture.h"
#include "sim/cpu.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::gdbserve::test {
namespace {

using sim::demo_game::kLives;
using sim::demo_game::kScore;
using sim::demo_game::kUpdateGame;

class GdbRequestsTest : public GdbServerTest {
  protected:
    void SetUp() override { Attach(); }

    // A document read with `request` ("qXfer:OBJECT:read:ANNEX:") 0x100
    // bytes at a time, as gdb reads it, to its "l"; past its end, "l" alone.
    std::string ReadInParts(const std::string& request) {
        std::string text;
        for (int part = 0; part < 100; ++part) {
            const std::string reply =
                Ask(Cat(request, HexNumber(static_cast<std::uint32_t>(text.size())), ",100"));
            EXPECT_FALSE(reply.empty()) << "after " << text.size() << " bytes";
            if (reply.empty()) break;
            text += reply.substr(1);
            if (reply[0] == 'l') break;
            EXPECT_EQ(reply[0], 'm') << reply;
        }
        EXPECT_EQ(Ask(Cat(request, HexNumber(static_cast<std::uint32_t>(text.size())), ",100")),
                  "l");
        return text;
    }
};

struct Exchange {
    const char* request;
    const char* reply;
};

// What gdb-multiarch asks while it connects, and the requests it may try
// that this console does not offer (answered with the empty reply).
TEST_F(GdbRequestsTest, AnswersTheHandshake) {
    const std::vector<Exchange> exchanges = {
        {"qSupported:multiprocess+;swbreak+;hwbreak+;xmlRegisters=i386",
         "PacketSize=4000;qXfer:features:read+;qXfer:memory-map:read+;QStartNoAckMode+;swbreak+;"
         "hwbreak+"},
        {"qAttached", "1"},
        {"qAttached:1", "1"},
        {"qC", "QC1"},
        {"qfThreadInfo", "m1"},
        {"qsThreadInfo", "l"},
        {"Hg0", "OK"},
        {"Hc-1", "OK"},
        {"T1", "OK"},
        {"vMustReplyEmpty", ""},
        {"vCont?", ""},
        {"qTStatus", ""},
        {"qOffsets", ""},
        {"!", ""},
        {"Z9,80010000,4", ""},
        {"qXfer:features:read:other.xml:0,100", "E00"},
        {"qXfer:features:read:target.xml", "E01"},
        {"qXfer:memory-map:read:target.xml:0,100", "E00"},
        {"qXfer:auxv:read::0,100", ""},
    };
    for (const Exchange& exchange : exchanges)
        EXPECT_EQ(Ask(exchange.request), exchange.reply) << exchange.request;
}

TEST_F(GdbRequestsTest, AnUnknownRequestGetsTheEmptyPacket) {
    wire->SendPacket("qNoSuchThing");
    server.Poll();
    EXPECT_EQ(wire->Take(), "+$#00");
}

TEST_F(GdbRequestsTest, TargetDescriptionComesInPartsAndNamesTheR3000) {
    const std::string xml = ReadInParts("qXfer:features:read:target.xml:");
    EXPECT_EQ(xml, TargetXml());
    for (const char* needle :
         {"<architecture>mips:3000</architecture>", "org.gnu.gdb.mips.cpu", "org.gnu.gdb.mips.cp0",
          "org.gnu.gdb.mips.fpu", "name=\"pc\" bitsize=\"32\" regnum=\"37\"",
          "name=\"status\" bitsize=\"32\" regnum=\"32\"",
          "name=\"fir\" bitsize=\"32\" regnum=\"71\""})
        EXPECT_NE(xml.find(needle), std::string::npos) << needle;
}

// The map tells gdb what the server serves: each region's ends read, a "ram"
// region takes writes and a "rom" one refuses them, and the bytes around a
// region are no memory unless another region has them.
TEST_F(GdbRequestsTest, MemoryMapNamesWhatIsRamWhatIsRomAndNothingElse) {
    const std::string xml = ReadInParts("qXfer:memory-map:read::");
    EXPECT_EQ(xml, MemoryMapXml());
    struct Mapped {
        std::string type;
        std::uint64_t start;
        std::uint64_t end;  // past the last byte
    };
    std::vector<Mapped> map;
    const std::regex entry(
        R"re(<memory type="(\w+)" start="0x([0-9a-f]+)" length="0x([0-9a-f]+)"/>)re");
    for (std::sregex_iterator it(xml.begin(), xml.end(), entry), end; it != end; ++it) {
        const std::uint64_t written = std::stoull((*it)[2], nullptr, 16);
        const auto start = static_cast<std::uint32_t>(written);
        EXPECT_EQ(written, start >= 0x80000000u ? 0xFFFFFFFF00000000u | start : start)
            << "sign-extended, as gdb takes a MIPS address";
        map.push_back({(*it)[1], start, start + std::stoull((*it)[3], nullptr, 16)});
    }
    const auto typeAt = [&map](std::uint64_t address) {
        for (const Mapped& region : map)
            if (address >= region.start && address < region.end) return region.type;
        return std::string();
    };
    EXPECT_EQ(typeAt(kLives.address), "ram");
    EXPECT_EQ(typeAt(0x1F800000), "ram") << "the scratch pad";
    EXPECT_EQ(typeAt(0xBFC00000), "rom") << "the BIOS";
    EXPECT_EQ(typeAt(0x9F000000), "rom") << "the expansion ROM";
    EXPECT_EQ(typeAt(0x1F801000), "") << "the I/O window";

    std::uint64_t previousEnd = 0;
    for (const Mapped& region : map) {
        const std::string where =
            Cat(region.type, " at ", HexNumber(static_cast<std::uint32_t>(region.start)));
        EXPECT_GE(region.start, previousEnd) << where << ": in address order, apart";
        previousEnd = region.end;
        for (const std::uint64_t address : {region.start, region.end - 1}) {
            const std::string at = HexNumber(static_cast<std::uint32_t>(address));
            const std::string byte = Ask(Cat("m", at, ",1"));
            ASSERT_EQ(byte.size(), 2u) << where << ": " << at << " reads " << byte;
            EXPECT_EQ(Ask(Cat("M", at, ",1:", byte)), region.type == "ram" ? "OK" : "E01") << at;
        }
        for (const std::uint64_t outside : {region.start - 1, region.end}) {
            // Below 0 comes out past 4 GiB: no address either.
            if (outside > 0xFFFFFFFFu || !typeAt(outside).empty()) continue;
            EXPECT_EQ(Ask(Cat("m", HexNumber(static_cast<std::uint32_t>(outside)), ",1")), "E01")
                << where;
        }
    }
}

TEST_F(GdbRequestsTest, AttachingHoldsTheGameAndReportsWhereItStands) {
    EXPECT_FALSE(console.GameRunning());
    const std::uint32_t frames = machine().Frames();
    clock.advance(500);
    server.Poll();
    console.Advance();  // as the console's window does
    EXPECT_EQ(machine().Frames(), frames) << "held while the debugger looks";
    const std::string status = Ask("?");
    EXPECT_EQ(status.substr(0, 3), "T05");
    EXPECT_EQ(ReportedPc(status), machine().Pc());
    EXPECT_NE(status.find(Cat("1d:", LittleWordHex(machine().Register(29)), ";")),
              std::string::npos);
}

TEST_F(GdbRequestsTest, ReadsConsoleMemoryWhereverItIs) {
    const std::vector<Exchange> exchanges = {
        {"m80011050,1", "03"},          // lives, through k0
        {"m00011050,1", "03"},          // and through ku
        {"ma0011050,1", "03"},          // and k1
        {"mffffffff80011050,1", "03"},  // a 64-bit view of k0
        {"m801ffffe,4", nullptr},       // to the end of RAM: two bytes
        {"m80200000,4", "E01"},         // past main RAM
        {"m1f801000,4", "E01"},         // the I/O window is left alone
        {"mc0000000,4", "E01"},         // kseg2
        {"m80011050", "E01"},           // no length
        {"m80011050,0", "E01"},        {"mxyz,4", "E01"}, {"m123456789,4", "E01"},
    };
    for (const Exchange& exchange : exchanges) {
        const std::string reply = Ask(exchange.request);
        if (exchange.reply != nullptr)
            EXPECT_EQ(reply, exchange.reply) << exchange.request;
        else
            EXPECT_EQ(reply.size(), 4u) << exchange.request;
    }
    // The BIOS ROM and the scratch pad read as they are.
    EXPECT_EQ(Ask("mbfc00000,4"), LittleWordHex(WordAt(0xBFC00000)));
    console.Memory().Write32(0x1F800010, 0x12345678);
    EXPECT_EQ(Ask("m1f800010,4"), "78563412");
    // A long read is cut to what one reply carries; the debugger goes on from there.
    EXPECT_EQ(Ask("m80000000,100000").size(), 2u * GdbRequests::kPacketSize / 2);
}

TEST_F(GdbRequestsTest, WritesMainRamAndTheScratchPadOnly) {
    EXPECT_EQ(Ask(Cat("M", HexNumber(kScore.address), ",4:10270000")), "OK");
    EXPECT_EQ(WordAt(kScore.address), 10000u);
    EXPECT_EQ(Ask("M1f800000,2:beef"), "OK");
    EXPECT_EQ(ByteAt(0x1F800001), 0xEF);

    const std::uint32_t bios = WordAt(0xBFC00000);
    const std::vector<Exchange> refused = {
        {"Mbfc00000,4:00000000", "E01"},  // ROM
        {"M801ffffe,4:00000000", "E01"},  // runs off the end of RAM: nothing written
        {"M80011050,2:04", "E01"},        // fewer bytes than announced
        {"M80011050,1:0g", "E01"},        // not hex
        {"M80011050,1", "E01"},           // no data
    };
    for (const Exchange& exchange : refused)
        EXPECT_EQ(Ask(exchange.request), exchange.reply) << exchange.request;
    EXPECT_EQ(WordAt(0xBFC00000), bios);
    EXPECT_EQ(ByteAt(0x801FFFFE), 0);
    EXPECT_EQ(ByteAt(kLives.address), 3);
}

TEST_F(GdbRequestsTest, BinaryWriteTakesEscapedBytes) {
    // The four bytes the framing must escape, and one that needs nothing.
    const std::string data = std::string("#$}*") + '\x7f';
    EXPECT_EQ(Ask("X80020000,5:" + data), "OK");
    EXPECT_EQ(WordAt(0x80020000), 0x2A7D2423u);
    EXPECT_EQ(ByteAt(0x80020004), 0x7F);
    EXPECT_NE(FramePacket("X80020000,5:" + data).find("}\x03}\x04}]}\x0a"), std::string::npos)
        << "the request really travelled escaped";
    EXPECT_EQ(Ask("X80020000,0:"), "OK") << "the probe gdb sends for X";
    EXPECT_EQ(Ask("X80020000,2:a"), "E01");
}

TEST_F(GdbRequestsTest, RegistersReadAndWriteByTheMipsNumbers) {
    const std::string all = Ask("g");
    ASSERT_EQ(all.size(), kRegisterCount * 8u);
    EXPECT_EQ(all.substr(29 * 8, 8), LittleWordHex(machine().Register(29)));
    EXPECT_EQ(all.substr(kSrNumber * 8, 8), LittleWordHex(machine().Cop0(sim::cop0::kSr)));
    EXPECT_EQ(all.substr(kPcNumber * 8, 8), LittleWordHex(machine().Pc()));
    EXPECT_EQ(all.substr(kFirstFpuNumber * 8), std::string(34 * 8, '0')) << "no FPU";

    EXPECT_EQ(Ask("P8=78563412"), "OK");
    EXPECT_EQ(machine().Register(8), 0x12345678u);
    EXPECT_EQ(Ask("p8"), "78563412");
    EXPECT_EQ(Ask("P0=01000000"), "OK");
    EXPECT_EQ(Ask("p0"), "00000000") << "r0 stays 0";
    EXPECT_EQ(Ask("P21=0d000000"), "OK");
    EXPECT_EQ(machine().Lo(), 0x0Du);
    EXPECT_EQ(Ask(Cat("P", HexNumber(kPcNumber), "=", LittleWordHex(kUpdateGame.address))), "OK");
    EXPECT_EQ(machine().Pc(), kUpdateGame.address);
    EXPECT_EQ(Ask("p30"), "00000000") << "an FPU register";
    for (const char* bad : {"p48", "pzz", "P48=00000000", "P8=1234", "P8", "G1234", "Gxyzxyzxy"})
        EXPECT_EQ(Ask(bad), "E01") << bad;

    // Writing back what was read changes nothing; one changed word lands.
    std::string changed = Ask("g");
    EXPECT_EQ(Ask("G" + changed), "OK");
    EXPECT_EQ(Ask("g"), changed);
    changed.replace(9 * 8, 8, "efbeadde");
    EXPECT_EQ(Ask("G" + changed), "OK");
    EXPECT_EQ(machine().Register(9), 0xDEADBEEFu);
}

TEST_F(GdbRequestsTest, PointsAreCheckedAndRemovedOneByOne) {
    const std::vector<Exchange> exchanges = {
        {"Z0,80010000,4", "OK"},
        {"Z0,80010000,4", "OK"},  // twice: removed twice
        {"z0,80010000,4", "OK"},
        {"z0,80010000,4", "OK"},
        {"z0,80010000,4", "E01"},
        {"Z2,80011050,0", "E01"},  // watches nothing
        {"Z2,80011050,1", "OK"},
        {"z2,80011050,2", "E01"},  // not the one set
        {"z2,80011050,1", "OK"},
        {"Z1,80010000,4;X1,0", "OK"},  // conditions are not offered, the
                                       // point is
        {"z1,80010000,4", "OK"},
        {"Z0,zz,4", "E01"},
        {"Z0", "E01"},
        {"Zx,80010000,4", "E01"},
    };
    for (const Exchange& exchange : exchanges)
        EXPECT_EQ(Ask(exchange.request), exchange.reply) << exchange.request;
}

}  // namespace
}  // namespace tavik::gdbserve::test
