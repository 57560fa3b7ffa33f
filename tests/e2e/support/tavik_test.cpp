/*
 * Sets up and tears down one run of the program for each GoogleTest test: a scratch folder, a
 * private X server with a Desktop on it, and the program started with its own settings, runtime
 * and working folders. SetUp must run before StartTavik, which needs the X display, and the
 * console probe only works after StartTavik has read the GDB port from the program's output file.
 * The helpers then wait on windows, pictures and console memory by polling instead of sleeping. A
 * FirstFailure listener and TearDown save the screen, the program's output and, if the program
 * still runs, its thread stacks.
 */
#include "e2e/support/tavik_test.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

namespace tavik::e2e {

namespace {

// The program under test: the build's own, or another (an older commit's,
// say) named by TAVIK_E2E_PROGRAM.
std::string ProgramPath() {
    // An empty TAVIK_E2E_PROGRAM counts as unset, so the build's own program is used.
    if (const char* other = std::getenv("TAVIK_E2E_PROGRAM"); other != nullptr && *other != '\0')
        return other;
    return TAVIK_PROGRAM;
}

// Reads the whole file; a file that cannot be opened gives empty text, so callers see "nothing
// said yet" instead of an error.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// mkdtemp replaces the trailing XXXXXX in place, so tests with the same name get different
// folders; on failure the empty path returned makes SetUp's first assertion fail.
std::filesystem::path MakeScratch() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string pattern = (std::filesystem::temp_directory_path() /
                           (std::string("tavik_e2e_") + test->name() + "_XXXXXX"))
                              .string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

// The screen as it was when the first check failed: by the test's end the
// program may have gone on or ended.
class TavikTest::FirstFailure final : public ::testing::EmptyTestEventListener {
  public:
    explicit FirstFailure(TavikTest& test) : test_(test) {}
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        // Only the first failed result saves a picture; before SetUp has made the desktop there is
        // nothing to grab.
        if (!result.failed() || saved_ || !test_.desktop) return;
        saved_ = true;
        test_.SaveScreen("at-first-failure");
    }

