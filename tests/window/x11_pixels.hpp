// What the window test helpers share: reading a number from the command line
// and turning an X pixel value into 8-bit colour channels.
#pragma once

#include <cstdlib>

namespace window_test {

inline bool parse(const char* text, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 0);
    return end != text && *end == '\0';
}

// One channel of a pixel value, scaled to 0-255 whatever the visual's depth.
inline unsigned channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0)
        ++shift;
    const unsigned long maximum = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255UL / maximum);
}

}  // namespace window_test
