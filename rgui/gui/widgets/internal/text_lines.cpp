#include <rgui/gui/widgets/internal/text_lines.hpp>

#include <algorithm>

#include <rgui/display/font.hpp>
#include <rgui/display/internal/utf8.hpp>

namespace rgui::text_lines {
namespace {

// Walks a UTF-8 text a character at a time, counting places.
struct Walker {
    std::string_view text;
    Place place;
    bool atEnd(std::size_t endByte) const { return place.byte >= endByte; }
    char32_t peek() const {
        std::size_t at = place.byte;
        return utf8::next(text, at);
    }
    char32_t step() {
        ++place.position;
        return utf8::next(text, place.byte);
    }
};

// Appends the rows of the paragraph from `from` to the byte `endByte` (its
// line feed, or the end of the text), the first starting at `from`, and
// returns the place at `endByte`.
Place wrapParagraph(std::string_view text, Place from, std::size_t endByte, long long width, RowStarts& rows) {
    rows.push_back(from);
    Walker walker{text, from};
    std::size_t rowBegin = from.position;
    long long used = 0;  // cells taken on the row, hanging spaces included
    auto newRow = [&](Place at) {
        rows.push_back(at);
        rowBegin = at.position;
        used = 0;
    };
    while (!walker.atEnd(endByte)) {
        if (walker.peek() == U' ') {
            walker.step();
            ++used;
            continue;
        }
        const Place wordStart = walker.place;
        Walker word = walker;
        long long wordCells = 0;
        while (!word.atEnd(endByte) && word.peek() != U' ') wordCells += characterCells(word.step());
        if (used + wordCells > width && wordStart.position > rowBegin) newRow(wordStart);
        if (used + wordCells <= width) {
            used += wordCells;
            walker = word;
            continue;
        }
        // Longer than a row: broken where the next character would cross the edge.
        while (walker.place.byte < word.place.byte) {
            const int cells = characterCells(walker.peek());
            if (used + cells > width && walker.place.position > rowBegin) newRow(walker.place);
            used += cells;
            walker.step();
        }
    }
    return walker.place;
}

// Appends the rows of the paragraphs from the one starting at `from` to the
// one that ends at the byte `lastByte` (a line feed, or the end of the text).
void wrapParagraphs(std::string_view text, Place from, std::size_t lastByte, long long width, RowStarts& rows) {
    for (Place start = from;;) {
        std::size_t endByte = text.find('\n', start.byte);
        if (endByte == std::string_view::npos) endByte = text.size();
        const Place end = wrapParagraph(text, start, endByte, width, rows);
        if (endByte >= lastByte) break;
        start = {end.position + 1, end.byte + 1};
    }
}

}  // namespace

RowStarts wrap(std::string_view text, int width) {
    RowStarts rows;
    wrapParagraphs(text, {}, text.size(), std::max(width, 1), rows);
    return rows;
}

void rewrap(RowStarts& rows, std::string_view text, int width, const Edit& edit) {
    if (rows.empty()) {
        rows = wrap(text, width);
        return;
    }
    // The rows before the edit stand as they were: the paragraph it began in
    // starts at the last of them that follows a line feed (or the first).
    std::size_t first = rowOf(rows, edit.at);
    while (first > 0 && (rows[first].byte > text.size() || text[rows[first].byte - 1] != '\n')) --first;
    const Place start = rows[first];
    // The paragraph it ended in ends at the first line feed behind what it
    // inserted, which stood `removed - inserted` further on before.
    Walker walker{text, rows[rowOf(rows, edit.at)]};
    while (walker.place.position < edit.at && !walker.atEnd(text.size())) walker.step();
    std::size_t endByte = text.find('\n', std::min(walker.place.byte + edit.insertedBytes, text.size()));
    if (endByte == std::string_view::npos) endByte = text.size();
    const std::size_t endByteBefore = endByte - edit.insertedBytes + edit.removedBytes;

    RowStarts touched;
    wrapParagraphs(text, start, endByte, std::max(width, 1), touched);
    const auto from = rows.begin() + static_cast<std::ptrdiff_t>(first);
    const auto behind =
        std::upper_bound(from, rows.end(), endByteBefore, [](std::size_t byte, const Place& row) { return byte < row.byte; });
    const auto firstBehind = rows.erase(from, behind) - rows.begin();
    for (auto row = rows.begin() + firstBehind; row != rows.end(); ++row) {
        row->position = row->position - edit.removedCharacters + edit.insertedCharacters;
        row->byte = row->byte - edit.removedBytes + edit.insertedBytes;
    }
    rows.insert(rows.begin() + firstBehind, touched.begin(), touched.end());
}

std::size_t rowOf(const RowStarts& rows, std::size_t position) {
    const auto after = std::upper_bound(rows.begin(), rows.end(), position,
                                        [](std::size_t wanted, const Place& row) { return wanted < row.position; });
    return after == rows.begin() ? 0 : static_cast<std::size_t>(after - rows.begin()) - 1;
}

Place rowStart(const RowStarts& rows, std::size_t row) {
    if (rows.empty()) return {};
    return rows[std::min(row, rows.size() - 1)];
}

Place rowEnd(const RowStarts& rows, std::string_view text, std::size_t row) {
    if (row + 1 >= rows.size()) {
        // The last row: walk to the end of the text.
        Walker walker{text, rowStart(rows, row)};
        while (!walker.atEnd(text.size())) walker.step();
        return walker.place;
    }
    // One character back from the next row's start.
    Place next = rows[row + 1];
    std::size_t byte = next.byte;
    do --byte;
    while (byte > 0 && (static_cast<unsigned char>(text[byte]) & 0xC0) == 0x80);
    return {next.position - 1, byte};
}

long long cellOf(const RowStarts& rows, std::string_view text, std::size_t position) {
    Walker walker{text, rowStart(rows, rowOf(rows, position))};
    long long cells = 0;
    while (walker.place.position < position && !walker.atEnd(text.size())) cells += characterCells(walker.step());
    return cells;
}

std::size_t placeAt(const RowStarts& rows, std::string_view text, std::size_t row, long long cell) {
    row = std::min(row, rows.empty() ? 0 : rows.size() - 1);
    const Place end = rowEnd(rows, text, row);
    Walker walker{text, rowStart(rows, row)};
    long long used = 0;
    while (walker.place.position < end.position && !walker.atEnd(text.size())) {
        const int cells = characterCells(walker.peek());
        if (used + cells > cell) break;
        used += cells;
        walker.step();
    }
    return walker.place.position;
}

}  // namespace rgui::text_lines
