// Tavik: starts the launcher on the console the settings name.
#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>
#include <QTimer>

#include "app/gui/launcher_dlg.h"
#include "app/gui/program_icon.h"
#include "app/launcher_model.h"
#include "app/link_target.h"
#include "context/app_context.h"
#include "gdbremote/stub_shell.h"
#include "gdbserve/gdb_server.h"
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

    const std::uint16_t portBase = StoredPortBase(profile);
    const TargetKind kind = StoredTargetKind(profile);
    LinkTarget target(clock, portBase);
    target.SetGdbEndpoint(StoredGdbEndpoint(profile));
    std::string targetError;
    if (!target.Select(kind, portBase, targetError))
        shell.messageBox(targetError, kMessageTitle, MessageButtons::Ok, MessageIcon::Stop);

    // --gdb-listen PORT: the simulated console (shown or not) for a debugger
    // on 127.0.0.1:PORT, answered from the event loop.
    std::unique_ptr<gdbserve::GdbServer> gdbServer;
    const QStringList arguments = QApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--gdb-listen")); at >= 0) {
        bool ok = false;
        const uint port = at + 1 < arguments.size() ? arguments[at + 1].toUInt(&ok) : 0;
        if (!ok || port > 65535) {
            std::fputs("tavik: --gdb-listen needs a port number (0 to 65535, 0: any free port)\n",
                       stderr);
            return 2;
        }
        std::string listenError;
        gdbServer = gdbserve::GdbServer::Listen(target.simConsole(),
                                                static_cast<std::uint16_t>(port), listenError);
        if (!gdbServer) {
            std::fprintf(stderr, "tavik: %s\n", listenError.c_str());
            return 1;
        }
        std::fprintf(stderr, "tavik: serving the simulated console on 127.0.0.1:%u\n",
                     static_cast<unsigned>(gdbServer->Port()));
    }
    QTimer gdbPoll;
    if (gdbServer) {
        QObject::connect(&gdbPoll, &QTimer::timeout, [&gdbServer] { gdbServer->Poll(0); });
        gdbPoll.start(10);
    }

    // On a debugger stub the windows say what the stub said went wrong.
    StubShell windowShell(shell, [&target] { return target.remote(); });
    AppContext context(profile, windowShell, clock, currentDirectory, target.port());
    context.link.SetRemote(target.remote());
    int status = 0;
    {
        // The launcher is an ordinary window beside the work windows (each takes
        // input while it is open) and the program ends when it ends. It shows
        // the console's own window while that console is the target.
        gui::CLauncherDlg launcher(context, &target);
        QApplication::setQuitOnLastWindowClosed(false);
        // exit(), not quit(): quit() first asks every window to close and gives
        // up when one declines, and the work windows only hide when closed.
        QObject::connect(&launcher, &QDialog::finished, &application,
                         [] { QCoreApplication::exit(0); });
        launcher.show();
        status = QApplication::exec();
    }
    std::string saveError;
    if (profile.savingEnabled() && !profile.save(&saveError))
        std::fprintf(stderr, "tavik: settings not saved: %s\n", saveError.c_str());
    return status;
}
