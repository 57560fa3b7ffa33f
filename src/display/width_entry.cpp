/*
 * Turns a typed window width into a status and value, and a refused entry into the message shown
 * to the user. ReadWidthEntry trims spaces and tabs and one leading plus, then reads a decimal int
 * and checks it against the range. WidthEntryMessage looks only at the status, naming the same
 * range's bounds.
 */
#include "display/width_entry.h"

#include <charconv>

namespace tavik {

WidthEntry ReadWidthEntry(std::string_view text, IntRange range) {
    const auto first = text.find_first_not_of(" \t");
    // Text that is empty or only blanks is NotANumber, the default entry.
    if (first == std::string_view::npos) return {};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // std::from_chars accepts a minus sign but not a plus, so a plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too big for int is OutOfRange with value 0. A number that fits but lies outside the
    // range keeps its value.
    if (ec == std::errc::result_out_of_range) return {WidthEntry::Status::OutOfRange, 0};
    if (ec != std::errc() || end != text.data() + text.size()) return {};
    if (!range.Contains(value)) return {WidthEntry::Status::OutOfRange, value};
    return {WidthEntry::Status::Ok, value};
}

std::string WidthEntryMessage(const WidthEntry& entry, IntRange range) {
    switch (entry.status) {
        case WidthEntry::Status::Ok:
            return {};
        case WidthEntry::Status::NotANumber:
            return "Please enter an integer.";
        case WidthEntry::Status::OutOfRange:
            return "Please enter an integer between " + std::to_string(range.min) + " and " +
                   std::to_string(range.max) + ".";
    }
    return {};
}

}  // namespace tavik