  private:
    TavikTest& test_;
    bool saved_ = false;
};

TavikTest::TavikTest()
    : scratch(MakeScratch()),
      work(scratch / "work"),
      config(scratch / "config"),
      settingsFile(config / "Tavik" / "Tavik.ini"),
      output_(scratch / "tavik.log") {
    // Named here: a failure's listener may not ask GoogleTest, which holds its lock then.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    artifacts_ = std::filesystem::path(TAVIK_E2E_ARTIFACTS) /
                 (std::string(test->test_suite_name()) + "." + test->name());
}

// Released in this order so the program and the Desktop's display connection go before the X
// server they use.
TavikTest::~TavikTest() {
    tavik.reset();
    desktop.reset();
    x.reset();
    std::error_code ignored;
    // Errors are swallowed through the error_code, since a destructor must not throw.
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

void TavikTest::SetUp() {
    ASSERT_FALSE(scratch.empty()) << "no scratch folder";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(scratch / "runtime");
    // The XDG base directory rules want the runtime folder readable only by its owner.
    chmod((scratch / "runtime").c_str(), 0700);
    x = std::make_unique<XServer>(scratch);
    ASSERT_EQ(x->error(), "");
    desktop = std::make_unique<Desktop>(x->display());
    ASSERT_TRUE(desktop->ok()) << "cannot open " << x->display();
    // GoogleTest takes ownership of the appended listener; TearDown takes it back with Release.
    firstFailure_ = new FirstFailure(*this);
    ::testing::UnitTest::GetInstance()->listeners().Append(firstFailure_);
}

void TavikTest::TearDown() {
    // The listener holds a reference to this fixture, so it leaves GoogleTest's list before the
    // fixture is destroyed.
    if (firstFailure_ != nullptr) {
        delete ::testing::UnitTest::GetInstance()->listeners().Release(firstFailure_);
        firstFailure_ = nullptr;
    }
    if (!HasFailure() || !desktop) return;
    const auto dir = ArtifactDir();
    SaveScreen("at-failure");
    std::error_code ignored;
    std::filesystem::copy_file(output_, dir / "tavik.log",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    std::cerr << "screen and program output kept in " << dir << "\nwindows shown:";
    for (const XWindow window : desktop->Windows())
        std::cerr << " \"" << desktop->Title(window) << "\" "
                  << Describe(desktop->FrameRect(window)) << ";";
    std::cerr << "\n";
    // WaitExit(0) collects the exit status of an ended program without waiting; -1 stands in when
    // none is reported.
    if (tavik && !tavik->Running()) {
        std::cerr << "the program had ended with status " << tavik->WaitExit(0).value_or(-1)
                  << "\n";
    } else if (tavik) {
        // Where a program that hangs stands, for the developer who looks.
        const std::string command = "gdb-multiarch -p " + std::to_string(tavik->pid()) +
                                    " -batch -ex 'thread apply all bt' > '" +
                                    (dir / "stacks.txt").string() + "' 2>&1";
        // Attaches gdb to the live process and writes every thread's backtrace into stacks.txt in
        // the artifact folder.
        if (std::system(command.c_str()) != 0) std::cerr << "no stacks: " << command << "\n";
    }
}

std::filesystem::path TavikTest::ArtifactDir() const {
    std::filesystem::create_directories(artifacts_);
    return artifacts_;
}

std::filesystem::path TavikTest::SaveScreen(const std::string& name) {
    const auto path = ArtifactDir() / (name + ".png");
    desktop->Grab().save(QString::fromStdString(path.string()));
    return path;
}

void TavikTest::StartTavik() {
    ChildProcess::Options options;
    // The GDB server's actual port is not known in advance; WaitGdbPort reads it back from the
    // program's output.
    options.argv = {ProgramPath(), "--gdb-listen", "0"};
    // xcb makes Qt draw on the private X display, and the config and runtime folders keep the
    // program's settings and sockets inside the scratch folder.
    options.env = {{"DISPLAY", x->display()},
                   {"QT_QPA_PLATFORM", "xcb"},
                   {"XDG_CONFIG_HOME", config.string()},
                   {"XDG_RUNTIME_DIR", (scratch / "runtime").string()},
                   {"LANG", "C.UTF-8"}};
    options.workingDir = work;
    options.outputFile = output_;
    std::string error;
    tavik = ChildProcess::Start(options, error);
    ASSERT_NE(tavik, nullptr) << error;
    // Counts starts so that WaitGdbPort picks this start's line out of an output file that keeps
    // every earlier start's lines.
    ++starts_;
    // A zero port means the program ended, or 20 s passed, before it announced the port.
    const std::uint16_t port = WaitGdbPort();
    ASSERT_NE(port, 0) << "no GDB port said:\n" << ReadText(output_);
    console.SetPort(port);
    Wait(kLauncherTitle);
    Wait(kConsoleTitle);
}

std::uint16_t TavikTest::WaitGdbPort() {
    // Each start appends its own line; the last one is this run's.
    static const std::regex said(R"(serving the simulated console on 127\.0\.0\.1:(\d+))");
    std::uint16_t port = 0;
    WaitUntil([&] {
        const std::string text = ReadText(output_);
        int seen = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), said), end; it != end; ++it)
            if (++seen == starts_) port = static_cast<std::uint16_t>(std::stoi((*it)[1]));
        return port != 0 || !tavik->Running();
    });
    return port;
}

void TavikTest::ExitTavik() {
    ClickLauncher(LauncherButton::Exit);
    // Return presses the default OK of the exit confirmation.
    AnswerMessage("Return");
    const auto status = tavik->WaitExit(20000);
    ASSERT_TRUE(status.has_value()) << "the program did not end after OK to \"Sure to Exit ?\"";
    EXPECT_EQ(*status, 0);
}

