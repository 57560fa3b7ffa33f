#pragma once

// The program around a work window on the simulated console: a scripted
// shell, a scratch folder as the working folder and the profile in it.
#include "context/app_context.h"
#include "gui/fake_launcher.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"

namespace tavik::test {

struct ConsoleProgram {
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    FakeShell shell;
    TempDir dir;
    Profile profile{dir.path / "Tavik.ini"};
    FixedDirectory directory{dir.path.string()};
    AppContext context{profile, shell, clock, directory, console};
};

}  // namespace tavik::test
