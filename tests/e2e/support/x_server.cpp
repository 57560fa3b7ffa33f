/*
 * Gives each test its own X display: Xvfb is started first and reports its display number through
 * a pipe, then openbox is started on that display and waited for until it announces itself on the
 * root window. error_ keeps the first failure, and the window manager is only started when the
 * server came up. The destructor stops the window manager before the server it runs on.
 */
#include "e2e/support/x_server.h"

#include <poll.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace tavik::e2e {

namespace {

// Upper limit in milliseconds for Xvfb to report its display and for openbox to take it.
constexpr int kStartMs = 30000;

// The display number Xvfb writes to -displayfd once it takes connections.
std::string ReadDisplayNumber(int fd, int timeoutMs) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{fd, POLLIN, 0};
        // Waits at most 100 ms per round so the deadline is checked regularly.
        if (poll(&wait, 1, 100) <= 0) continue;
        char c = 0;
        // End of file or a read error means no number will come.
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return number;
        number += c;
    }
    return {};
}

// An EWMH window manager puts a window on the root window's _NET_SUPPORTING_WM_CHECK property once
// it manages the display; one window of type WINDOW counts as running.
bool WindowManagerRuns(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    const bool found = status == Success && data != nullptr && count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

}  // namespace

XServer::XServer(const std::filesystem::path& scratch) {
    StartServer(scratch);
    if (error_.empty()) StartWindowManager(scratch);
}

XServer::~XServer() {
    windowManager_.reset();
    server_.reset();
}

void XServer::StartServer(const std::filesystem::path& scratch) {
    int ready[2];
    if (pipe(ready) != 0) {
        error_ = "pipe for Xvfb";
        return;
    }
    ChildProcess::Options options;
    // -displayfd: the server picks a free display itself, so tests side by
    // side never race for one.
    options.argv = {"/usr/bin/Xvfb",
                    "-displayfd",
                    std::to_string(ready[1]),
                    "-screen",
                    "0",
                    std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24",
                    "-nolisten",
                    "tcp",
                    "-noreset"};
    options.outputFile = scratch / "xvfb.log";
    options.extraFd = ready[1];
    server_ = ChildProcess::Start(options, error_);
    // The parent closes its copy of the write end so that Xvfb is the pipe's only writer: once no
    // writer remains, read returns end of file and the wait ends early instead of running to
    // kStartMs.
    close(ready[1]);
    if (server_) {
        const std::string number = ReadDisplayNumber(ready[0], kStartMs);
        if (number.empty())
            error_ = "Xvfb did not start (see " + options.outputFile.string() + ")";
        else
            display_ = ":" + number;
    }
    close(ready[0]);
}

void XServer::StartWindowManager(const std::filesystem::path& scratch) {
    ChildProcess::Options options;
    options.argv = {"/usr/bin/openbox", "--sm-disable"};
    // openbox reads its configuration from the scratch folder instead of the user's.
    options.env = {{"DISPLAY", display_}, {"XDG_CONFIG_HOME", (scratch / "wm").string()}};
    options.outputFile = scratch / "openbox.log";
    windowManager_ = ChildProcess::Start(options, error_);
    if (!windowManager_) return;
    // A connection of its own, only for the check, closed again below.
    Display* display = XOpenDisplay(display_.c_str());
    if (display == nullptr) {
        error_ = "cannot open display " + display_;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
    bool up = false;
    // Polls every 20 ms until openbox has set the property or kStartMs has passed.
    while (!(up = WindowManagerRuns(display)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XCloseDisplay(display);
    if (!up) error_ = "openbox did not take the display (see " + options.outputFile.string() + ")";
}

}  // namespace tavik::e2e
