/*
 * Shared helpers for the disassembler tests: option bits for case tables, a way to apply them, a
 * register block filled by register name, and a fixed label table. Opts builds the bits and
 * ApplyOptions turns them into option and comment settings on a CDisassembler. SetBlockRegister
 * places values in the cartridge's register-block order, which LoadRegisters then reads.
 * FakeLabels answers label lookups from a map given at construction.
 */
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "disasm/disassembler.h"
#include "protocol/register_order.h"

// Helpers shared by the disassembler suites.
namespace tavik::test {

// All-ones value that the tests expect where a line has no target or return address.
inline constexpr std::uint32_t kNone = 0xFFFFFFFF;
// The bit just above options 0-5; when set, it turns the comment off.
inline constexpr unsigned kCommentOff = 1u << 6;

// Bits of the given options (0-5) for a case table.
constexpr unsigned Opts(std::initializer_list<int> options) {
    // For example, Opts({1, 5}) = 0x02 | 0x20 = 0x22.
    unsigned bits = 0;
    for (const int option : options) bits |= 1u << option;
    return bits;
}
constexpr unsigned Opts(int option) {
    return 1u << option;
}

inline void ApplyOptions(CDisassembler& disassembler, unsigned bits) {
    // Every option is set, so a bit left out turns its option off instead of keeping an earlier
    // setting.
    for (int option = 0; option < kDisasmOptionCount; ++option)
        disassembler.SetOption(static_cast<DisasmOption>(option), (bits >> option) & 1);
    disassembler.SetComment((bits & kCommentOff) == 0);
}

// Puts a value where the cartridge's register block keeps the named register.
inline void SetBlockRegister(std::array<std::uint32_t, 32>& block, std::string_view name,
                             std::uint32_t value) {
    // Finds the slot by name in kBlockRegisterNames; an unknown name leaves the block as it was.
    for (std::size_t i = 0; i < block.size(); ++i)
        if (kBlockRegisterNames[i] == name) block[i] = value;
}

class FakeLabels : public LabelLookup {
  public:
    FakeLabels(std::initializer_list<std::pair<const std::uint32_t, std::string>> labels)
        : labels_(labels) {}
    // The returned view points into the map's string, so it lasts only as long as this object.
    std::optional<std::string_view> FindLabelText(std::uint32_t address) const override {
        const auto it = labels_.find(address);
        if (it == labels_.end()) return std::nullopt;
        return it->second;
    }

  private:
    std::map<std::uint32_t, std::string> labels_;
};

}  // namespace tavik::test
