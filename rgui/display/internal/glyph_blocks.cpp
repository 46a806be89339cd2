/*
 * Keeps the glyph blocks that arrive at run time and the queue of those still to fetch.
 * loadedGlyph() queues the block of a glyph it lacks, takeWantedBlock() hands the queue out, and
 * install() checks a file with parseBlock() and puts it in place, where the next lookup finds it.
 * All of them share one state without a lock, so calls must not overlap.
 */
#include <rgui/display/internal/glyph_blocks.hpp>

#include <algorithm>
#include <memory>
#include <utility>

#include <rgui/display/font.hpp>
#include <rgui/display/internal/unifont_data.hpp>

namespace rgui::glyph_blocks {

namespace {

struct Loaded {
    // A block asked for is never asked for again, whether its file arrives,
    // fails to or is damaged: a page without its glyph files draws boxes
    // and asks nothing more. So at most every block is wanted once.
    std::array<bool, BlockCount> asked{};
    // A queue that never wraps: wantedCount is where the next note goes, wantedTaken the next one
    // to hand out.
    std::array<std::uint8_t, BlockCount> wanted{};
    std::size_t wantedCount = 0;
    std::size_t wantedTaken = 0;
    std::array<std::unique_ptr<Block>, BlockCount> blocks;
    unsigned arrivals = 0;
};

Loaded& loaded() {
    static Loaded instance;
    return instance;
}

// The next unsigned LEB128 number of the runs' table (unifont_data.hpp).
char32_t nextNumber(std::size_t& at) {
    // Seven bits a byte, lowest first, up to a byte with its top bit clear: 0x80 0x22 gives 0x22
    // << 7 = 0x1100. It stops after five bytes or at the table's end.
    char32_t number = 0;
    for (int shift = 0; at < unifont_data::kTwoCellRunsSize && shift < 32; shift += 7) {
        const std::uint8_t byte = unifont_data::kTwoCellRuns[at++];
        number |= static_cast<char32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    return number;
}

}  // namespace

bool takesTwoCells(char32_t character) {
    if (character > 0xFFFF) return false;
    char32_t first = 0;
    for (std::size_t at = 0; at < unifont_data::kTwoCellRunsSize;) {
        // Runs are stored as the gap since the previous run, then the length less one: 100, 4, 10,
        // 0 means 100 to 104 and 115 alone. They ascend, so a character before `first` is in none.
        first += nextNumber(at);
        if (character < first) return false;
        const char32_t last = first + nextNumber(at);
        if (character <= last) return true;
        first = last + 1;
    }
    return false;
}

std::unique_ptr<Block> parseBlock(std::span<const std::uint8_t> file, unsigned block) {
    if (block >= BlockCount || file.size() < HeaderSize || file.size() > LargestFile) return nullptr;
    if (!std::equal(Magic.begin(), Magic.end(), file.begin()) || file[Magic.size()] != block) return nullptr;
    auto parsed = std::make_unique<Block>();
    std::size_t bitmapBytes = 0;
    for (std::size_t low = 0; low < CodePointsPerBlock; ++low) {
        const std::uint8_t kind = file[Magic.size() + 1 + low];
        const bool twoCells = takesTwoCells(static_cast<char32_t>(block * CodePointsPerBlock + low));
        if (kind > WideGlyph) return nullptr;
        // A glyph wider than the cells the text was laid out in would
        // spill into the next character's.
        if (kind == WideGlyph && !twoCells) return nullptr;
        parsed->kinds[low] = static_cast<GlyphKind>(kind);
        parsed->twoCells[low] = twoCells;
        // The file stores no offsets; they follow from the kinds. Narrow, wide, narrow start at 0,
        // 16 and 48.
        parsed->offsets[low] = static_cast<std::uint16_t>(bitmapBytes);
        bitmapBytes += kind == WideGlyph ? WideGlyphBytes : kind == NarrowGlyph ? NarrowGlyphBytes : 0;
    }
    // Cannot wrap, as the size was checked against HeaderSize above.
    if (file.size() - HeaderSize != bitmapBytes) return nullptr;
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(HeaderSize), file.end(), parsed->bitmaps.begin());
    return parsed;
}

std::optional<unsigned> takeWantedBlock() {
    Loaded& state = loaded();
    if (state.wantedTaken == state.wantedCount) return std::nullopt;
    return state.wanted[state.wantedTaken++];
}

bool install(std::span<const std::uint8_t> file, unsigned block) {
    // A block in place is never replaced, so the bitmap pointers loadedGlyph() has handed out stay
    // valid.
    if (block >= BlockCount || loaded().blocks[block]) return false;
    std::unique_ptr<Block> parsed = parseBlock(file, block);
    if (!parsed) return false;
    loaded().asked[block] = true;
    loaded().blocks[block] = std::move(parsed);
    ++loaded().arrivals;
    return true;
}

std::optional<LoadedGlyph> loadedGlyph(char32_t character) {
    if (character > 0xFFFF) return std::nullopt;
    Loaded& state = loaded();
    const unsigned block = static_cast<unsigned>(character / CodePointsPerBlock);
    const std::size_t low = character % CodePointsPerBlock;
    if (const Block* found = state.blocks[block].get()) {
        if (found->kinds[low] == NoGlyph) return std::nullopt;
        return LoadedGlyph{found->bitmaps.data() + found->offsets[low], found->kinds[low] == WideGlyph,
                           found->twoCells[low]};
    }
    if (!state.asked[block]) {
        state.asked[block] = true;
        state.wanted[state.wantedCount++] = static_cast<std::uint8_t>(block);
    }
    return std::nullopt;
}

}  // namespace rgui::glyph_blocks

namespace rgui {

unsigned fontGlyphArrivals() { return glyph_blocks::loaded().arrivals; }

}  // namespace rgui
