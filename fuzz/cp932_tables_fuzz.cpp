// CP932 texts and the label and comment tables that keep them. The input is
// a list of records (what to do, an address, a text), as the Label Editor and
// a project file put them in; afterwards every slot must hold a text that
// fits its field and shows as its own conversion. The conversions themselves
// must give well-formed UTF-8 and settle after one round trip.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "address_texts.h"
#include "fuzz_support.h"
#include "labels/comment_table.h"
#include "labels/label_table.h"
#include "platform/cp932.h"

namespace {

using namespace tavik;

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (length == 0 || c > 0xF4 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

void CheckConversions(std::string_view text) {
    for (const std::size_t field : {std::size_t{15}, std::size_t{31}, std::size_t{63}}) {
        const std::size_t fit = Cp932FitLength(text, field);
        TAVIK_FUZZ_CHECK(fit <= field && fit <= text.size());
        std::size_t at = 0;  // the cut falls between two characters
        while (at < fit) {
            TAVIK_FUZZ_CHECK(text[at] != '\0');
            at += IsCp932LeadByte(static_cast<std::uint8_t>(text[at])) ? 2 : 1;
        }
        TAVIK_FUZZ_CHECK(at == fit);
        TAVIK_FUZZ_CHECK(Cp932FitLength(text.substr(0, fit), field) == fit);
    }
    const std::string utf8 = Cp932ToUtf8(text);
    TAVIK_FUZZ_CHECK(IsUtf8(utf8));
    const std::string back = Utf8ToCp932(utf8);
    TAVIK_FUZZ_CHECK(Cp932ToUtf8(back) == utf8);

    // The same bytes taken as typed UTF-8, the way an input field hands them over.
    const std::string typed = Utf8ToCp932(text);
    if (const auto exact = Utf8ToCp932Exact(text)) TAVIK_FUZZ_CHECK(*exact == typed);
    TAVIK_FUZZ_CHECK(IsUtf8(Cp932ToUtf8(typed)));
}

// A table with `free` slots left, made once: filling one slot by slot on
// every run would be most of the fuzzer's time.
const AddressTextTable& NearlyFull(std::size_t free, bool comments) {
    static const auto tables = [] {
        std::array<std::array<AddressTextTable, 4>, 2> made{{
            {LabelTable(), LabelTable(), LabelTable(), LabelTable()},
            {CommentTable(), CommentTable(), CommentTable(), CommentTable()},
        }};
        for (auto& kind : made)
            for (std::size_t left = 0; left < kind.size(); ++left)
                for (std::uint32_t k = 0; k + left < kAddressTextCapacity; ++k)
                    kind[left].Set(0x80100000 + k * 4, "x");
        return made;
    }();
    return tables[comments ? 1 : 0][free];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckConversions(fuzz::Text(data, size));

    LabelTable labels;
    CommentTable comments;
    std::size_t at = 0;
    while (size - at >= 6) {
        const std::uint8_t what = data[at];
        // Few distinct addresses, so records meet ones already stored.
        const PsxAddress address = 0x80010000 + (data[at + 1] & 0x3F) * 4 +
                                   (std::uint32_t{data[at + 2]} << 24) * (what >> 7);
        const std::uint8_t lengthByte = data[at + 3];
        const std::size_t length = std::min<std::size_t>(lengthByte, size - at - 4);
        const std::string_view text = fuzz::Text(data + at + 4, length);
        at += 4 + length;
        AddressTextTable& table = (what & 1) != 0 ? static_cast<AddressTextTable&>(comments)
                                                  : static_cast<AddressTextTable&>(labels);
        const std::size_t usedBefore = table.UsedCount();
        const auto textBefore = table.Text(address);
        switch ((what >> 1) & 3) {
            case 0: {  // typed in the Label Editor
                const bool stored = table.Set(address, text);
                const std::size_t fit = Cp932FitLength(text, table.maxTextBytes());
                if (stored && fit != 0)
                    TAVIK_FUZZ_CHECK(table.Text(address) == text.substr(0, fit));
                if (fit == 0) TAVIK_FUZZ_CHECK(!table.Text(address).has_value());
                if (!stored) TAVIK_FUZZ_CHECK(table.UsedCount() == kAddressTextCapacity);
                break;
            }
            case 1: {  // a record of a project file
                const bool added = table.AddLoaded(address, text);
                if (textBefore) TAVIK_FUZZ_CHECK(!added && table.Text(address) == textBefore);
                TAVIK_FUZZ_CHECK(table.UsedCount() == usedBefore + (added ? 1 : 0));
                break;
            }
            case 2:  // a table filled up to a few free slots (or none)
                table = NearlyFull(lengthByte % 4, (what & 1) != 0);
                break;
            default:
                table.Clear();
                TAVIK_FUZZ_CHECK(table.UsedCount() == 0 && !table.AnyUsed());
                break;
        }
        if (const auto found = table.Find(address)) {
            const auto& slot = table.slotList()[*found];
            TAVIK_FUZZ_CHECK(slot.used && slot.address == address && !slot.text.empty());
        }
    }
    // Every slot once at the end: each check converts its text again.
    fuzz::CheckTable(labels);
    fuzz::CheckTable(comments);
    return 0;
}
