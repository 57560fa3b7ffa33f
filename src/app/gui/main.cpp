// Tavik: starts the launcher on the console the settings name.
#include <cstdio>
#include <string>

#include <QApplication>

#include "app/gui/launcher_dlg.h"
#include "app/gui/program_icon.h"
#include "app/link_target.h"
#include "context/app_context.h"
#include "gui_common/qt_shell.h"
#include "platform/current_directory.h"
#include "platform/profile.h"

int main(int argc, char** argv) {
    using namespace tavik;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavik"));
    // Every window of the program (the graph and observe windows too) shows its icon.
    QApplication::setWindowIcon(gui::ProgramIcon());

    gui::QtShell shell;
    SteadyClock clock;
    ProcessCurrentDirectory currentDirectory;
    Profile profile(Profile::defaultPath());
    const Profile::LoadResult loaded = profile.load();
    if (loaded.status == Profile::LoadStatus::Damaged)
        shell.messageBox(loaded.message, kMessageTitle, MessageButtons::Ok,
                         MessageIcon::Exclamation);

    const auto portBase =
        static_cast<std::uint16_t>(profile.getInt("TVK", "Port", kDefaultPortBase));
    const auto kind = profile.getInt("TVK", kTargetKey, 0) == static_cast<int>(TargetKind::Ports)
                          ? TargetKind::Ports
                          : TargetKind::Simulated;
    LinkTarget target(clock, portBase);
    std::string targetError;
    if (!target.Select(kind, portBase, targetError))
        shell.messageBox(targetError, kMessageTitle, MessageButtons::Ok, MessageIcon::Stop);

    AppContext context(profile, shell, clock, currentDirectory, target.port());
    context.target = &target;
    {
        // The launcher shows the console's own window while that console is the target.
        gui::CLauncherDlg launcher(context);
        launcher.exec();
    }
    std::string saveError;
    if (profile.savingEnabled() && !profile.save(&saveError))
        std::fprintf(stderr, "tavik: settings not saved: %s\n", saveError.c_str());
    return 0;
}
