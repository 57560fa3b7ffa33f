#pragma once

#include <optional>
#include <string>

#include "labels/project_file.h"
#include "platform/shell.h"

namespace tavik {

inline constexpr const char* kProjectFilter = "PSX MemAsm Project (*.psa)|*.psa|";
inline constexpr const char* kProjectExtension = "psa";

// A memory editor window's project: the path it was opened from or saved to
// (empty until then) and the three File commands, each asking the user
// through the shell and reporting a failure in a "Tavik" box.
class ProjectSession {
  public:
    // Open Project: the file dialog, then the file. On success the marks,
    // labels and comments are replaced, the path is taken, and the observe
    // slots come back for the windows. On cancel or failure nothing changes.
    std::optional<WatchSlotTable> Open(Shell& shell, MarkList& marks, LabelTable& labels,
                                       CommentTable& comments);
    // Save Project: to the path, or as Save As while there is none.
    bool Save(Shell& shell, const MarkList& marks, const LabelTable& labels,
              const CommentTable& comments, const WatchSlotTable& observe);
    // Save Project As: the file dialog (asking before overwriting); the chosen
    // path is kept even when the write fails, so Save tries it again.
    bool SaveAs(Shell& shell, const MarkList& marks, const LabelTable& labels,
                const CommentTable& comments, const WatchSlotTable& observe);

    const std::string& path() const { return path_; }
    void Forget() { path_.clear(); }

  private:
    bool Write(Shell& shell, const MarkList& marks, const LabelTable& labels,
               const CommentTable& comments, const WatchSlotTable& observe);

    std::string path_;
};

}  // namespace tavik
