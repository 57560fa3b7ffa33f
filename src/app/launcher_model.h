#pragma once

#include <cstdint>
#include <optional>

#include "app/link_target.h"
#include "context/app_context.h"

namespace tavik {

// What the launcher decides, apart from its widgets: the "Main" and "TVK"
// settings and the status check before the memory editor opens.
class LauncherModel {
  public:
    struct Position {
        int x;
        int y;
    };

    // `target`: the consoles the link can switch between (null in tests that
    // hand the link a port of their own).
    explicit LauncherModel(AppContext& context, LinkTarget* target = nullptr)
        : context_(context), target_(target) {}

    LinkTarget* target() const { return target_; }

    // Reads "Main" and "TVK": the link settings go into the link, a stored
    // directory becomes the current one. Returns the stored window position
    // (as stored: the window puts it on a screen). A value out of its range
    // takes its default (a Caetla flag other than 0 or 1 is 0).
    std::optional<Position> LoadSettings();
    // Where the user left the simulated console's window, if ever.
    std::optional<Position> StoredConsolePosition() const;
    // Writes the window positions, the current directory and the link
    // settings. A console window never shown leaves its stored place alone.
    void SaveSettings(Position window, std::optional<Position> console = std::nullopt);

    // Button 3: true when the memory editor may open. Shows the status
    // messages itself; on success the console is left frozen for the editor.
    bool PrepareMemoryEditor();

    bool memEditClosed = true;

  private:
    AppContext& context_;
    LinkTarget* target_;
};

inline constexpr const char* kSectionMain = "Main";
inline constexpr const char* kSectionTvk = "TVK";
inline constexpr const char* kSectionConsole = "Console";

// A damaged value takes the default, the file's other values stand:
// ("TVK","Port") naming one of the four port bases, else kDefaultPortBase;
std::uint16_t StoredPortBase(const Profile& profile);
// ("TVK","Target") 0, 1 or 2, else the simulated console.
TargetKind StoredTargetKind(const Profile& profile);
// ("TVK","GdbAddress") and ("TVK","GdbRamBase"); the defaults for a missing or damaged entry.
GdbEndpoint StoredGdbEndpoint(const Profile& profile);

}  // namespace tavik
