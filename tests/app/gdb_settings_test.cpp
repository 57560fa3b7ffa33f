// The GDB target's keys in the settings file: what a start makes of them.
#include <gtest/gtest.h>

#include <string>

#include "app/launcher_model.h"
#include "support/profile_file.h"

namespace tavik {
namespace {

// Only 0, 1 and 2 name a target; 3, -1 and a word all fall back to Simulated, the same as 0.
TEST(GdbSettings, TheTargetKeyNamesOneOfTheThreeConsoles) {
    const std::pair<const char*, TargetKind> cases[] = {
        {"0", TargetKind::Simulated}, {"1", TargetKind::Ports},      {"2", TargetKind::Gdb},
        {"3", TargetKind::Simulated}, {"-1", TargetKind::Simulated}, {"gdb", TargetKind::Simulated},
    };
    for (const auto& [value, kind] : cases) {
        // Each case gets a fresh file, so no key from an earlier case remains.
        test::ProfileFile file;
        file.Write(std::string("[TVK]\nTarget=") + value + "\n");
        EXPECT_EQ(StoredTargetKind(file.profile), kind) << value;
    }
}

TEST(GdbSettings, AStubEntryIsTakenWholeOrNotAtAll) {
    struct Case {
        const char* what;
        std::string lines;
        std::string address;
        std::uint32_t ramBase;
    };
    // A bad address or RAM base sends both values back to their defaults, not only the bad one: an
    // address without a port, or a base such as 80000001 that is not word aligned, gives
    // localhost:3333 and 0x80000000.
    const Case cases[] = {
        {"none: the defaults", "", "localhost:3333", 0x80000000},
        {"both", "GdbAddress=emu.local:2345\nGdbRamBase=00400000\n", "emu.local:2345", 0x400000},
        {"an address without a port", "GdbAddress=emu.local\nGdbRamBase=00400000\n",
         "localhost:3333", 0x80000000},
        {"a RAM base off a word", "GdbAddress=emu.local:2345\nGdbRamBase=80000001\n",
         "localhost:3333", 0x80000000},
    };
    for (const Case& c : cases) {
        test::ProfileFile file;
        file.Write("[TVK]\n" + c.lines);
        // With no keys at all, the defaults are returned.
        const GdbEndpoint endpoint = StoredGdbEndpoint(file.profile);
        EXPECT_EQ(endpoint.address, c.address) << c.what;
        EXPECT_EQ(endpoint.ramBase, c.ramBase) << c.what;
    }
}

}  // namespace
}  // namespace tavik
