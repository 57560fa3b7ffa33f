#pragma once

// A code search wired to a fake cartridge over the real link code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "link/link.h"
#include "platform/clock.h"
#include "search/code_search.h"
#include "search/fake_card.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"

namespace tavik::test {

struct SearchOnFakeCard : ::testing::Test {
    FakeCard card;
    ManualClock clock{0, 1};
    CLink link{card.port, clock};
    FakeShell shell;
    CodeSearch search{link, shell};
    std::vector<int> progress;

    SearchOnFakeCard() {
        search.confirmOption = false;
        search.progress = [this](int position) { progress.push_back(position); };
    }

    SearchEngine& engine() { return search.Engine(); }

    // A range of `cells` cells of the width starting at `offset`.
    void SetRange(int widthCode, std::uint32_t offset, std::uint32_t cells) {
        search.Params().widthCode = widthCode;
        search.Params().start = kRamBase | offset;
        search.Params().end = kRamBase | (offset + cells * WidthOf(widthCode) - 1);
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : shell.boxes) texts.push_back(box.text);
        return texts;
    }
};

}  // namespace tavik::test
