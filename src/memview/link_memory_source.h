#pragma once

#include "link/link.h"
#include "memview/memory_source.h"
#include "platform/shell.h"

namespace tavik {

// The console as the memory editor sees it. The status check never resumes the
// game: the editor holds the console while it is open.
class LinkMemorySource final : public MemorySource {
  public:
    LinkMemorySource(CLink& link, Shell& shell) : link_(link), shell_(shell) {}

    bool CheckInGame(bool showErrors) override;
    bool Read(PsxAddress address, std::span<std::uint8_t> out, bool showErrors) override;
    bool Write(PsxAddress address, std::span<const std::uint8_t> data, bool showErrors) override;

  private:
    CLink& link_;
    Shell& shell_;
};

}  // namespace tavik
