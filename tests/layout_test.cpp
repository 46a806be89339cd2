/*
 * Checks the arithmetic of Grid, which turns a row, column and span into a pixel rectangle, and of
 * centredIn, which sets a given height in the middle of a rectangle. The first test compares a
 * table of cells with results worked out by hand for fixed and shared columns, margins and
 * leftover pixels. The next two feed Grid extreme and negative numbers and expect clamped results.
 * The tests need no fixture and share no state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include <rgui/gui/layout.hpp>

namespace rgui {
namespace {

TEST(Grid, HandsOutCellsInRowsAndColumns) {
    // A 480-pixel form with a fixed first column and two shared ones.
    const Grid form{.x = 16, .y = 40, .width = 480, .columns = {100, 0, 0}, .rowHeight = 24};
    const Grid margins{.x = 0, .y = 0, .width = 100, .columns = {0, 0, 0}, .rowHeight = 10, .columnSpacing = 5,
                       .rowSpacing = 2, .margin = 4};
    // Only the column spacing is 0 here; the row spacing keeps its default of 8, so row 3 starts
    // at 10 + 3 * (20 + 8) = 94.
    const Grid fixedOnly{.x = 10, .y = 10, .width = 0, .columns = {30, 50}, .rowHeight = 20, .columnSpacing = 0};
    // The fixed column alone is wider than the form: 20 - 8 - 40 is negative, so the shared column
    // gets width 0 but still starts after the spacing, at 40 + 8 = 48.
    const Grid tooNarrow{.width = 20, .columns = {40, 0}};
    const Grid noColumns{.x = 5, .width = 50, .columns = {}};
    const struct {
        const char* what;
        // A reference, so the grids above must outlive the table.
        const Grid& grid;
        int row, column, span;
        PixelRect cell;
    } cases[] = {
        {"fixed column", form, 0, 0, 1, {16, 40, 100, 24}},
        // (480 - 2 * 8 - 100) / 2 = 182 for each shared column.
        {"first shared column", form, 0, 1, 1, {124, 40, 182, 24}},
        {"last shared column ends at the right edge", form, 0, 2, 1, {314, 40, 182, 24}},
        {"second row", form, 1, 0, 1, {16, 72, 100, 24}},
        {"span over the spacing", form, 2, 1, 2, {124, 104, 372, 24}},
        {"span cut at the last column", form, 0, 2, 5, {314, 40, 182, 24}},
        {"column past the last is the last", form, 0, 7, 1, {314, 40, 182, 24}},
        {"negative column is the first", form, 0, -3, 1, {16, 40, 100, 24}},
        {"zero span is one column", form, 0, 1, 0, {124, 40, 182, 24}},
        // (100 - 8 - 10) = 82: 27, 27 and the last 28 pixels.
        {"margins and odd pixels", margins, 0, 0, 1, {4, 4, 27, 10}},
        {"odd pixels go to the last", margins, 1, 2, 1, {68, 16, 28, 10}},
        {"fixed widths only", fixedOnly, 3, 1, 1, {40, 94, 50, 20}},
        {"no room left for shared columns", tooNarrow, 0, 1, 1, {48, 0, 0, 24}},
        {"no columns listed is one shared column", noColumns, 0, 0, 1, {5, 0, 50, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.grid.cell(c.row, c.column, c.span), c.cell);
    }
    EXPECT_EQ(form.columnX(2), 314);
    EXPECT_EQ(form.columnWidth(1), 182);
    EXPECT_EQ(form.rowY(3), 136);
    // Spacing counts between rows and the margin counts twice: 3 * 24 + 2 * 8 = 88, then 2 * 10 +
    // 2 + 2 * 4 = 30. Without rows the two margins remain, 8.
    EXPECT_EQ(form.height(3), 88);
    EXPECT_EQ(margins.height(2), 30);
    EXPECT_EQ(margins.height(0), 8);
}

TEST(Grid, AbsurdNumbersSaturateInsteadOfOverflowing) {
    const Grid huge{.x = INT_MAX, .y = INT_MAX, .width = INT_MAX, .columns = {INT_MAX, 0, INT_MAX}, .rowHeight = INT_MAX,
                    .columnSpacing = INT_MAX, .rowSpacing = INT_MAX, .margin = INT_MAX};
    // The true sums lie far beyond INT_MAX. Signed overflow is undefined in C++, so the results
    // must stop at the limit instead of wrapping.
    const PixelRect cell = huge.cell(INT_MAX, 2, 1);
    EXPECT_EQ(cell.x, INT_MAX);
    EXPECT_EQ(cell.y, INT_MAX);
    EXPECT_EQ(huge.height(INT_MAX), INT_MAX);
    const Grid negative{.x = INT_MIN, .y = INT_MIN, .width = INT_MIN, .columns = {0, 0}, .rowHeight = -5,
                        .margin = INT_MIN};
    const PixelRect low = negative.cell(INT_MIN, 1);
    EXPECT_EQ(low.y, INT_MIN);
    EXPECT_EQ(low.height, 0);
    const Grid lowest{.x = INT_MIN, .y = INT_MIN, .width = INT_MIN, .columns = {INT_MIN, 0}, .rowHeight = INT_MIN,
                      .columnSpacing = INT_MIN, .rowSpacing = INT_MIN, .margin = INT_MIN};
    EXPECT_EQ(lowest.rowY(INT_MIN), INT_MIN);
    EXPECT_EQ(lowest.height(INT_MAX), 0);
    EXPECT_EQ(lowest.cell(INT_MAX, 0, 2), (PixelRect{INT_MIN, INT_MIN, 0, 0}));
}

TEST(Grid, NegativeSizesCountAsNone) {
    // Negative spacing would pull the columns over each other and give a
    // span a negative width; a negative height or margin the same for rows.
    const Grid careless{.x = 10, .y = 20, .width = 100, .columns = {30, 30, 0}, .rowHeight = -4,
                        .columnSpacing = -20, .rowSpacing = -50, .margin = -5};
    // With spacing and margin taken as 0, the shared column gets 100 - 30 - 30 = 40 and the
    // columns start at 10, 40 and 70. Rows of height 0 stay at y = 20.
    EXPECT_EQ(careless.cell(0, 0, 3), (PixelRect{10, 20, 100, 0}));
    EXPECT_EQ(careless.cell(2, 1), (PixelRect{40, 20, 30, 0}));
    EXPECT_EQ(careless.cell(1, 2), (PixelRect{70, 20, 40, 0}));
    EXPECT_EQ(careless.height(3), 0);
    EXPECT_EQ(centredIn(PixelRect{0, 0, 8, 10}, -6), (PixelRect{0, 5, 8, 0}));
}

TEST(Grid, CentredInACell) {
    EXPECT_EQ(centredIn(PixelRect{10, 20, 100, 24}, 16), (PixelRect{10, 24, 100, 16}));
    // The odd pixel goes below: (23 - 16) / 2 = 3. In the next case the height exceeds the cell,
    // and (10 - 16) / 2 = -3 lets it stick out equally at top and bottom.
    EXPECT_EQ(centredIn(PixelRect{10, 20, 100, 23}, 16), (PixelRect{10, 23, 100, 16}));
    EXPECT_EQ(centredIn(PixelRect{0, 0, 8, 10}, 16), (PixelRect{0, -3, 8, 16}));
}

}  // namespace
}  // namespace rgui
