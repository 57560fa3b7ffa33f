/*
 * Maps an absolute address to the region a jump switches to and the offset inside it.
 */
#include "memview/editor_regions.h"

namespace tavik {

RegionTarget ChooseRegion(PsxAddress a) {
    const PsxAddress top = a & 0xFFC00000u;
    if (a > 0x803FFFFFu) {
        if (top == 0xA0000000u) return {RegionId::K1, a};
        // Example: 0xBFC01234 gives BIOS offset 0x1234.
        if (top == 0xBFC00000u) return {RegionId::Bios, a & 0x7FFFu};
        return {RegionId::K0, a};
    }
    if (a >= 0x80000000u) return {RegionId::K0, a};
    // Ku keeps the whole address as its offset.
    if (a < 0x00400000u) return {RegionId::Ku, a};
    if (top == 0x1F000000u) return {RegionId::Extended, a & 0x7FFFFu};
    if (top == 0x1F800000u) return {RegionId::ScratchPad, a & 0x3FFu};
    return {RegionId::K0, a};
}

}  // namespace tavik
