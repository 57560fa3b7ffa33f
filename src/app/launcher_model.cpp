#include "app/launcher_model.h"

#include "app/link_target.h"
#include "link/check_in_game.h"

namespace tavik {

namespace {

std::optional<LauncherModel::Position> StoredPosition(const Profile& profile, const char* section) {
    if (!profile.contains(section, "WindowX") || !profile.contains(section, "WindowY"))
        return std::nullopt;
    return LauncherModel::Position{profile.getInt(section, "WindowX", 0),
                                   profile.getInt(section, "WindowY", 0)};
}

}  // namespace

std::optional<LauncherModel::Position> LauncherModel::LoadSettings() {
    Profile& profile = context_.profile;
    const std::optional<Position> position = StoredPosition(profile, kSectionMain);
    const std::string dir = profile.getString(kSectionMain, "Dir", "");
    if (!dir.empty()) context_.currentDirectory.set(dir);  // a vanished directory is ignored

    CLink& link = context_.link;
    link.portBase =
        static_cast<std::uint16_t>(profile.getInt(kSectionTvk, "Port", kDefaultPortBase));
    link.isCaetla = profile.getInt(kSectionTvk, "Caetla", 0) != 0 ? 1 : 0;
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
    if (console) {
        profile.writeInt(kSectionConsole, "WindowX", console->x);
        profile.writeInt(kSectionConsole, "WindowY", console->y);
    }
    const std::string dir = context_.currentDirectory.get();
    if (!dir.empty()) profile.writeString(kSectionMain, "Dir", dir);
    const CLink& link = context_.link;
    profile.writeInt(kSectionTvk, "Port", link.portBase);
    profile.writeInt(kSectionTvk, "Caetla", link.isCaetla);
    profile.writeInt(kSectionTvk, "DataMask", static_cast<int>(link.dataMask));
    profile.writeInt(kSectionTvk, "AdrsMask", static_cast<int>(link.execMask));
    if (context_.target != nullptr)
        profile.writeInt(kSectionTvk, kTargetKey, static_cast<int>(context_.target->kind()));
}

bool LauncherModel::PrepareMemoryEditor() {
    CLink& link = context_.link;
    if (!CheckInGame(link, context_.shell, true, true)) return false;
    link.DetectCaetla();
    if (link.isCaetla) link.GetRegisters();
    return true;
}

}  // namespace tavik