XWindow TavikTest::Wait(const std::string& title) {
    std::optional<XWindow> window;
    WaitUntil([&] {
        window = desktop->FindWindow(title);
        // Stops waiting at once when the program has ended, since no window can come any more.
        return window || (tavik && !tavik->Running());
    });
    if (!window) {
        ADD_FAILURE() << "no window \"" << title << "\" came"
                      << (tavik && !tavik->Running() ? " (the program ended)" : "");
        // Zero stands for "no window"; the failure is non-fatal, so callers such as Focus check
        // for 0 themselves.
        return 0;
    }
    return *window;
}

XWindow TavikTest::Focus(const std::string& title) {
    const XWindow window = Wait(title);
    if (window != 0) {
        EXPECT_TRUE(desktop->Activate(window)) << "\"" << title << "\" takes no focus";
    }
    return window;
}

void TavikTest::ClickLauncher(LauncherButton button) {
    const XWindow launcher = Focus(kLauncherTitle);  // brought up over the work windows
    // Five buttons of one height, one above the other, fill the launcher.
    const WindowRect r = desktop->ClientRect(launcher);
    const int index = static_cast<int>(button);
    // Button i's middle lies at (2i+1)/10 of the height: with a 500-pixel-high client area, Exit
    // (index 4) is clicked at y + 450, the middle of 400..500.
    desktop->Click(r.x + r.width / 2, r.y + r.height * (2 * index + 1) / 10);
}

QImage TavikTest::Picture(XWindow window) {
    return desktop->Grab(desktop->ClientRect(window));
}

bool TavikTest::WaitRedrawn(XWindow window, const QImage& before) {
    // Compares whole client-area pictures every 20 ms and gives up after WaitUntil's default 20 s.
    return WaitUntil([&] { return Picture(window) != before; });
}

bool TavikTest::WaitSettled(XWindow window, int quietMs) {
    QImage last = Picture(window);
    auto since = std::chrono::steady_clock::now();
    // Each change restarts the quiet period: with quietMs 300, a picture that changes at 0, 250
    // and 400 ms is settled at 700 ms.
    return WaitUntil([&] {
        QImage now = Picture(window);
        if (now != last) {
            last = std::move(now);
            since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(quietMs);
    });
}

void TavikTest::AnswerMessage(const std::string& key) {
    // Focusing first makes the key go to the message box, not to whatever window was active.
    Focus(kMessageTitle);
    desktop->Key(key);
    EXPECT_TRUE(desktop->WaitGone(kMessageTitle)) << "the message box stays";
}

std::optional<std::uint32_t> TavikTest::Memory(std::uint32_t address, int width) {
    return console.Value(address, width);
}

std::uint32_t TavikTest::Cell(const sim::demo_game::Symbol& cell) {
    const auto value = Memory(cell.address, static_cast<int>(cell.size));
    EXPECT_TRUE(value.has_value()) << console.error();
    // After the non-fatal failure the test goes on with 0.
    return value.value_or(0);
}

std::string TavikTest::Tool(const std::string& arguments) {
    // The arguments go into the shell command unquoted, so one string can carry several of them;
    // 2>&1 puts error output into the same pipe.
    const std::string command =
        "cd '" + work.string() + "' && '" + TAVIK_TOOL + "' " + arguments + " 2>&1";
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;
    return output;
}

bool TavikTest::WaitMemory(std::uint32_t address, int width, std::uint32_t value, int timeoutMs) {
    // A failed read gives an empty optional, which never equals the value, so polling goes on
    // until the timeout.
    return WaitUntil([&] { return Memory(address, width) == value; }, timeoutMs);
}

std::optional<std::string> TavikTest::Setting(const std::string& section,
                                              const std::string& key) const {
    // The file is read anew on each call, so the answer follows what the program last wrote; a
    // missing file gives no value.
    std::istringstream lines(ReadText(settingsFile));
    std::string line, current;
    while (std::getline(lines, line)) {
        // Strips a trailing carriage return so files with CRLF line ends parse too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        // Keys match exactly, with no trimming around '=', and the first match in the section
        // wins.
        if (current == section && equals != std::string::npos && line.substr(0, equals) == key)
            return line.substr(equals + 1);
    }
    return std::nullopt;
}

}  // namespace tavik::e2e
