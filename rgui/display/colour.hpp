#pragma once

#include <cstdint>

namespace rgui {

// 0xAARRGGBB. The alpha byte is stored but takes no part in drawing.
using Colour = std::uint32_t;

// Pixels of this colour are "not there" in images and masks.
inline constexpr Colour TransparentColour = 0xFFFF00FFu;

}  // namespace rgui
