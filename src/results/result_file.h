#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_list.h"

namespace tavik {

// The result file ".rst": width code, row count, values per row, then per row
// its offset and values; every field a 32-bit little-endian integer.
inline constexpr const char* kDefaultResultFile = "Tavik.rst";
inline constexpr std::size_t kResultHeaderSize = 12;
inline constexpr const char* kResultWriteError = "書き込みエラー";

enum class ResultFileError {
    None,
    CannotOpen,
    BadHeader,     // width, row count or values per row out of range, or under 12 bytes
    SizeMismatch,  // shorter or longer than the header says
    BadValue,      // a value wider than the list's width (1-byte values over FF, ...)
    CannotWrite,
};

std::vector<std::uint8_t> EncodeResultFile(const ResultList& list);
// Replaces `list` only when the bytes are a whole, valid result file.
ResultFileError DecodeResultFile(std::span<const std::uint8_t> bytes, ResultList& list);

ResultFileError LoadResultFile(const std::string& path, ResultList& list);
// Writes nothing for an empty list (returns None). On CannotWrite `reason`,
// when given, gets the system's reason ("No space left on device").
ResultFileError SaveResultFile(const std::string& path, const ResultList& list,
                               std::string* reason = nullptr);
// The chosen rows as text export lines, CR LF after each. Nothing for an empty list.
ResultFileError SaveResultText(const std::string& path, const ResultList& list,
                               ResultList::TextRows which, std::int32_t visibleRows,
                               std::string* reason = nullptr);

// A message for the user ("Tavik" box) about a failed load or save; the
// reason of a failed save follows the window's text on its line.
std::string ResultFileMessage(ResultFileError error, const std::string& path,
                              std::string_view reason = {});

}  // namespace tavik
