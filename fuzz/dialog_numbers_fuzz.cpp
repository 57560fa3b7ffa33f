// The number fields of the dialogs, each given the same typed text (and, for
// the two-field ones, the text split at its first line break): registers,
// Break Point Editor, Asm Display Options width, Set Value (memory editor and
// Result/Code editor), Code Search bounds, the memory editor's byte, string
// and fuzzy searches, the Label Editor's value and op-code, and the Create
// Observe Window fields. A value a field accepts shows as text that reads
// back to the same value; what it refuses leaves its value alone.
#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "debug/break_editor_values.h"
#include "debug/registers_parse.h"
#include "display/width_entry.h"
#include "entry/set_value_fields.h"
#include "fuzz_support.h"
#include "labels/label_editor_fields.h"
#include "link/link.h"
#include "memsearch/memory_search.h"
#include "search/number_parsing.h"
#include "watch/create_watch_form.h"

namespace {

using namespace tavik;

// Any register text that parses must read back to the same value when shown as eight upper-case
// hex digits, e.g. 0x1F80 shown as "00001F80".
void RegisterField(const std::string& text) {
    const auto value = ParseRegisterText(text);
    if (!value) return;
    char shown[9];
    std::snprintf(shown, sizeof shown, "%08X", *value);
    TAVIK_FUZZ_CHECK(ParseRegisterText(shown) == value);
}

// The mask text must survive a "%X" round trip. Then the editor applies its fields to a link, and
// the outcome is checked either way: on success the settings it shows next time reproduce the same
// mask and bounds, and on refusal the link's mask is untouched.
void BreakEditor(const std::string& first, const std::string& second, std::uint8_t flags) {
    if (const auto mask = ParseBreakHex(first)) {
        char shown[9];
        std::snprintf(shown, sizeof shown, "%X", *mask);
        TAVIK_FUZZ_CHECK(ParseBreakHex(shown) == mask);
    }
    ManualClock clock;
    // With no replies, every port read answers 0xFF.
    fuzz::ReplyPort port({});
    CLink link(port, clock);
    BreakEditorValues values = BreakEditorValues::From(link);
    values.dataMask = first;
    values.low = second;
    values.conditional = (flags & 1) != 0;
    // Kept so a refused ApplyTo can be shown to have left the mask alone.
    const std::uint32_t before = link.dataMask;
    if (values.ApplyTo(link)) {
        TAVIK_FUZZ_CHECK(link.dataMask == *ParseBreakHex(first));
        // What the editor shows next time reads back to the same settings.
        const BreakEditorValues shown = BreakEditorValues::From(link);
        // A fresh link on the same port, so the match shows the shown values alone carry the
        // settings.
        CLink again(port, clock);
        TAVIK_FUZZ_CHECK(shown.ApplyTo(again));
        TAVIK_FUZZ_CHECK(again.dataMask == link.dataMask && again.condLow == link.condLow &&
                         again.condHigh == link.condHigh);
    } else {
        TAVIK_FUZZ_CHECK(link.dataMask == before);
    }
}

// A width is Ok exactly when it has no message, and an Ok width lies in 200..2000 and its decimal
// text reads back Ok with the same value.
void WidthField(const std::string& text) {
    const IntRange range{200, 2000};
    const WidthEntry entry = ReadWidthEntry(text, range);
    TAVIK_FUZZ_CHECK((entry.status == WidthEntry::Status::Ok) ==
                     WidthEntryMessage(entry, range).empty());
    if (entry.status == WidthEntry::Status::Ok) {
        TAVIK_FUZZ_CHECK(range.Contains(entry.value));
        const WidthEntry again = ReadWidthEntry(std::to_string(entry.value), range);
        TAVIK_FUZZ_CHECK(again.status == WidthEntry::Status::Ok && again.value == entry.value);
    }
}

// The same text is typed once into the hex field and once into the decimal field, each starting
// from `start`. Afterwards both texts are empty with value 0, or both show the value.
void SetValue(const std::string& text, std::int32_t start) {
    SetValueFields hex(start);
    hex.HexEdited(text);
    SetValueFields decimal(start);
    decimal.DecimalEdited(text);
    const bool loneSign = text == "+" || text == "-";
    for (const SetValueFields* fields : {&hex, &decimal}) {
        // Both fields empty (value 0), or both showing the value; only a lone
        // sign typed into the decimal field stays as it is.
        if (fields->HexText().empty()) {
            TAVIK_FUZZ_CHECK(fields->DecimalText().empty() && fields->Value() == 0);
            continue;
        }
        char hexShown[16];
        char decimalShown[16];
        // The hex text is the value taken as unsigned, so -1 shows as "FFFFFFFF" beside "-1".
        std::snprintf(hexShown, sizeof hexShown, "%X", static_cast<std::uint32_t>(fields->Value()));
        std::snprintf(decimalShown, sizeof decimalShown, "%d", fields->Value());
        TAVIK_FUZZ_CHECK(fields->HexText() == hexShown);
        TAVIK_FUZZ_CHECK(fields->DecimalText() == decimalShown ||
                         (fields == &decimal && loneSign && fields->DecimalText() == text));
        TAVIK_FUZZ_CHECK(ParseValueHex(hexShown).value ==
                         static_cast<std::uint32_t>(fields->Value()));
        TAVIK_FUZZ_CHECK(ParseValueDecimal(decimalShown).value ==
                         static_cast<std::uint32_t>(fields->Value()));
    }
    // A decimal text that parses as Valid sets the value, and an Invalid one keeps `start`. Other
    // statuses have no check here.
    const ParsedValueText parsed = ParseValueDecimal(text);
    if (parsed.status == ValueTextStatus::Valid)
        TAVIK_FUZZ_CHECK(decimal.Value() == static_cast<std::int32_t>(parsed.value));
    else if (parsed.status == ValueTextStatus::Invalid)
        TAVIK_FUZZ_CHECK(decimal.Value() == start);
}

// Bounds begin at {7, 9} so a success must visibly write them. With `upper` off, the max text is
// checked to equal the min text afterwards.
void SearchBounds(const std::string& first, const std::string& second, bool upper) {
    const ParsedNumber number = ParseSignedNumber(first);
    if (number.status == ParseStatus::Ok)
        TAVIK_FUZZ_CHECK(ParseSignedNumber(std::to_string(number.value)).value == number.value);
    std::string maxText = second;
    Bounds bounds{7, 9};
    if (ReadBounds(first, maxText, upper, bounds) == BoundsError::None) {
        TAVIK_FUZZ_CHECK(bounds.lo <= bounds.hi);
        if (!upper) TAVIK_FUZZ_CHECK(maxText == first);
    }
}

// Preparing text must be idempotent. Parsed bytes, written back space-separated in the same base,
// must parse to the same bytes. Fuzzy numbers must number at most kMaxFuzzyNumbers and come in
// non-increasing order.
void MemorySearch(const std::string& text, std::uint8_t flags) {
    const std::string prepared = PrepareNumberText(text);
    TAVIK_FUZZ_CHECK(PrepareNumberText(prepared) == prepared);
    // Flag bit 1 chooses hexadecimal, bit 2 is the entry's third field.
    const NumberBase base = (flags & 2) != 0 ? NumberBase::Hexadecimal : NumberBase::Decimal;
    if (const auto bytes = ParseByteText(prepared, base)) {
        std::string shown;
        for (const std::uint8_t byte : *bytes) {
            char piece[8];
            std::snprintf(piece, sizeof piece, base == NumberBase::Hexadecimal ? "%x " : "%u ",
                          byte);
            shown += piece;
        }
        TAVIK_FUZZ_CHECK(ParseByteText(PrepareNumberText(shown), base) == bytes);
    }
    if (const auto numbers = ParseFuzzyText(prepared, base)) {
        TAVIK_FUZZ_CHECK(numbers->size() <= kMaxFuzzyNumbers);
        for (std::size_t i = 1; i < numbers->size(); ++i)
            TAVIK_FUZZ_CHECK((*numbers)[i - 1] >= (*numbers)[i]);
    }
    for (const SearchKind kind : {SearchKind::Bytes, SearchKind::String, SearchKind::Fuzzy}) {
        MemorySearchState state;
        // The pattern starts as {1, 2, 3} so a refused entry can be seen to leave it unchanged.
        state.pattern = {1, 2, 3};
        const SearchInput input = AcceptSearchEntry(state, kind, {text, base, (flags & 4) != 0});
        if (input != SearchInput::Ok) {
            TAVIK_FUZZ_CHECK(state.pattern == (std::vector<std::uint8_t>{1, 2, 3}));
            continue;
        }
        TAVIK_FUZZ_CHECK(state.kind == kind && state.PatternLength() > 0);
    }
}

// The fields start at 0x80010000 with the word 0x24020001 as both value and op-code. After any
// value text the word must still be valid and the op-code text must match it. After op-code text,
// the value shows the word as eight hex digits, or is empty when the word is invalid.
void LabelEditor(const std::string& text) {
    CAssembler assembler;
    LabelEditorFields fields(assembler, 0x80010000, 0x24020001, 0x24020001);
    fields.ValueEdited(text);
    TAVIK_FUZZ_CHECK(fields.WordValid());
    TAVIK_FUZZ_CHECK(fields.OpCodeText() == fields.OpCodeOf(fields.Word()));
    fields.OpCodeEdited(text);
    if (fields.WordValid()) {
        char shown[9];
        std::snprintf(shown, sizeof shown, "%08X", fields.Word());
        TAVIK_FUZZ_CHECK(fields.ValueText() == shown);
    } else {
        TAVIK_FUZZ_CHECK(fields.ValueText().empty());
    }
}

// The window's fields are filled, then window 1's with the texts swapped. Every accepted slot must
// already be unchanged by SanitizeWatchSlot, and any parsed interval fits in 32 bits.
void ObserveWindow(const std::string& first, const std::string& second) {
    CreateWatchForm form(WatchSlotTable{}, 0x80010000, {}, true);
    form.TypeLocation(first);
    form.TypeEndingOffset(second);
    form.TypeInterval(second);
    form.TypeTitle(first);
    form.SelectWindow(1);
    form.TypeLocation(second);
    form.TypeInterval(first);
    for (const WatchSlot& slot : form.Accept()) TAVIK_FUZZ_CHECK(SanitizeWatchSlot(slot) == slot);
    if (const auto interval = ParseWatchInterval(first)) TAVIK_FUZZ_CHECK(*interval <= 0xFFFFFFFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Each helper takes the bits it needs, e.g. bit 0 is the Break Point Editor's conditional box
    // and, for the search bounds, whether an upper bound is given.
    const std::uint8_t flags = data[0];  // check boxes and radio buttons
    const std::string text(fuzz::Text(data + 1, size - 1));
    // Without a line break, substr(0, npos) keeps the whole text as `first` and `second` is empty.
    const std::size_t cut = text.find('\n');
    const std::string first = text.substr(0, cut);
    const std::string second = cut == std::string::npos ? std::string() : text.substr(cut + 1);

    RegisterField(text);
    BreakEditor(first, second, flags);
    WidthField(text);
    // Repeating the byte in all four lanes gives start values across the range, e.g. 0x80 gives
    // 0x80808080, a negative int32.
    SetValue(text, static_cast<std::int32_t>(flags * 0x01010101u));  // some start values
    SearchBounds(first, second, (flags & 1) != 0);
    MemorySearch(text, flags);
    LabelEditor(text);
    ObserveWindow(first, second);
    return 0;
}
