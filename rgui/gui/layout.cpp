/*
 * Works out the pixel rectangles of a form's rows and columns from a Grid's plain settings. The
 * queries that need columns first compute the widths of all of them with widths(), then add widths
 * and spacing from the left edge to find a position. Nothing is cached, so a changed Grid field
 * shows in the next call. Sums run in 64 bits and are narrowed to int at the end by saturate().
 */
#include <rgui/gui/layout.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rgui {
namespace {

int saturate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// A negative size (a height, a spacing, a margin) counts as none, so rows
// and columns never overlap and no cell has a negative side.
std::int64_t asSize(int value) { return std::max(value, 0); }

// An empty column list counts as one column, which widths() then treats as a shared one, so the
// clamps below have a valid range.
int columnCount(const Grid& grid) { return std::max<int>(static_cast<int>(grid.columns.size()), 1); }

int clampColumn(const Grid& grid, int column) { return std::clamp(column, 0, columnCount(grid) - 1); }

// The widths of all columns, the shared ones worked out.
std::vector<std::int64_t> widths(const Grid& grid) {
    const int count = columnCount(grid);
    std::vector<std::int64_t> result(count, 0);
    std::int64_t fixed = 0;
    int shared = 0;
    for (int i = 0; i < count; ++i) {
        const int wanted = i < static_cast<int>(grid.columns.size()) ? grid.columns[i] : 0;
        if (wanted > 0) {
            result[i] = wanted;
            fixed += wanted;
        } else {
            ++shared;
        }
    }
    if (shared == 0) return result;
    const std::int64_t left = std::max<std::int64_t>(
        asSize(grid.width) - 2 * asSize(grid.margin) - std::int64_t{count - 1} * asSize(grid.columnSpacing) - fixed, 0);
    const std::int64_t share = left / shared;
    int sharesGiven = 0;
    for (int i = 0; i < count; ++i) {
        const int wanted = i < static_cast<int>(grid.columns.size()) ? grid.columns[i] : 0;
        if (wanted > 0) continue;
        ++sharesGiven;
        // The last shared column takes the remainder of the division. Width 481, spacing 8, no
        // margin and columns {96, 0, 0} leave 481 - 16 - 96 = 369, so the shares are 184 and 185.
        result[i] = sharesGiven == shared ? left - share * (shared - 1) : share;
    }
    return result;
}

std::int64_t left(const Grid& grid, const std::vector<std::int64_t>& all, int column) {
    std::int64_t position = std::int64_t{grid.x} + asSize(grid.margin);
    for (int i = 0; i < column; ++i) position += all[i] + asSize(grid.columnSpacing);
    return position;
}

}  // namespace

PixelRect Grid::cell(int row, int column, int span) const {
    const std::vector<std::int64_t> all = widths(*this);
    column = clampColumn(*this, column);
    // The column must be clamped first: that keeps the upper bound here at 1 or more, as
    // std::clamp needs.
    span = std::clamp(span, 1, columnCount(*this) - column);
    const std::int64_t start = left(*this, all, column);
    const std::int64_t end = left(*this, all, column + span - 1) + all[column + span - 1];
    return PixelRect{saturate(start), rowY(row), saturate(end - start), static_cast<int>(asSize(rowHeight))};
}

int Grid::columnX(int column) const { return saturate(left(*this, widths(*this), clampColumn(*this, column))); }

int Grid::columnWidth(int column) const { return saturate(widths(*this)[clampColumn(*this, column)]); }

int Grid::rowY(int row) const {
    return saturate(std::int64_t{y} + asSize(margin) + std::int64_t{row} * (asSize(rowHeight) + asSize(rowSpacing)));
}

int Grid::height(int rows) const {
    // Without this case, rows - 1 would be negative and take spacing away from the margins.
    if (rows <= 0) return saturate(2 * asSize(margin));
    return saturate(2 * asSize(margin) + std::int64_t{rows} * asSize(rowHeight) +
                    std::int64_t{rows - 1} * asSize(rowSpacing));
}

PixelRect centredIn(const PixelRect& cell, int height) {
    height = std::max(height, 0);
    // A height of 16 in a cell of 24 starts 4 pixels down; one taller than the cell starts above
    // it.
    const std::int64_t top = std::int64_t{cell.y} + (std::int64_t{cell.height} - height) / 2;
    return PixelRect{cell.x, saturate(top), cell.width, height};
}

}  // namespace rgui
