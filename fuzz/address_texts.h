#pragma once

// The used slots of a label or comment table in slot order, and the checks
// every stored text must pass, for the fuzz programs that fill the tables.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "labels/label_comment_slots.h"
#include "platform/cp932.h"

namespace tavik::fuzz {

using AddressTexts = std::vector<std::pair<PsxAddress, std::string>>;

inline AddressTexts UsedTexts(const AddressTextTable& table) {
    AddressTexts used;
    for (const auto& slot : table.slotList())
        if (slot.used) used.emplace_back(slot.address, slot.text);
    return used;
}

// A stored text fits its field with the zero, has no zero inside, ends on a
// whole character and shows as its own conversion; no address is in two
// slots; the count of used slots is right.
inline void CheckTable(const AddressTextTable& table) {
    std::size_t used = 0;
    std::set<PsxAddress> addresses;
    for (const auto& slot : table.slotList()) {
        if (!slot.used) continue;
        ++used;
        TAVIK_FUZZ_CHECK(addresses.insert(slot.address).second);
        TAVIK_FUZZ_CHECK(!slot.text.empty());
        TAVIK_FUZZ_CHECK(slot.text.size() <= table.maxTextBytes());
        TAVIK_FUZZ_CHECK(Cp932FitLength(slot.text, table.maxTextBytes()) == slot.text.size());
        // ASCII is the same in both (and needs no converter: a fuller table stays quick).
        const bool ascii = std::all_of(slot.text.begin(), slot.text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        TAVIK_FUZZ_CHECK(slot.utf8 == (ascii ? slot.text : Cp932ToUtf8(slot.text)));
    }
    TAVIK_FUZZ_CHECK(used == table.UsedCount());
}

}  // namespace tavik::fuzz
