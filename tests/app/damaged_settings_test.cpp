// A settings file with one damaged number, started and left as the program
// does: the damaged value takes its default, every other value stands, and
// the file saved at the end holds nothing the damage put there.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/launcher_model.h"
#include "app/link_target.h"
#include "context/app_context.h"
#include "support/fake_shell.h"
#include "support/profile_file.h"
#include "support/scripted_port.h"

namespace tavik {
namespace {

class MovableDirectory final : public CurrentDirectory {
  public:
    std::string get() override { return current; }
    bool set(const std::string& path) override {
        current = path;
        return true;
    }
    std::string current;
};

struct Settings {
    std::string windowX = "40";
    std::string windowY = "50";
    std::string port = "800";  // 0x320
    std::string caetla = "1";
    std::string dataMask = "-16";
    std::string adrsMask = "2147483647";
    std::string target = "0";
    std::string gdbAddress = "localhost:3333";
    std::string gdbRamBase = "80000000";

    std::string Text() const {
        return "[Main]\nWindowX=" + windowX + "\nWindowY=" + windowY +
               "\nDir=/games\n\n[TVK]\nPort=" + port + "\nCaetla=" + caetla +
               "\nDataMask=" + dataMask + "\nAdrsMask=" + adrsMask + "\nTarget=" + target +
               "\nGdbAddress=" + gdbAddress + "\nGdbRamBase=" + gdbRamBase + "\n";
    }
};

struct DamagedSettings : ::testing::Test {
    test::ProfileFile file;
    ManualClock clock{0, 1};
    test::FakeShell shell;
    MovableDirectory directory;
    // The link card's ports are never opened here.
    PortOpener noPorts = [](std::uint16_t, std::string& error) -> std::unique_ptr<PortIo> {
        error = "no ports in this test";
        return nullptr;
    };

    // A run of the program on `text`: the start as main() and the launcher
    // make it, and the exit. The launcher stays where it was stored, or where
    // the window system put it when it had no place.
    std::string RunOn(const std::string& text) {
        file.Write(text);
        LinkTarget target(clock, StoredPortBase(file.profile), noPorts);
        std::string error;
        target.Select(StoredTargetKind(file.profile), StoredPortBase(file.profile), error);
        AppContext context(file.profile, shell, clock, directory, target.port());
        LauncherModel model(context, &target);
        const auto position = model.LoadSettings();
        loadedLink = {context.link.portBase, context.link.isCaetla, context.link.dataMask,
                      context.link.execMask};
        loadedTarget = target.kind();
        model.SaveSettings(position.value_or(LauncherModel::Position{12, 34}));
        return file.Saved();
    }
    struct LinkValues {
        std::uint16_t portBase;
        int isCaetla;
        std::uint32_t dataMask;
        std::uint32_t execMask;
        bool operator==(const LinkValues&) const = default;
    };
    LinkValues loadedLink{};
    TargetKind loadedTarget = TargetKind::Ports;
};

TEST_F(DamagedSettings, ASoundFileIsTakenAndSavedAsItWas) {
    const Settings sound;
    EXPECT_EQ(RunOn(sound.Text()), sound.Text());
    EXPECT_EQ(loadedLink, (LinkValues{0x320, 1, 0xFFFFFFF0u, 0x7FFFFFFFu}));
    EXPECT_EQ(loadedTarget, TargetKind::Simulated);
}

TEST_F(DamagedSettings, ADamagedNumberTakesItsDefaultAndTheRestStands) {
    struct Case {
        const char* what;
        std::string Settings::*key;
        const char* damaged;
        const char* savedAs;
    };
    const Case cases[] = {
        {"a port past 16 bits", &Settings::port, "4294967295", "784"},
        {"a port of 16 bits, none of the four", &Settings::port, "65535", "784"},
        {"a negative port", &Settings::port, "-1", "784"},
        {"a port between the bases", &Settings::port, "801", "784"},
        {"a port written in hex", &Settings::port, "0x320", "784"},
        {"the lowest int as cart type", &Settings::caetla, "-2147483648", "0"},
        {"cart type 2", &Settings::caetla, "2", "0"},
        {"cart type past 32 bits", &Settings::caetla, "4294967297", "0"},
        {"cart type as a word", &Settings::caetla, "yes", "0"},
        {"target 7", &Settings::target, "7", "0"},
        {"target -1", &Settings::target, "-1", "0"},
        {"target 1 in 64 bits", &Settings::target, "4294967297", "0"},
        {"a data mask past 32 bits", &Settings::dataMask, "99999999999", "-1"},
        {"an address mask that is no number", &Settings::adrsMask, "abc", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings damaged;
        damaged.*c.key = c.damaged;
        Settings mended;
        mended.*c.key = c.savedAs;
        EXPECT_EQ(RunOn(damaged.Text()), mended.Text());
    }
}

TEST_F(DamagedSettings, TheLoadedLinkHoldsTheDefaultsOfTheDamagedValuesOnly) {
    Settings damaged;
    damaged.port = "4294967295";
    damaged.caetla = "-2147483648";
    damaged.target = "-2147483648";
    RunOn(damaged.Text());
    EXPECT_EQ(loadedLink, (LinkValues{kDefaultPortBase, 0, 0xFFFFFFF0u, 0x7FFFFFFFu}));
    EXPECT_EQ(loadedTarget, TargetKind::Simulated);

    Settings unsigned32;  // masks are 32 bits, written signed or unsigned
    unsigned32.dataMask = "4294967280";
    unsigned32.port = "816";  // 0x330, the last of the four
    EXPECT_NE(RunOn(unsigned32.Text()).find("\nDataMask=-16\n"), std::string::npos);
    EXPECT_EQ(loadedLink, (LinkValues{0x330, 1, 0xFFFFFFF0u, 0x7FFFFFFFu}));
}

TEST_F(DamagedSettings, AWindowPlaceNoIntHoldsIsNoPlace) {
    // The launcher then opens where a first start opens it, and that is saved.
    for (const auto& [x, y] : {std::pair{"40", "4294967295"}, std::pair{"-2147483649", "50"},
                               std::pair{"", "50"}, std::pair{"40", "1e3"}}) {
        SCOPED_TRACE(std::string(x) + "," + y);
        Settings damaged;
        damaged.windowX = x;
        damaged.windowY = y;
        Settings mended;
        mended.windowX = "12";
        mended.windowY = "34";
        EXPECT_EQ(RunOn(damaged.Text()), mended.Text());
    }
    // A far place an int holds is a place: the launcher's window mends it.
    Settings far;
    far.windowX = "-2147483648";
    far.windowY = "2147483647";
    EXPECT_EQ(RunOn(far.Text()), far.Text());
}

}  // namespace
}  // namespace tavik
