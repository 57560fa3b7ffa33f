/*
 * Backs the access window. Watch replaces any earlier AccessWatch with one for the new cell, Tick
 * polls it and Stop ends it. The other methods turn its list and state into the caption, the
 * status line and the column texts. message_ comes from WhyNot on a failed start, or from SayHits
 * after a start, after each tick that recorded hits, and on stop.
 */
#include "writers/access_panel.h"

#include "link/check_in_game.h"
#include "link/command_backend.h"
#include "numbers/hex_digits.h"

namespace tavik {

std::array<std::string, kAccessColumns.size()> AccessLineTexts(const AccessLine& line, int size) {
    return {Hex8Digits(line.pc), std::to_string(line.count), HexDigits(line.before, 2 * size),
            HexDigits(line.after, 2 * size), line.instruction};
}

bool AccessPanel::Watch(PsxAddress address, int size, AccessKind kind) {
    // The earlier watch is stopped and dropped first, so its breakpoint is cleared before a new
    // one is armed.
    Stop();
    watch_.reset();
    kind_ = kind;
    const std::int64_t status = link_.QueryStatus(false);
    // Only a status above 1 creates a watch; 0 and 1 are reported as not in game.
    if (status > 1) watch_ = std::make_unique<AccessWatch>(link_, address, size, kind);
    if (watch_ == nullptr || !watch_->Start()) {
        message_ = WhyNot(status);
        watch_.reset();
        // A refused breakpoint leaves the game frozen by the questions before it.
        if (status != -1) link_.Resume();
        return false;
    }
    SayHits();
    return true;
}

std::string AccessPanel::WhyNot(std::int64_t status) const {
    // A non-empty last error from the remote takes precedence over the generic message.
    if (status == 0 || status == 1) return kNotInGame;
    if (link_.remote() != nullptr) {
        std::string error = link_.remote()->LastError();
        if (!error.empty()) return error;
    }
    return kCommunicationProblems;
}

int AccessPanel::Tick() {
    if (!watching()) return 0;
    const int recorded = watch_->Poll();
    if (recorded > 0) SayHits();
    return recorded;
}

void AccessPanel::Stop() {
    if (!watching()) return;
    watch_->Stop();
    SayHits();
}

void AccessPanel::SayHits() {
    // Called only after a successful start, or while watching, so watch_ is set here.
    const std::uint64_t hits = watch_->list().hits();
    message_ = (watching() ? "Watching: " : "Stopped: ") + std::to_string(hits) +
               (kind_ == AccessKind::Writes ? " writes" : " reads");
}

std::string AccessPanel::title() const {
    const std::string caption = kind_ == AccessKind::Writes ? "Who Writes Here" : "Who Reads Here";
    if (watch_ == nullptr) return caption;
    return caption + " " + Hex8Digits(watch_->cell());
}

const std::vector<AccessLine>& AccessPanel::lines() const {
    static const std::vector<AccessLine> kNone;
    return watch_ != nullptr ? watch_->list().lines() : kNone;
}

std::array<std::string, kAccessColumns.size()> AccessPanel::LineTexts(int row) const {
    return AccessLineTexts(lines().at(static_cast<std::size_t>(row)), watch_->size());
}

std::optional<PsxAddress> AccessPanel::LineAddress(int row) const {
    // A negative or past-the-end row gives nothing, which is what disables "make a nop code".
    if (row < 0 || static_cast<std::size_t>(row) >= lines().size()) return std::nullopt;
    return lines()[static_cast<std::size_t>(row)].pc;
}

}  // namespace tavik
