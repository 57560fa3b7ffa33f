/*
 * Formats one history record as a line of the history list. Record 0 is always the first dump,
 * whatever its mode. Other records choose a layout by mode, and an unknown mode falls back to the
 * number and result count. Output goes through a 256-byte buffer, so snprintf truncates anything
 * longer.
 */
#include "search/history_text.h"

#include <cstdio>

namespace tavik {

std::string HistoryLine(int index, const HistoryRecord& r) {
    char line[256];
    // lo and hi are also printed through %X as unsigned, so a negative value appears as its 32-bit
    // two's complement: lo = -1 shows as "-1" and "FFFFFFFFH".
    const auto lo = static_cast<unsigned>(r.lo);
    const auto hi = static_cast<unsigned>(r.hi);
    // Index 0 ignores the record's mode and prints 0 as its number.
    if (index == 0) {
        std::snprintf(line, sizeof line, "No%02d  First mem dump  Rslt = %7d", 0, r.results);
        return line;
    }
    // %02d is a minimum width: index 5 gives "No05", index 123 gives "No123"; %7d right-aligns
    // results, so 42 becomes "     42".
    switch (static_cast<SearchMode>(r.mode)) {
        case SearchMode::Restrict:
            std::snprintf(line, sizeof line,
                          "No%02d  Restrict Search Rslt = %7d : Lo=%d ｻ Hi=%d (%XH <> %XH)", index,
                          r.results, r.lo, r.hi, lo, hi);
            break;
        case SearchMode::LessThan:
            std::snprintf(line, sizeof line, "No%02d  Less Than Srch  Rslt = %7d", index,
                          r.results);
            break;
        case SearchMode::GreaterThan:
            std::snprintf(line, sizeof line, "No%02d  Great Than Srch Rslt = %7d", index,
                          r.results);
            break;
        case SearchMode::DifferentThan:
            std::snprintf(line, sizeof line, "No%02d  Diff.Than Srch  Rslt = %7d", index,
                          r.results);
            break;
        case SearchMode::EqualsTo:
            std::snprintf(line, sizeof line, "No%02d  Equals To Srch  Rslt = %7d", index,
                          r.results);
            break;
        case SearchMode::ChangeAmount:
            std::snprintf(line, sizeof line,
                          "No%02d　変化量指定　　　結果 = %7d : 値 = %d → %d (%XH → %XH)", index,
                          r.results, r.lo, r.hi, lo, hi);
            break;
        case SearchMode::BitsOff:
            std::snprintf(line, sizeof line, "No%02d　ビット・オフ　　結果 = %7d : ビット = %u",
                          index, r.results, r.bitCount);
            break;
        case SearchMode::BitsOn:
            std::snprintf(line, sizeof line, "No%02d　ビット・オン　　結果 = %7d : ビット = %u",
                          index, r.results, r.bitCount);
            break;
        case SearchMode::SameAsSnapshot:
            std::snprintf(line, sizeof line, "No%02d　No%02dと等しい値　結果 = %7d", index,
                          r.snapshotIndex, r.results);
            break;
        // Reached for mode values outside the listed cases, such as a corrupt record.
        default:
            std::snprintf(line, sizeof line, "No%02d  Rslt = %7d", index, r.results);
            break;
    }
    return line;
}

}  // namespace tavik
