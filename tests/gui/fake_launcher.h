#pragma once

// What a work window's tests put where the launcher and the process stand: a
// launcher that records the messages the window sends, and a working folder
// that never moves.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "context/launcher_messages.h"
#include "platform/current_directory.h"

namespace tavik::test {

// The working folder fixed at `path`; a change of folder always fails.
class FixedDirectory final : public CurrentDirectory {
  public:
    explicit FixedDirectory(std::string path = "/") : path_(std::move(path)) {}
    std::string get() override { return path_; }
    bool set(const std::string&) override { return false; }

  private:
    std::string path_;
};

// The launcher's side of the work windows: counts every message, keeps where
// the memory editor was asked to open, and runs what a test hooks on a close
// (the real launcher hides or destroys the window there).
class FakeLauncher final : public LauncherMessages {
  public:
    std::function<void()> onCodeSearchClosed;
    std::function<void()> onResultEditClosed;
    std::function<void()> onMemEditClosed;
    // Whether the memory editor holds the console: this when set, else `held`.
    std::function<bool()> memEditorHolds;
    bool held = false;

    int codeSearchCloses = 0;
    int resultEditCloses = 0;
    int memEditCloses = 0;
    int showResults = 0;
    int displayChanges = 0;
    std::vector<std::pair<std::uint32_t, int>> openedAt;
    struct Watched {
        std::uint32_t address;
        int size;
        bool reads;
        bool operator==(const Watched&) const = default;
    };
    std::vector<Watched> watched;
    std::vector<std::uint32_t> shownInstructions;
    std::vector<std::uint32_t> nopCodes;

    void OnCodeSearchClosed() override {
        ++codeSearchCloses;
        if (onCodeSearchClosed) onCodeSearchClosed();
    }
    void OnResultEditClosed() override {
        ++resultEditCloses;
        if (onResultEditClosed) onResultEditClosed();
    }
    void OnMemEditClosed() override {
        ++memEditCloses;
        if (onMemEditClosed) onMemEditClosed();
    }
    void OnMemEditOpenAt(std::uint32_t address, int widthCode) override {
        openedAt.emplace_back(address, widthCode);
    }
    void OnShowResults() override { ++showResults; }
    void OnWatchAccesses(std::uint32_t address, int size, bool reads) override {
        watched.push_back({address, size, reads});
    }
    void OnMemEditShowInstruction(std::uint32_t address) override {
        shownInstructions.push_back(address);
    }
    void OnMakeNopCode(std::uint32_t address) override { nopCodes.push_back(address); }
    bool MemEditorHoldsPsx() const override { return memEditorHolds ? memEditorHolds() : held; }
    void OnDisplayOptionsChanged() override { ++displayChanges; }
};

}  // namespace tavik::test
