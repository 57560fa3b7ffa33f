#pragma once

namespace tavik {

// The memory editor's view modes as the numbers the window and the home
// position keep (the editor's own view type converts to and from them).
struct ViewModeCode {
    static constexpr int Byte = 0;
    static constexpr int HalfWord = 1;
    static constexpr int Word = 2;
    static constexpr int Disassembly = 3;
};

}  // namespace tavik
