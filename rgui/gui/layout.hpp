#pragma once

// Rows and columns: a grid that hands out the rectangles of a form, so that
// no widget position has to be worked out by hand.
//
//     rgui::Grid form{.x = 16, .y = 40, .width = 480, .columns = {96, 0, 0}};
//     rgui::labelCreate(root, form.cell(0, 0), u8"Artikel");
//     rgui::PixelRect field = form.cell(0, 1, 2);  // columns 1 and 2
//     rgui::PixelRect ok = form.cell(1, 2);
//     rgui::buttonCreate(root, ok.x, ok.y, ok.width, ok.height, u8"Hinzufügen");
//
// Columns are listed by width: a positive width is fixed pixels, 0 takes an
// equal share of what the fixed columns, the margins and the spacing leave
// of the grid's width (the last shared column takes the odd pixels, so the
// right edge is exact). Every row is rowHeight high.
//
// A negative height, spacing, margin or width counts as 0 (a negative column
// width, like 0, takes a share), so cells never overlap and never have a
// negative side; positions and sizes beyond the range of int stop at its ends.

#include <vector>

#include <rgui/display/display.hpp>

namespace rgui {

struct Grid {
    int x = 0;  // the top-left corner of the grid's area, margins included
    int y = 0;
    int width = 0;  // the area's width, shared by the columns of width 0
    std::vector<int> columns{0};
    int rowHeight = 24;
    int columnSpacing = 8;  // between neighbouring columns
    int rowSpacing = 8;     // between neighbouring rows
    int margin = 0;         // inside the area's edges, on every side

    // The rectangle of row `row`, column `column` (both from 0), reaching over
    // `span` columns with the spacing between them. A column past the last
    // is the last; a span is cut at the last column and is at least 1.
    PixelRect cell(int row, int column, int span = 1) const;
    // The left edge and width of a column, the top of a row.
    int columnX(int column) const;
    int columnWidth(int column) const;
    int rowY(int row) const;
    // The height of `rows` rows with the spacing between them, margins
    // included: where the next thing below the grid can start, from y.
    int height(int rows) const;
};

// A rectangle of `height` pixels (a negative height counts as 0) centred
// vertically in `cell`, as wide as the cell: a text line (FontHeight high)
// or a widget of fixed height placed in a row.
PixelRect centredIn(const PixelRect& cell, int height);

}  // namespace rgui
