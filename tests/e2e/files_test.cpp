// What the windows leave on disk: a project with a typed label, saved and
// opened again, a cheat file saved from the Result/Code editor, and one as
// emulator users download them read into it.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "e2e/support/tavik_test.h"

namespace tavik::e2e {
namespace {

constexpr const char* kEditor = "Memory / Asm Editor";
constexpr const char* kResultEditor = "Result/Code Editor ";
constexpr std::uint32_t kCodeTable = 0x80000A00;

struct Files : TavikTest {
    static std::string Bytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Opens the window's menu bar menu at its first title ("File") with the
    // mouse, and waits until it shows: a key pressed sooner is not the menu's.
    void OpenFileMenu(XWindow window) {
        const WindowRect client = desktop->ClientRect(window);
        const WindowRect below{client.x + 4, client.y + 24, 120, 60};
        const QImage before = desktop->Grab(below);
        desktop->Click(client.x + 18, client.y + 10);
        EXPECT_TRUE(WaitUntil([&] { return desktop->Grab(below) != before; }))
            << "the File menu never opened";
    }
    // A file dialog: the whole path typed into its name field, then Enter.
    void ChooseFile(const std::string& title, const std::filesystem::path& path) {
        Focus(title);
        desktop->Type(path.string());
        desktop->Key("Return");
        EXPECT_TRUE(desktop->WaitGone(title)) << "the file dialog stays";
    }
};

TEST_F(Files, ALabelTypedInTheLabelEditorIsSavedInTheProjectAndComesBack) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    ClickLauncher(LauncherButton::MemoryEditor);
    Focus(kEditor);
    desktop->Key("ctrl+g");
    Focus("Jump Absolute Window ");
    desktop->Type("80011050");
    desktop->Key("Return");
    Focus(kEditor);
    desktop->Key("ctrl+d");        // labels belong to the disassembly
    desktop->Key("shift+Return");  // Label Editor at the caret, on its label field
    Focus("Label Editor");
    desktop->Type("LIVES");
    desktop->Key("Return");
    ASSERT_TRUE(desktop->WaitGone("Label Editor"));

    Focus(kEditor);
    desktop->Key("ctrl+s");
    ChooseFile("Save As", work / "walk.psa");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(work / "walk.psa"); }));
    EXPECT_NE(Tool("psa show walk.psa").find("LIVES"), std::string::npos)
        << Tool("psa show walk.psa");
    ExitTavik();

    // A later start: File / Open Project, then Save Project As a second file.
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    ClickLauncher(LauncherButton::MemoryEditor);
    const XWindow editor = Focus(kEditor);
    OpenFileMenu(editor);
    desktop->Key("o");  // "&Open Project"
    ChooseFile("Open", work / "walk.psa");
    OpenFileMenu(editor);
    desktop->Key("a");  // "Save Project &As"
    ChooseFile("Save As", work / "again.psa");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(work / "again.psa"); }));
    EXPECT_EQ(Bytes(work / "again.psa"), Bytes(work / "walk.psa"));
    ExitTavik();
}

TEST_F(Files, TheActiveCodeSavedAsACheatFileFromTheFileMenu) {
    // A 2-byte result list made off-line, as the README's tool walkthrough does.
    Tool("--run 1000 read 80000000 200000 --out a.mem");
    Tool("--run 6000 read 80000000 200000 --out b.mem");
    Tool("search --width 2 a.mem less b.mem --rst two.rst");
    ASSERT_TRUE(std::filesystem::exists(work / "two.rst"));

    ASSERT_NO_FATAL_FAILURE(StartTavik());
    ClickLauncher(LauncherButton::ResultEditor);
    const XWindow editor = Focus(kResultEditor);
    const QImage empty = Picture(editor);
    OpenFileMenu(editor);
    desktop->Key("l");  // "&Load Result File"
    ChooseFile("Open", work / "two.rst");
    ASSERT_TRUE(WaitRedrawn(editor, empty)) << "the list never showed";
    WaitSettled(editor);
    Focus(kResultEditor);
    desktop->Key("space");  // the first line's first value goes on
    ASSERT_TRUE(WaitUntil([&] { return Memory(kCodeTable, 4).value_or(0) != 0; }))
        << "no code written to the code table";

    // File / ｴﾐｭﾚｰﾀ用ｺｰﾄﾞ / 有効なｺｰﾄﾞを.chtで保存: down to the fourth entry, into it, the first.
    OpenFileMenu(editor);
    for (int i = 0; i < 4; ++i) desktop->Key("Down");
    desktop->Key("Right");
    desktop->Key("Return");
    ChooseFile("Save As", work / "codes.cht");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(work / "codes.cht"); }));
    Tool("cht export --row 0:0 two.rst expected.cht");
    EXPECT_EQ(Bytes(work / "codes.cht"), Bytes(work / "expected.cht"));
    ExitTavik();
}

TEST_F(Files, ADownloadedCheatFileReadIntoTheResultEditor) {
    // CR LF ends, lowercase hex, every separator, and codes no line can hold.
    std::ofstream(work / "downloaded.cht", std::ios::binary)
        << "cheats = 6\r\n\r\n"
           "cheat0_desc = \"Infinite Lives\"\r\ncheat0_code = \"8001104e+0003\"\r\n"
           "cheat0_enable = false\r\n\r\n"
           "cheat1_desc = \"Max Score\"\r\ncheat1_code = \"80011048:9999\"\r\n\r\n"
           "cheat2_desc = \"Level (enter it)\"\r\ncheat2_code = \"800110a0 00??\"\r\n\r\n"
           "cheat3_desc = \"Joker\"\r\ncheat3_code = \"D0011040 0010+80011048 0000\"\r\n\r\n"
           "cheat4_desc = \"Timer\"\r\ncheat4_code = \"30011051 0063\"\r\n\r\n"
           "cheat5_desc = \"Speed\"\r\ncheat5_code = \"80011052 0002\"\r\n";
    Tool("cht import downloaded.cht expected.rst");
    ASSERT_TRUE(std::filesystem::exists(work / "expected.rst"));

    ASSERT_NO_FATAL_FAILURE(StartTavik());
    ClickLauncher(LauncherButton::ResultEditor);
    const XWindow editor = Focus(kResultEditor);
    const QImage empty = Picture(editor);
    // File / ｴﾐｭﾚｰﾀ用ｺｰﾄﾞ / .chtを読み込む: up from the menu's end (Exit) to the
    // submenu, into it, up to its last entry.
    OpenFileMenu(editor);
    desktop->Key("Up");
    desktop->Key("Up");
    desktop->Key("Right");
    desktop->Key("Up");
    desktop->Key("Return");
    ChooseFile("Open", work / "downloaded.cht");
    AnswerMessage();  // what was taken and what was left out
    ASSERT_TRUE(WaitRedrawn(editor, empty)) << "the list never showed";
    WaitSettled(editor);

    const XWindow focused = Focus(kResultEditor);
    OpenFileMenu(focused);
    desktop->Key("s");  // "&Save Result File"
    ChooseFile("Save As", work / "imported.rst");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(work / "imported.rst"); }));
    EXPECT_EQ(Bytes(work / "imported.rst"), Bytes(work / "expected.rst"));
    ExitTavik();
}

}  // namespace
}  // namespace tavik::e2e
