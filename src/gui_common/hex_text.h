#pragma once

#include <cstdint>

#include <QString>

#include "numbers/hex_digits.h"

namespace tavik::gui {

// An address or word as the fields show it: eight upper-case hex digits.
inline QString Hex8Text(std::uint32_t value) {
    return QString::fromStdString(Hex8Digits(value));
}

}  // namespace tavik::gui
