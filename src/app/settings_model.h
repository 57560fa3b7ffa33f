#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/link_target.h"
#include "context/app_context.h"

namespace tavik {

inline constexpr std::array<std::uint16_t, 4> kPortBases{0x300, 0x310, 0x320, 0x330};
inline constexpr const char* kPortNotFound = "IO Port Error-reset PSX!";

// Index 0-3 of a port base, or -1 for a base none of the four.
int PortIndexOf(std::uint16_t base);

// What the "Change Settings" dialog edits. -1 means no radio selected.
struct CommSettings {
    int portIndex = -1;
    int cartType = -1;  // 0 = Action Replay, 1 = Caetla or Tavik+
    TargetKind target = TargetKind::Simulated;
    GdbEndpoint gdb;
};

// The GDB target's fields as typed: "HOST:PORT" and a hexadecimal RAM base
// (a word address). False with `error` saying which field is wrong.
bool ParseGdbEndpoint(const std::string& address, const std::string& ramBase, GdbEndpoint& endpoint,
                      std::string& error);

// `target` (null in tests that hand the link a port of their own) says
// which console the link talks to.
CommSettings CurrentCommSettings(const AppContext& context, const LinkTarget* target);

// Puts accepted settings into the link (and the target). A port index of -1
// keeps the current port base. Returns false with `error` set when the chosen
// target could not be opened (the settings are applied all the same).
bool ApplyCommSettings(AppContext& context, LinkTarget* target, const CommSettings& settings,
                       std::string& error);

// Asks the four port bases in turn for the console's status and returns the
// index of the first that answers, or -1. The link's port base is put back
// afterwards: detection alone never changes it. A console found is resumed.
int AutoDetectPort(CLink& link);

// The same on the console `chosen` in the dialog, which need not be the one
// the program talks to: the probe has a link of its own on that backend, so
// the program's target and link stay as they are until the choice is
// applied. -1 with `error` set when the chosen ports cannot be opened.
int AutoDetectPort(AppContext& context, LinkTarget* target, TargetKind chosen, std::string& error);

}  // namespace tavik
