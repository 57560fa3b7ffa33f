#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/window_reach.h"  // WindowRect

// Xlib's names (None, Bool, Status...) stay out of the tests: only the .cpp sees them.
typedef struct _XDisplay Display;

namespace tavik::e2e {

using XWindow = unsigned long;

std::string Describe(const WindowRect& rect);

// Polls `condition` every 20 ms until it holds or `timeoutMs` passed: tests
// wait for what a person would wait for, never for a fixed time.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 20000);

// What a person sees of an X display and does on it: the windows the window
// manager shows, with their titles and places, and keys and mouse buttons
// that go through the X server (XTEST) as a keyboard's and a mouse's would.
class Desktop {
  public:
    explicit Desktop(const std::string& display);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    bool ok() const { return display_ != nullptr; }

    // The windows the window manager manages and shows, in stacking order.
    std::vector<XWindow> Windows();
    std::optional<XWindow> FindWindow(const std::string& title);
    // Waits for a shown window with exactly this title.
    std::optional<XWindow> WaitWindow(const std::string& title, int timeoutMs = 20000);
    bool WaitGone(const std::string& title, int timeoutMs = 20000);
    std::string Title(XWindow window);
    bool Shown(XWindow window);
    // The window's inside (client area) and outside (with the frame the
    // window manager put around it), in screen coordinates.
    WindowRect ClientRect(XWindow window);
    WindowRect FrameRect(XWindow window);
    std::optional<XWindow> ActiveWindow();
    // The active window, with the X server's keyboard focus on it.
    bool HasKeyboard(XWindow window);
    // Clicks the window's title bar and waits until the window manager made
    // it the active window, as a person does before typing.
    bool Activate(XWindow window);

    // "Return", "F9", "ctrl+g", "shift+F12", "alt+1", "space", "a".
    void Key(const std::string& combination);
    // Text as typed on a US keyboard (Shift where a character needs it).
    void Type(const std::string& text);
    void Click(int x, int y, int button = 1);
    void DoubleClick(int x, int y);
    // Presses at `from`, moves to `to` in steps and lets go there.
    void Drag(int fromX, int fromY, int toX, int toY);
    // Clicks the middle of a control a dialog template places at (x, y, w, h)
    // in dialog units, inside a window whose client area is templateW x templateH
    // of them: the scale is read off the window's size on the screen.
    void ClickTemplate(XWindow window, int templateW, int templateH, int x, int y, int w, int h);

    QImage Grab();
    QImage Grab(const WindowRect& rect);

  private:
    unsigned long AtomNamed(const char* name);
    void KeyEvent(unsigned int keycode, bool press);
    void Press(unsigned long keysym, bool withShift);
    void Sync();

    Display* display_ = nullptr;
};

}  // namespace tavik::e2e
