#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "disasm/disassembler.h"
#include "protocol/memory_regions.h"

namespace tavik {

// The game's code area the analysis reports scan: 80010000 up to the end of
// main RAM, read in one piece.
inline constexpr PsxAddress kReportStart = 0x80010000;
inline constexpr std::uint32_t kReportBytes = 0x1F0000;

enum class ReportKind { Absolute, Jal, Slti };

// The report texts, each line ending "\r\n" as the file holds it. `code` holds
// the bytes from kReportStart on (a shorter piece scans what it holds; a last
// partial word is ignored).
//
// Every address of 80000000-801FFFFF the code reaches through a lui pair, a
// gp-relative access or a li value, with how it is used and how often. The
// user's disassembler lends its gp-relative option; the pairing options are
// switched on for the scan only, and the user's own object is left untouched.
std::string AbsoluteReport(std::span<const std::uint8_t> code, const CDisassembler& settings,
                           const std::array<std::uint32_t, 32>& registers);
// Every jal target in main RAM and its number of calls.
std::string JalReport(std::span<const std::uint8_t> code);
// Every slti/sltiu immediate and how often it occurs.
std::string SltiReport(std::span<const std::uint8_t> code);

std::string BuildReport(ReportKind kind, std::span<const std::uint8_t> code,
                        const CDisassembler& settings,
                        const std::array<std::uint32_t, 32>& registers);

}  // namespace tavik
