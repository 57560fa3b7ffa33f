#include "e2e/support/desktop.h"

#include <QPainter>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

namespace tavik::e2e {

namespace {

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// One property of a window as a list of 32-bit items (Xlib hands them as longs).
std::vector<unsigned long> LongsProperty(Display* display, Window window, Atom property,
                                         Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

std::string TextProperty(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr) XFree(data);
    return text;
}

// Windows come and go between a listing and a question about one of them:
// an error about a window that is gone is an empty answer, not the end of
// the test program (Xlib's own handler exits).
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

std::string Describe(const WindowRect& r) {
    std::ostringstream out;
    out << r.width << "x" << r.height << " at (" << r.x << "," << r.y << ")";
    return out.str();
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Pause(20);
    }
    return true;
}

Desktop::Desktop(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    XSetErrorHandler(IgnoreError);
}

Desktop::~Desktop() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

unsigned long Desktop::AtomNamed(const char* name) {
    return XInternAtom(display_, name, False);
}

void Desktop::Sync() {
    XSync(display_, False);
}

std::vector<XWindow> Desktop::Windows() {
    std::vector<XWindow> shown;
    for (unsigned long window : LongsProperty(display_, DefaultRootWindow(display_),
                                              AtomNamed("_NET_CLIENT_LIST_STACKING"), XA_WINDOW))
        if (Shown(window)) shown.push_back(window);
    return shown;
}

std::string Desktop::Title(XWindow window) {
    std::string title =
        TextProperty(display_, window, AtomNamed("_NET_WM_NAME"), AtomNamed("UTF8_STRING"));
    if (title.empty()) title = TextProperty(display_, window, XA_WM_NAME, XA_STRING);
    return title;
}

bool Desktop::Shown(XWindow window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

std::optional<XWindow> Desktop::FindWindow(const std::string& title) {
    for (XWindow window : Windows())
        if (Title(window) == title) return window;
    return std::nullopt;
}

std::optional<XWindow> Desktop::WaitWindow(const std::string& title, int timeoutMs) {
    std::optional<XWindow> found;
    WaitUntil([&] { return (found = FindWindow(title)).has_value(); }, timeoutMs);
    return found;
}

bool Desktop::WaitGone(const std::string& title, int timeoutMs) {
    return WaitUntil([&] { return !FindWindow(title).has_value(); }, timeoutMs);
}

WindowRect Desktop::ClientRect(XWindow window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return {};
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

WindowRect Desktop::FrameRect(XWindow window) {
    WindowRect rect = ClientRect(window);
    const auto extents =
        LongsProperty(display_, window, AtomNamed("_NET_FRAME_EXTENTS"), XA_CARDINAL);
    if (extents.size() == 4) {  // left, right, top, bottom
        const int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
        const int top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
        rect = {rect.x - left, rect.y - top, rect.width + left + right, rect.height + top + bottom};
    }
    return rect;
}

std::optional<XWindow> Desktop::ActiveWindow() {
    const auto active = LongsProperty(display_, DefaultRootWindow(display_),
                                      AtomNamed("_NET_ACTIVE_WINDOW"), XA_WINDOW);
    if (active.empty() || active[0] == None) return std::nullopt;
    return active[0];
}

bool Desktop::HasKeyboard(XWindow window) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus == window && ActiveWindow() == window;
}

bool Desktop::Activate(XWindow window) {
    // The window manager names the active window before the X server moves
    // the keyboard there: typing waits for both. A new window usually gets
    // them by itself.
    if (WaitUntil([&] { return HasKeyboard(window); }, 1000)) return true;
    // Else its title bar is clicked, once the window manager has framed it:
    // a click inside the window would land on one of its controls.
    WindowRect client = ClientRect(window);
    WindowRect frame = FrameRect(window);
    WaitUntil(
        [&] {
            client = ClientRect(window);
            frame = FrameRect(window);
            return client.y - frame.y > 2;
        },
        3000);
    const int titleHeight = client.y - frame.y;
    if (titleHeight > 2) Click(frame.x + frame.width * 2 / 5, frame.y + titleHeight / 2);
    if (WaitUntil([&] { return HasKeyboard(window); }, 3000)) return true;
    // Its title bar lies under another window: ask the window manager, as a
    // click on the window's entry in a task bar does.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomNamed("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager or task bar
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    Sync();
    return WaitUntil([&] { return HasKeyboard(window); }, 10000);
}

void Desktop::KeyEvent(unsigned int keycode, bool press) {
    XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
    Sync();
}

void Desktop::Press(unsigned long keysym, bool withShift) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) return;
    const bool shift = withShift || XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
    const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
    if (shift) KeyEvent(shiftCode, true);
    KeyEvent(code, true);
    KeyEvent(code, false);
    if (shift) KeyEvent(shiftCode, false);
    // A keyboard's pace: a program that reads the key state between events
    // (the Escape check of long operations) sees each key down for a moment.
    Pause(15);
}

