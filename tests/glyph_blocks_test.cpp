// Glyphs that arrive while a program runs: the block files' reading, which
// takes exactly one well-formed block and nothing else, the files the build
// writes against the built-in tables, and the screen drawn anew when glyphs
// arrive.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <rgui/display/font.hpp>
#include <rgui/display/internal/glyph_blocks.hpp>
#include <rgui/display/internal/unifont_data.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace gb = glyph_blocks;

// A block file of `block` with the given kinds at the given low bytes (no
// glyph elsewhere); each glyph's bytes count up from its low byte, so that
// one glyph's bytes tell it apart from another's.
Bytes blockFile(unsigned block, const std::vector<std::pair<int, std::uint8_t>>& glyphs) {
    Bytes file(gb::Magic.begin(), gb::Magic.end());
    file.push_back(static_cast<std::uint8_t>(block));
    file.resize(gb::HeaderSize, gb::NoGlyph);
    for (const auto& [low, kind] : glyphs) file[gb::Magic.size() + 1 + static_cast<std::size_t>(low)] = kind;
    for (std::size_t low = 0; low < gb::CodePointsPerBlock; ++low) {
        const std::uint8_t kind = file[gb::Magic.size() + 1 + low];
        const std::size_t bytes = kind == gb::WideGlyph ? gb::WideGlyphBytes : kind == gb::NarrowGlyph ? gb::NarrowGlyphBytes : 0;
        for (std::size_t i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>(low + i));
    }
    return file;
}

// Block 0x4E: CJK ideographs, two cells each. Block 0x03: Greek, one cell.
const Bytes CjkFile = blockFile(0x4E, {{0x00, gb::WideGlyph}, {0x2D, gb::NarrowGlyph}, {0xFF, gb::WideGlyph}});
const Bytes GreekFile = blockFile(0x03, {{0xBB, gb::NarrowGlyph}});

Bytes edited(Bytes file, std::size_t at, std::uint8_t value) {
    file.at(at) = value;
    return file;
}
Bytes resized(Bytes file, std::size_t size) {
    file.resize(size, 0);
    return file;
}

TEST(GlyphBlockFile, ReadsEveryGlyphOfAWellFormedBlock) {
    const auto cjk = gb::parseBlock(CjkFile, 0x4E);
    ASSERT_TRUE(cjk);
    EXPECT_EQ(cjk->kinds[0x00], gb::WideGlyph);
    EXPECT_EQ(cjk->kinds[0x01], gb::NoGlyph);
    EXPECT_EQ(cjk->kinds[0x2D], gb::NarrowGlyph);
    EXPECT_TRUE(cjk->twoCells[0x2D]);
    // Each glyph's bytes where its offset says.
    for (const int low : {0x00, 0x2D, 0xFF}) {
        const std::uint8_t* glyph = cjk->bitmaps.data() + cjk->offsets[static_cast<std::size_t>(low)];
        EXPECT_EQ(glyph[0], low) << low;
        EXPECT_EQ(glyph[15], static_cast<std::uint8_t>(low + 15)) << low;
    }
    // A block without a single glyph is a block too.
    EXPECT_TRUE(gb::parseBlock(blockFile(0x4F, {}), 0x4F));
}

TEST(GlyphBlockFile, RefusesEveryOtherFile) {
    const std::size_t kindOf0 = gb::Magic.size() + 1;
    const struct {
        const char* name;
        Bytes file;
        unsigned block;
    } cases[] = {
        {"empty", {}, 0x4E},
        {"the magic alone", Bytes(gb::Magic.begin(), gb::Magic.end()), 0x4E},
        {"the header cut by a byte", resized(CjkFile, gb::HeaderSize - 1), 0x4E},
        {"the glyphs cut by a byte", resized(CjkFile, CjkFile.size() - 1), 0x4E},
        {"the header and no glyphs", resized(CjkFile, gb::HeaderSize), 0x4E},
        {"a byte more", resized(CjkFile, CjkFile.size() + 1), 0x4E},
        {"a glyph more", resized(CjkFile, CjkFile.size() + gb::NarrowGlyphBytes), 0x4E},
        {"another magic", edited(CjkFile, 0, 'g'), 0x4E},
        {"another block's file", CjkFile, 0x4F},
        {"a block's number beyond the plane", CjkFile, 0x14E},
        {"a kind that does not exist", edited(CjkFile, kindOf0 + 1, 3), 0x4E},
        {"a kind of all bits", edited(CjkFile, kindOf0 + 1, 0xFF), 0x4E},
        // A narrow glyph in its place takes as many bytes: only the width is wrong.
        {"a wide glyph for a character of one cell", blockFile(0x03, {{0xBB, gb::WideGlyph}}), 0x03},
        {"beyond the largest block",
         resized(blockFile(0x4E, [] {
                     std::vector<std::pair<int, std::uint8_t>> all;
                     for (int low = 0; low < 256; ++low) all.emplace_back(low, gb::WideGlyph);
                     return all;
                 }()),
                 gb::LargestFile + 1),
         0x4E},
    };
    for (const auto& c : cases) EXPECT_FALSE(gb::parseBlock(c.file, c.block)) << c.name;
}

