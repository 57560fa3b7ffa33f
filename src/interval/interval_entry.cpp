/*
 * Builds and checks the bounds of the Save Interval dialog: the interval it opens with, the hex
 * text of its fields, and the check on OK. That check parses both texts and then runs the range
 * checks, handing back the first refusal it meets.
 */
#include "interval/interval_entry.h"

#include "link/link.h"
#include "numbers/hex_address.h"
#include "numbers/hex_digits.h"

namespace tavik {

IntervalBounds DefaultInterval(PsxAddress base, std::uint32_t viewStart,
                               std::uint32_t visibleBytes) {
    const PsxAddress start = base | viewStart;
    // With nothing visible the end is start + 16, so start 80010000 gives end 80010010. Otherwise
    // it is the last visible byte, so 256 visible bytes give 800100FF.
    return {start, visibleBytes == 0 ? start + 16 : start + visibleBytes - 1};
}

std::string IntervalFieldText(PsxAddress address) {
    return Hex8Digits(address);
}

const char* CheckIntervalBounds(PsxAddress start, PsxAddress end) {
    // Runs before the region test, so a reversed pair always gets the range message.
    if (end < start) return kIntervalRangeError;
    if (!CLink::IsReadableRange(start, end)) return kIntervalOutsideRegion;
    return nullptr;
}

IntervalEntry ReadIntervalTexts(const std::string& startText, const std::string& endText) {
    const ParsedAddress start = ParseHexAddress(startText);
    if (start.status == ParseStatus::Invalid) return {false, {}, kIntervalInputError};
    const ParsedAddress end = ParseHexAddress(endText);
    if (end.status == ParseStatus::Invalid) return {false, {}, kIntervalInputError};
    // The range checks run only once both values have parsed, and their message is handed back as
    // it is.
    if (const char* refusal = CheckIntervalBounds(start.value, end.value))
        return {false, {}, refusal};
    return {true, {start.value, end.value}, nullptr};
}

}  // namespace tavik