void Desktop::Key(const std::string& combination) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : combination + "+") {
        if (c == '+' && !part.empty()) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    const std::string key = parts.back();
    parts.pop_back();
    std::vector<KeyCode> held;
    bool shift = false;
    for (const std::string& modifier : parts) {
        if (modifier == "shift") {
            shift = true;
            continue;
        }
        const KeySym sym = modifier == "ctrl" ? XK_Control_L : XK_Alt_L;
        held.push_back(XKeysymToKeycode(display_, sym));
        KeyEvent(held.back(), true);
    }
    const KeySym sym = key.size() == 1 ? static_cast<KeySym>(static_cast<unsigned char>(key[0]))
                                       : XStringToKeysym(key.c_str());
    Press(sym, shift);
    for (auto it = held.rbegin(); it != held.rend(); ++it) KeyEvent(*it, false);
}

void Desktop::Type(const std::string& text) {
    for (char c : text) {
        if (c == '\n')
            Press(XK_Return, false);
        else
            Press(static_cast<KeySym>(static_cast<unsigned char>(c)), false);
    }
}

void Desktop::Click(int x, int y, int button) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    Sync();
    Pause(30);  // the window under the pointer sees it arrive before the press
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    Sync();
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    Sync();
    Pause(30);
}

void Desktop::DoubleClick(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    Sync();
    Pause(30);
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        Sync();
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        Sync();
        Pause(40);
    }
}

void Desktop::Drag(int fromX, int fromY, int toX, int toY) {
    XTestFakeMotionEvent(display_, -1, fromX, fromY, CurrentTime);
    Sync();
    Pause(30);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    Sync();
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        XTestFakeMotionEvent(display_, -1, fromX + (toX - fromX) * i / kSteps,
                             fromY + (toY - fromY) * i / kSteps, CurrentTime);
        Sync();
        Pause(20);
    }
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    Sync();
    Pause(30);
}

void Desktop::ClickTemplate(XWindow window, int templateW, int templateH, int x, int y, int w,
                            int h) {
    const WindowRect client = ClientRect(window);
    Click(client.x + (2 * x + w) * client.width / (2 * templateW),
          client.y + (2 * y + h) * client.height / (2 * templateH));
}

QImage Desktop::Grab() {
    return Grab({0, 0, DisplayWidth(display_, 0), DisplayHeight(display_, 0)});
}

namespace {

// Part of `window` (in its own coordinates) as a picture; null when it cannot be read.
QImage Capture(Display* display, Window window, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    QImage picture(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            picture.setPixel(column, row,
                             static_cast<QRgb>(XGetPixel(image, column, row)) | 0xFF000000u);
    XDestroyImage(image);
    return picture;
}

}  // namespace

QImage Desktop::Grab(const WindowRect& rect) {
    const Window root = DefaultRootWindow(display_);
    QImage picture = Capture(display_, root, rect.x, rect.y, rect.width, rect.height);
    if (picture.isNull()) return picture;
    // Xvfb leaves a window that opens over another (a menu, a dialog over its
    // owner) black in the screen's own picture while the window holds what it
    // drew: each shown window, and the windows inside it (a frame's client),
    // is painted over the picture from its own contents, bottom to top, as a
    // screen shows them.
    QPainter painter(&picture);
    const std::function<void(Window)> paint = [&](Window parent) {
        Window rootReturn = None, parentReturn = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display_, parent, &rootReturn, &parentReturn, &children, &count) == 0)
            return;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display_, children[i], &a) == 0 || a.map_state != IsViewable ||
                a.c_class != InputOutput)
                continue;
            int x = 0, y = 0;
            Window child = None;
            XTranslateCoordinates(display_, children[i], root, 0, 0, &x, &y, &child);
            const int left = std::max(x, rect.x), top = std::max(y, rect.y);
            const int right = std::min(x + a.width, rect.right());
            const int bottom = std::min(y + a.height, rect.bottom());
            const QImage part =
                Capture(display_, children[i], left - x, top - y, right - left, bottom - top);
            if (!part.isNull()) painter.drawImage(left - rect.x, top - rect.y, part);
            paint(children[i]);
        }
        if (children != nullptr) XFree(children);
    };
    paint(root);
    return picture;
}

}  // namespace tavik::e2e
