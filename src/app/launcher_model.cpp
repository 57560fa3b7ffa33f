/*
 * Loads and saves the launcher's profile entries: window positions under "Main" and "Console", the
 * current directory, and the link's port base, cart flag and masks under "TVK", along with the
 * target kind and GDB stub when a LinkTarget exists. Reads go through range-checked lookups, so a
 * missing or out-of-range value falls back to its default and leaves the other values standing.
 * Saving writes back whatever the link and target hold at that moment. PrepareMemoryEditor checks
 * the console before the memory editor may open.
 */
#include "app/launcher_model.h"

#include <limits>

#include "app/link_target.h"
#include "app/settings_model.h"
#include "link/check_in_game.h"
#include "numbers/hex_digits.h"

namespace tavik {

namespace {

// Both coordinates, each a number an int holds as written: 4294967295 is no
// place on any screen, not the -1 its bits would make.
std::optional<LauncherModel::Position> StoredPosition(const Profile& profile, const char* section) {
    constexpr int kLowest = std::numeric_limits<int>::min();
    constexpr int kHighest = std::numeric_limits<int>::max();
    const std::optional<int> x = profile.findInt(section, "WindowX", kLowest, kHighest);
    const std::optional<int> y = profile.findInt(section, "WindowY", kLowest, kHighest);
    // If either coordinate is missing, no position is returned; half a position is never used.
    if (!x || !y) return std::nullopt;
    return LauncherModel::Position{*x, *y};
}

}  // namespace

std::uint16_t StoredPortBase(const Profile& profile) {
    const std::optional<int> base = profile.findInt(kSectionTvk, "Port", 0, 0xFFFF);
    // A value can pass the range check and still name none of the four bases: 0x305 gives index -1
    // and so falls back to kDefaultPortBase.
    if (!base || PortIndexOf(static_cast<std::uint16_t>(*base)) < 0) return kDefaultPortBase;
    return static_cast<std::uint16_t>(*base);
}

TargetKind StoredTargetKind(const Profile& profile) {
    const int last = static_cast<int>(TargetKind::Gdb);
    // A value that is missing or outside 0 to 2 gives 0, the simulated console.
    return static_cast<TargetKind>(profile.findInt(kSectionTvk, kTargetKey, 0, last).value_or(0));
}

GdbEndpoint StoredGdbEndpoint(const Profile& profile) {
    GdbEndpoint endpoint;
    GdbEndpoint stored;
    std::string ignored;
    // A damaged entry gives way to the default, as every other key does.
    if (ParseGdbEndpoint(profile.getString(kSectionTvk, kGdbAddressKey, endpoint.address),
                         profile.getString(kSectionTvk, kGdbRamBaseKey, "80000000"), stored,
                         ignored))
        endpoint = stored;
    return endpoint;
}

std::optional<LauncherModel::Position> LauncherModel::LoadSettings() {
    Profile& profile = context_.profile;
    const std::optional<Position> position = StoredPosition(profile, kSectionMain);
    const std::string dir = profile.getString(kSectionMain, "Dir", "");
    if (!dir.empty()) context_.currentDirectory.set(dir);  // a vanished directory is ignored

    CLink& link = context_.link;
    link.portBase = StoredPortBase(profile);
    // Only 0 or 1 is accepted; anything else reads as 0.
    link.isCaetla = profile.findInt(kSectionTvk, "Caetla", 0, 1).value_or(0);
    // Masks take any 32 bits, written signed or unsigned.
    link.dataMask = static_cast<std::uint32_t>(profile.getInt(kSectionTvk, "DataMask", -1));
    link.execMask = static_cast<std::uint32_t>(profile.getInt(kSectionTvk, "AdrsMask", -1));
    return position;
}

std::optional<LauncherModel::Position> LauncherModel::StoredConsolePosition() const {
    return StoredPosition(context_.profile, kSectionConsole);
}

void LauncherModel::SaveSettings(Position window, std::optional<Position> console) {
    Profile& profile = context_.profile;
    profile.writeInt(kSectionMain, "WindowX", window.x);
    profile.writeInt(kSectionMain, "WindowY", window.y);
    // With no console position given, the stored one is left untouched.
    if (console) {
        profile.writeInt(kSectionConsole, "WindowX", console->x);
        profile.writeInt(kSectionConsole, "WindowY", console->y);
    }
    const std::string dir = context_.currentDirectory.get();
    // An empty directory leaves the stored "Dir" as it is.
    if (!dir.empty()) profile.writeString(kSectionMain, "Dir", dir);
    const CLink& link = context_.link;
    profile.writeInt(kSectionTvk, "Port", link.portBase);
    profile.writeInt(kSectionTvk, "Caetla", link.isCaetla);
    // The cast writes 0xFFFFFFFF as -1, which LoadSettings reads back and casts to 0xFFFFFFFF
    // again.
    profile.writeInt(kSectionTvk, "DataMask", static_cast<int>(link.dataMask));
    profile.writeInt(kSectionTvk, "AdrsMask", static_cast<int>(link.execMask));
    // Without a target, the Target and stub keys are not written, so the stored ones survive.
    if (target_ != nullptr) {
        profile.writeInt(kSectionTvk, kTargetKey, static_cast<int>(target_->kind()));
        const GdbEndpoint& gdb = target_->gdbEndpoint();
        profile.writeString(kSectionTvk, kGdbAddressKey, gdb.address);
        profile.writeString(kSectionTvk, kGdbRamBaseKey, Hex8Digits(gdb.ramBase));
    }
}

bool LauncherModel::PrepareMemoryEditor() {
    CLink& link = context_.link;
    // When this check fails, Caetla detection and the register read are both skipped.
    if (!CheckInGame(link, context_.shell, true, true)) return false;
    link.DetectCaetla();
    // Registers are read only when the link reports register access.
    if (link.HasRegisterAccess()) link.GetRegisters();
    return true;
}

}  // namespace tavik
