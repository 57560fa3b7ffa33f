// The README's pictures, taken of the real program on a private X display:
//   readme_pictures FOLDER [gtest options]
// writes launcher.png, code-search.png, result-editor.png and
// memory-editor.png into FOLDER, each the window with its frame (the
// launcher's beside the console's). Every picture is one test, on its own
// run of tavik, so one that fails leaves the others and its artifacts.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

#include <QPainter>

#include "e2e/support/tavik_test.h"
#include "protocol/cartridge_protocol.h"

namespace tavik::e2e {
namespace {

namespace game = sim::demo_game;

constexpr const char* kCodeSearch = "Code Search";
constexpr const char* kResultEditor = "Result/Code Editor ";
constexpr const char* kMemoryEditor = "Memory / Asm Editor";
constexpr const char* kJump = "Jump Absolute Window ";

WindowRect Around(const WindowRect& a, const WindowRect& b) {
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

class ReadmePicture : public TavikTest {
  public:
    using Steps = void (ReadmePicture::*)();
    ReadmePicture(std::filesystem::path file, Steps steps)
        : file_(std::move(file)), steps_(steps) {}

    // The launcher and, beside it, the console's window with the game
    // playing; the desktop between them is left clear.
    void Launcher() {
        const XWindow window = Focus(kLauncherTitle);
        ASSERT_TRUE(WaitSettled(window));
        const WindowRect launcher = desktop->FrameRect(window);
        const WindowRect console = desktop->FrameRect(Wait(kConsoleTitle));
        const WindowRect both = Around(launcher, console);
        QImage picture(both.width, both.height, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        for (const WindowRect& frame : {launcher, console})
            painter.drawImage(frame.x - both.x, frame.y - both.y, desktop->Grab(frame));
        painter.end();
        Save(picture);
    }

    // Code Search after steps 2 and 3 of the README's hunt: "1 Byte" in
    // "Options", then "Start Search", and "Results" counts every byte of main RAM.
    void CodeSearch() {
        ClickLauncher(LauncherButton::CodeSearch);
        Focus(kCodeSearch);
        desktop->Key("alt+o");
        const XWindow options = Focus("Search Options");
        desktop->ClickTemplate(options, 142, 109, 14, 67, 38, 10);  // the template's "1 Byte"
        desktop->Key("Return");
        ASSERT_TRUE(desktop->WaitGone("Search Options"));
        Focus(kCodeSearch);
        desktop->Key("alt+r");
        AnswerMessage();  // "Ready to dump Memory ?"
        // The program serves the probe between events only, so an answer
        // means the dump is over and the counters are set.
        ASSERT_TRUE(Memory(game::kLives.address, 1).has_value()) << console.error();
        SaveWindow(Focus(kCodeSearch));
    }

    // The Result/Code editor on the README's 2-byte hunt made by tavik-tool,
    // with a code on the timer's first value.
    void ResultEditor() {
        Tool("--run 1000 read 80000000 200000 --out a.mem");
        Tool("--run 6000 read 80000000 200000 --out b.mem");
        const std::string found = Tool("search --width 2 a.mem less b.mem --rst Tavik.rst");
        const int row = TimerRow(found);
        ASSERT_GE(row, 0) << "the hunt missed the timer:\n" << found;

        ClickLauncher(LauncherButton::ResultEditor);  // reads Tavik.rst of the working folder
        Focus(kResultEditor);
        for (int i = 0; i < row; ++i) desktop->Key("Down");
        desktop->Key("space");
        ASSERT_TRUE(WaitUntil([&] { return Memory(kCodeTableAddress, 4).value_or(0) != 0; }))
            << "no code in the table";
        SaveWindow(Focus(kResultEditor));
    }

    // The memory editor in Disassembly at the store that takes a life.
    void MemoryEditor() {
        ClickLauncher(LauncherButton::MemoryEditor);
        Focus(kMemoryEditor);
        desktop->Key("ctrl+g");
        Focus(kJump);
        desktop->Type("80011050");
        desktop->Key("Return");
        ASSERT_TRUE(desktop->WaitGone(kJump));
        Focus(kMemoryEditor);
        desktop->Key("F9");
        Wait("Break Point");
        ASSERT_TRUE(desktop->WaitGone("Break Point", 30000)) << "no break when a life went";
        // The registers open with the hit, over the editor's listing.
        Focus("PSX Registers");
        desktop->Key("Escape");
        ASSERT_TRUE(desktop->WaitGone("PSX Registers"));
        SaveWindow(Focus(kMemoryEditor));
    }

  private:
    void TestBody() override {
        ASSERT_NO_FATAL_FAILURE(StartTavik());
        (this->*steps_)();
    }

    void SaveWindow(XWindow window) {
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitSettled(window)) << "the window keeps changing";
        Save(desktop->Grab(desktop->FrameRect(window)));
    }
    void Save(const QImage& picture) {
        EXPECT_TRUE(picture.save(QString::fromStdString(file_.string()), "PNG", 0))
            << "cannot write " << file_;
    }

    // The timer's line among the result lines ("ADDRESS VALUE..."), from 0.
    static int TimerRow(const std::string& lines) {
        char timer[9];
        std::snprintf(timer, sizeof timer, "%08X", game::kTimer.address);
        std::istringstream in(lines);
        int row = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Results ", 0) == 0) continue;
            if (line.rfind(timer, 0) == 0) return row;
            ++row;
        }
        return -1;
    }

    std::filesystem::path file_;
    Steps steps_;
};

struct Shot {
    const char* name;
    ReadmePicture::Steps steps;
};
constexpr Shot kShots[] = {
    {"launcher", &ReadmePicture::Launcher},
    {"code-search", &ReadmePicture::CodeSearch},
    {"result-editor", &ReadmePicture::ResultEditor},
    {"memory-editor", &ReadmePicture::MemoryEditor},
};

}  // namespace
}  // namespace tavik::e2e

int main(int argc, char** argv) {
    using namespace tavik::e2e;
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: readme_pictures FOLDER [gtest options]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "readme_pictures: " << error.message() << ": " << folder << "\n";
        return 1;
    }
    for (const Shot& shot : kShots) {
        const std::filesystem::path file = folder / (std::string(shot.name) + ".png");
        ::testing::RegisterTest("ReadmePictures", shot.name, nullptr, nullptr, __FILE__, __LINE__,
                                [file, steps = shot.steps]() -> ReadmePicture* {
                                    return new ReadmePicture(file, steps);
                                });
    }
    return RUN_ALL_TESTS();
}
