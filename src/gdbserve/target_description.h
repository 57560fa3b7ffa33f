#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::gdbserve {

// The console's target description ("target.xml"): an R3000 (mips:3000)
// with the register layout register_access.h serves, so the debugger needs
// no "set architecture". Its MIPS support also insists on a floating point
// unit, which is described though the console has none.
const std::string& TargetXml();

// The reply to "qXfer:features:read:ANNEX:OFFSET,LENGTH" once split: "m"
// and a part with more to come, "l" and the last part; null for an annex
// other than "target.xml".
std::optional<std::string> FeaturesReply(std::string_view annex, std::uint32_t offset,
                                         std::uint32_t length);

}  // namespace tavik::gdbserve
