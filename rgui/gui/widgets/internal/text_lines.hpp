#pragma once

// How a multi-line text stands in rows of fixed-width cells: where each row
// starts once the text is wrapped to a width, which row and cell a place in
// the text falls on, and the place under a cell. Pure functions over a UTF-8
// text (well formed, as the editing model keeps it), used by the text area;
// not installed.
//
// A paragraph ends at a line feed, which belongs to the row it ends. Within
// a paragraph a row takes as many words as fit; the spaces after a word stay
// on its row even beyond the edge (they hang there, unseen), so the next row
// starts with the next word. A word longer than a row is broken at the edge.
// A wide character takes two cells and is never split: where only one cell
// is left it starts the next row. An empty text, an empty paragraph and the
// place behind a final line feed each have a row of their own.
//
// Places count characters from 0 (place p is before character p); each row
// start carries its byte offset too, so a row is drawn and walked without
// counting from the start of the text.

#include <cstddef>
#include <string_view>
#include <vector>

namespace rgui::text_lines {

struct Place {
    std::size_t position = 0;  // in characters
    std::size_t byte = 0;      // in the UTF-8 text
    bool operator==(const Place&) const = default;
};

// The first place of every row, in order; the first is always {0, 0}.
using RowStarts = std::vector<Place>;

// The rows of the whole text wrapped to `width` cells (below 1 counts as 1).
[[gnu::visibility("hidden")]] RowStarts wrap(std::string_view text, int width);

// After an edit that replaced `removedCharacters` characters
// (`removedBytes` bytes) at place `at` by `inserted` (`text` is the text
// after it), brings the rows of the text before it up to date: only the
// paragraphs the edit touched are wrapped again, the rows behind them move
// by the change in length. The same rows as wrap() gives.
struct Edit {
    std::size_t at = 0;  // in characters
    std::size_t removedCharacters = 0;
    std::size_t removedBytes = 0;
    std::size_t insertedCharacters = 0;
    std::size_t insertedBytes = 0;
};
[[gnu::visibility("hidden")]] void rewrap(RowStarts& rows, std::string_view text, int width, const Edit& edit);

// The row a place (0 ... the text's length) stands on: a place where a
// wrapped row ends is shown at the start of the next.
[[gnu::visibility("hidden")]] std::size_t rowOf(const RowStarts& rows, std::size_t position);

// The first place of a row, and its last: before its line feed, before the
// last character of a wrapped row (which is the hanging space, or the
// character at the edge of a broken word), or the end of the text.
[[gnu::visibility("hidden")]] Place rowStart(const RowStarts& rows, std::size_t row);
[[gnu::visibility("hidden")]] Place rowEnd(const RowStarts& rows, std::string_view text, std::size_t row);

// The cell (from 0) a place stands at in its row: the cells of the
// characters before it on the row.
[[gnu::visibility("hidden")]] long long cellOf(const RowStarts& rows, std::string_view text, std::size_t position);

// The place in a row at the cell boundary `cell` (0 is the row's left
// edge): the one whose left edge is `cell`, or the last one before it,
// never past the row's end. A cell inside a wide character gives the place
// before it.
[[gnu::visibility("hidden")]] std::size_t placeAt(const RowStarts& rows, std::string_view text, std::size_t row,
                                                  long long cell);

}  // namespace rgui::text_lines
