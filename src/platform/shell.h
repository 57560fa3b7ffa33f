#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tavik {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Exclamation, Stop, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct FileDialogRequest {
    std::string title;
    std::string filter;           // "Result File (*.rst)|*.rst|" style: pairs of text and pattern
    std::string defaultExt;       // appended when the typed name has none, without the dot
    std::string initialName;      // file name or path shown at start
    bool overwritePrompt = true;  // save dialogs only
};

enum class FileDialogMode { Open, Save };

// The dialog for one type of file: its filter, the extension a bare name gets
// and, when saving, the question before an existing file is overwritten.
inline FileDialogRequest FileTypeDialog(std::string filter, std::string defaultExt,
                                        FileDialogMode mode) {
    FileDialogRequest request;
    request.filter = std::move(filter);
    request.defaultExt = std::move(defaultExt);
    request.overwritePrompt = mode == FileDialogMode::Save;
    return request;
}

// Everything a window asks of the desktop: message boxes, the beep, the wait
// cursor, file dialogs and the Escape key. Qt implements it; tests script it.
class Shell {
  public:
    virtual ~Shell() = default;
    virtual MessageAnswer messageBox(const std::string& text, const std::string& title,
                                     MessageButtons buttons = MessageButtons::Ok,
                                     MessageIcon icon = MessageIcon::None) = 0;
    virtual void beep() = 0;
    virtual void beginWaitCursor() = 0;
    virtual void endWaitCursor() = 0;
    virtual std::optional<std::string> openFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFileName(const FileDialogRequest& request) = 0;
    virtual bool escapeDown() = 0;
};

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
  public:
    explicit WaitCursor(Shell& shell) : shell_(shell) { shell_.beginWaitCursor(); }
    ~WaitCursor() { shell_.endWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    Shell& shell_;
};

// The title of every message box the program shows.
inline constexpr const char* kMessageTitle = "Tavik";
// What a search of console memory says when it finds nothing: the code search
// and the memory editor's searches, in the windows and in the tool.
inline constexpr const char* kDataNotFound = "Data not Found";

}  // namespace tavik
