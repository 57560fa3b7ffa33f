/*
 * Builds the Jump To Address dialog's caption, list lines and reading of OK's text for each mode,
 * from the tables in JumpSources. The list and the resolver use the same text form per mode, so a
 * line picked from JumpListItems is found again by ResolveJumpText. RecordJump then keeps Absolute
 * jumps in the history.
 */
#include "navigation/jump_dialog_model.h"

#include <algorithm>
#include <cctype>

#include "numbers/hex_address.h"
#include "numbers/hex_digits.h"

namespace tavik {

namespace {

// An edited word reads as its address and its value before the edit, each as eight upper-case
// digits: address 80010000 with 12 before gives "80010000 : 00000012".
std::string EditedText(const EditedEntry& entry) {
    return Hex8Digits(entry.address) + " : " + Hex8Digits(entry.before);
}

// Bytes compare unsigned, so UTF-8 texts sort after ASCII ones.
unsigned char AsciiLower(char c) {
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

// A sorted list box orders without regard to case; equal texts apart from
// case fall back to byte order so the list is the same on every run.
bool ListOrder(const std::string& a, const std::string& b) {
    const auto lessFolded = [](char x, char y) { return AsciiLower(x) < AsciiLower(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lessFolded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lessFolded))
        return false;
    // Folded-equal texts such as "ABC" and "abc" come out in byte order, "ABC" first, as 'A' is
    // below 'a'.
    return a < b;
}

// Two slots with one text would show as two identical lines that both jump to
// the first; one line says the same.
std::vector<std::string> SortedUnique(std::vector<std::string> items) {
    std::sort(items.begin(), items.end(), ListOrder);
    // std::unique drops only exact duplicates, which the order above always puts side by side;
    // "ABC" and "abc" both stay.
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

std::vector<std::string> SlotTexts(const AddressTextSource* source) {
    std::vector<std::string> texts;
    if (source == nullptr) return texts;
    for (const AddressText& slot : source->UsedSlots()) texts.push_back(slot.text);
    return texts;
}

std::optional<PsxAddress> FirstSlotWithText(const AddressTextSource* source,
                                            const std::string& text) {
    if (source == nullptr) return std::nullopt;
    // The first used slot in the table's order wins, the one the single line kept by SortedUnique
    // jumps to.
    for (const AddressText& slot : source->UsedSlots())
        if (slot.text == text) return slot.address;
    return std::nullopt;
}

std::optional<PsxAddress> MarkWithText(const MarkList* marks, std::string text) {
    if (marks == nullptr) return std::nullopt;
    // Upper-casing lets a typed "8001000a" match the mark shown as "8001000A"; fewer than eight
    // digits never match, as marks are compared as padded text.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const PsxAddress mark : marks->Addresses())
        if (Hex8Digits(mark) == text) return mark;
    return std::nullopt;
}

std::optional<PsxAddress> EditedWithText(const EditedList* edited, const std::string& text) {
    if (edited == nullptr) return std::nullopt;
    // Only the exact list form matches, spacing and the before value included.
    for (const EditedEntry& entry : edited->Entries())
        if (EditedText(entry) == text) return entry.address;
    return std::nullopt;
}

}  // namespace

const char* JumpCaption(JumpListMode mode) {
    switch (mode) {
        case JumpListMode::Label:
            return "ﾗﾍﾞﾙを選んでｼﾞｬﾝﾌﾟ";
        case JumpListMode::Comment:
            return "ｺﾒﾝﾄを選んでｼﾞｬﾝﾌﾟ";
        case JumpListMode::Marked:
            return "Jump To Selection";
        case JumpListMode::Edited:
            return "値を編集したｱﾄﾞﾚｽへｼﾞｬﾝﾌﾟ";
        case JumpListMode::Absolute:
            return "Jump Absolute Window ";
    }
    return "";
}

std::vector<std::string> JumpListItems(JumpListMode mode, const JumpSources& sources) {
    std::vector<std::string> items;
    switch (mode) {
        case JumpListMode::Label:
            return SortedUnique(SlotTexts(sources.labels));
        case JumpListMode::Comment:
            return SortedUnique(SlotTexts(sources.comments));
        case JumpListMode::Marked:
            if (sources.marks != nullptr)
                for (const PsxAddress mark : sources.marks->Addresses())
                    items.push_back(Hex8Digits(mark));
            return SortedUnique(std::move(items));
        case JumpListMode::Edited:
            if (sources.edited != nullptr)
                for (const EditedEntry& entry : sources.edited->Entries())
                    items.push_back(EditedText(entry));
            return SortedUnique(std::move(items));
        case JumpListMode::Absolute:
            if (sources.history != nullptr)
                for (const PsxAddress address : sources.history->NewestFirst())
                    items.push_back(Hex8Digits(address));
            // The history keeps its own newest-first order, unsorted; JumpHistory::Add already
            // refuses duplicates.
            return items;
    }
    return items;
}

JumpTextResult ResolveJumpText(JumpListMode mode, const std::string& text,
                               const JumpSources& sources) {
    switch (mode) {
        case JumpListMode::Label:
            // In the list modes OK is always accepted; text that matches no entry closes the
            // dialog with no address.
            return {true, FirstSlotWithText(sources.labels, text)};
        case JumpListMode::Comment:
            return {true, FirstSlotWithText(sources.comments, text)};
        case JumpListMode::Marked:
            return {true, MarkWithText(sources.marks, text)};
        case JumpListMode::Edited:
            return {true, EditedWithText(sources.edited, text)};
        case JumpListMode::Absolute: {
            const ParsedAddress parsed = ParseHexAddress(text);
            // Only Absolute can refuse: text ParseHexAddress finds invalid keeps the dialog open,
            // while empty text closes it with no jump.
            if (parsed.status == ParseStatus::Invalid) return {false, std::nullopt};
            if (parsed.status == ParseStatus::Empty) return {true, std::nullopt};
            return {true, parsed.value};
        }
    }
    return {true, std::nullopt};
}

void RecordJump(JumpListMode mode, PsxAddress address, JumpHistory& history) {
    // An address already in the history is not added again, so it keeps its old place instead of
    // becoming the newest.
    if (mode == JumpListMode::Absolute) history.Add(address);
}

}  // namespace tavik