// The files the build wrote hold every glyph of the built-in tables (the
// desktop builds in the whole plane), the same bits and widths, and no other.
TEST(GlyphBlockFile, TheBuildsFilesHoldTheBuiltInGlyphs) {
    const std::filesystem::path folder = RGUI_GLYPH_FOLDER;
    int files = 0;
    for (unsigned block = 0; block < gb::BlockCount; ++block) {
        const std::uint16_t page = unifont_data::kPageOf[block];
        char name[16];
        std::snprintf(name, sizeof name, "%02X.glyphs", block);
        std::ifstream in(folder / name, std::ios::binary);
        ASSERT_EQ(in.is_open(), page != unifont_data::NoPage) << name;
        if (!in) continue;
        ++files;
        const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto parsed = gb::parseBlock(file, block);
        ASSERT_TRUE(parsed) << name;
        for (std::size_t low = 0; low < gb::CodePointsPerBlock; ++low) {
            const char32_t character = static_cast<char32_t>(block * 256 + low);
            const auto point = static_cast<unsigned>(character);
            const std::uint32_t entry = unifont_data::kPages[page][low];
            ASSERT_EQ(parsed->kinds[low] != gb::NoGlyph, entry != 0) << std::hex << point;
            EXPECT_EQ(gb::takesTwoCells(character), (entry & unifont_data::EntryTwoCells) != 0) << std::hex << point;
            if (entry == 0) continue;
            const bool wide = (entry & unifont_data::EntryWideBitmap) != 0;
            ASSERT_EQ(parsed->kinds[low] == gb::WideGlyph, wide) << std::hex << point;
            const auto* builtIn =
                reinterpret_cast<const std::uint8_t*>(unifont_data::kBitmaps) + (entry & unifont_data::EntryOffsetMask);
            const std::uint8_t* loaded = parsed->bitmaps.data() + parsed->offsets[low];
            EXPECT_TRUE(std::equal(loaded, loaded + (wide ? gb::WideGlyphBytes : gb::NarrowGlyphBytes), builtIn))
                << std::hex << point;
        }
    }
    EXPECT_GT(files, 200);
}

// The font asks for a block once, whatever comes of it; a damaged file or a
// second copy installs nothing, a good one counts as an arrival.
TEST(GlyphBlockFile, EachBlockIsAskedForOnceAndInstalledOnce) {
    while (gb::takeWantedBlock()) {
    }
    EXPECT_FALSE(gb::loadedGlyph(U'\u03BB'));
    EXPECT_FALSE(gb::loadedGlyph(U'\u03BC'));
    EXPECT_FALSE(gb::loadedGlyph(U'\U0001F600'));  // beyond the plane: no block
    EXPECT_EQ(gb::takeWantedBlock(), 0x03u);
    EXPECT_EQ(gb::takeWantedBlock(), std::nullopt);

    const unsigned before = fontGlyphArrivals();
    EXPECT_FALSE(gb::install(resized(GreekFile, GreekFile.size() - 1), 0x03));
    EXPECT_FALSE(gb::loadedGlyph(U'\u03BB'));
    EXPECT_EQ(fontGlyphArrivals(), before);
    EXPECT_TRUE(gb::install(GreekFile, 0x03));
    EXPECT_EQ(fontGlyphArrivals(), before + 1);
    EXPECT_FALSE(gb::install(GreekFile, 0x03));
    EXPECT_EQ(fontGlyphArrivals(), before + 1);

    const auto lambda = gb::loadedGlyph(U'\u03BB');
    ASSERT_TRUE(lambda);
    EXPECT_FALSE(lambda->wideBitmap);
    EXPECT_EQ(lambda->bitmap[0], 0xBB);
    EXPECT_FALSE(gb::loadedGlyph(U'\u03BC'));  // the block has no glyph for it
    EXPECT_EQ(gb::takeWantedBlock(), std::nullopt);
}

class GlyphsArrive : public testing::HeadlessTest {};

// Glyphs that arrive draw every root anew in its next update, as a change
// of scheme does, also in a program that never applied a scheme.
TEST_F(GlyphsArrive, EveryRootIsDrawnAnew) {
    OwnedRoot first(guiCreateRoot()), second(guiCreateRoot());
    widgetShow(*labelCreate(*first, 10, 10, "Erste"));
    widgetShow(*labelCreate(*second, 10, 40, "Zweite"));
    guiUpdate(*first, 0, 0);
    guiUpdate(*second, 0, 0);
    const Image drawn = screenImage();
    // Scribbled over, as boxes would have been; an update alone leaves it.
    fillBox(0, 0, 200, 60, 0xFF808080);
    guiUpdate(*first, 0, 0);
    EXPECT_FALSE(screenImage() == drawn);

    ASSERT_TRUE(gb::install(CjkFile, 0x4E));
    guiUpdate(*first, 0, 0);
    guiUpdate(*second, 0, 0);
    // Each label puts back the screen it was shown on and draws its text.
    for (const int y : {10, 40})
        for (int x = 10; x < 50; ++x)
            for (int row = 0; row < 16; ++row)
                EXPECT_EQ(readPixel(x, y + row), drawn.pixel(x, y + row)) << x << ", " << y + row;
}

}  // namespace
}  // namespace rgui
