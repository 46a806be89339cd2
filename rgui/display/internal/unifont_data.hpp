#pragma once

// The wide font's tables, generated at build time by tools/make_unifont.py
// from GNU Unifont's unifont.hex. Only font.cpp reads them; everyone else goes
// through rgui/display/font.hpp. Not installed, and hidden from the shared
// library's interface.
//
// A character's entry is kPages[kPageOf[point >> 8]][point & 0xFF]: 0 when
// the font has no glyph for it, else the glyph's byte offset in kBitmaps
// (EntryOffsetMask), whether the character takes two cells (EntryTwoCells)
// and whether its bitmap is 16 pixels wide (EntryWideBitmap: 16 rows of two
// bytes, left byte first) or 8 (16 rows of one byte).
//
// kTwoCellRuns lists, in order and apart, the runs [first, last] of code
// points that take two cells, for the whole plane, also where the glyphs
// themselves are left out (the page loads those while it runs): for each
// run, first minus the code point after the run before (0 for the first
// run), then last minus first, each an unsigned LEB128 number (7 bits a
// byte, low bits first, the high bit set where another byte follows).

#include <cstddef>
#include <cstdint>

namespace rgui::unifont_data {

inline constexpr std::uint16_t NoPage = 0xFFFF;
inline constexpr std::uint32_t EntryTwoCells = 0x80000000u;
inline constexpr std::uint32_t EntryWideBitmap = 0x40000000u;
inline constexpr std::uint32_t EntryOffsetMask = 0x3FFFFFFFu;

[[gnu::visibility("hidden")]] extern const std::uint16_t kPageOf[256];
[[gnu::visibility("hidden")]] extern const std::uint32_t kPages[][256];
[[gnu::visibility("hidden")]] extern const std::size_t kTwoCellRunsSize;
[[gnu::visibility("hidden")]] extern const std::uint8_t kTwoCellRuns[];
[[gnu::visibility("hidden")]] extern const std::size_t kBitmapsSize;
[[gnu::visibility("hidden")]] extern const char kBitmaps[];

}  // namespace rgui::unifont_data
