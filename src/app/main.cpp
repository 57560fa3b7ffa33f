// Tavik: starts the launcher on the console the settings name.
#include <cstdio>
#include <string>

#include <QApplication>

#include "app/app_context.h"
#include "app/gui/launcher_dlg.h"
#include "app/gui/link_target.h"
#include "app/gui/qt_shell.h"
#include "platform/current_directory.h"
#include "platform/profile.h"

int main(int argc, char** argv) {
    using namespace tavik;
    // The application object is created first, before the shell and the dialogs that need it.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavik"));

    gui::QtShell shell;
    SteadyClock clock;
    ProcessCurrentDirectory currentDirectory;
    Profile profile(Profile::defaultPath());
    const Profile::LoadResult loaded = profile.load();
    // A damaged settings file is only reported; startup goes on.
    if (loaded.status == Profile::LoadStatus::Damaged)
        shell.messageBox(loaded.message, kMessageTitle, MessageButtons::Ok, MessageIcon::Exclamation);

    std::string targetError;
    gui::LinkTarget target(profile, clock, targetError);
    // A target that fails to open is reported, but the launcher still starts.
    if (!targetError.empty())
        shell.messageBox(targetError, kMessageTitle, MessageButtons::Ok, MessageIcon::Stop);

    AppContext context(profile, shell, clock, currentDirectory, target.port());
    context.simConsole = target.simConsole();
    {
        gui::CLauncherDlg launcher(context);
        launcher.exec();
    }
    std::string saveError;
    // Nothing is written when saving is disabled. A failed save goes to stderr, and the exit code
    // stays 0.
    if (profile.savingEnabled() && !profile.save(&saveError))
        std::fprintf(stderr, "tavik: settings not saved: %s\n", saveError.c_str());
    return 0;
}
