/*
 * Builds, scrolls, draws and describes the parts that list widgets have in common. An outer widget
 * owns a group whose children run in a root of their own: a body with the rows, and arrows with a
 * scroll bar beside it. The body stores pointers to the caller's list, the last index found by
 * takeList and the top entry; setFirstRow keeps that top entry in range. The entry functions look
 * the text up in the caller's vector at each call and check its present size, so a stale count
 * does not lead past its end. Drawing a body runs from beginBody through the rows to endBody.
 */
#include <rgui/gui/widgets/internal/list_body.hpp>

#include <algorithm>
#include <climits>
#include <string_view>

#include <rgui/display/font.hpp>
#include <rgui/display/internal/utf8.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>

namespace rgui::listing {
namespace {

// Takes long long so that callers can multiply rows by the font height before the result is
// brought into range.
int clampPixels(long long pixels) {
    return static_cast<int>(std::clamp<long long>(pixels, -MaxListPixels, MaxListPixels));
}

}  // namespace

// A list's outer widget has no look of its own: its children draw it, the
// body with the list's focus mark.
void drawListWidget(Widget* list) {
    // endBody reads this flag, so it must be set before the body is drawn. A list without a group
    // or body has nothing to mark, and child would dereference a null pointer there.
    if (list->group && list->group->children[BodySlot])
        focusMarked(child(*list, BodySlot)) = widgetShowsFocusMark(*list) ? 1 : 0;
}

// Checks nothing: the list must have its group, and the slot must be filled.
Widget& child(const Widget& list, int slot) { return *list.group->children[static_cast<std::size_t>(slot)]; }

ListLayout listLayout(int x, int y, int columnCount, int rowCount) {
    ListLayout layout{};
    layout.columns = std::clamp(columnCount, 1, MaxListCells);
    layout.rows = std::clamp(rowCount, 1, MaxListCells);
    layout.x = std::clamp(x, -MaxListPixels, MaxListPixels);
    layout.y = std::clamp(y, -MaxListPixels, MaxListPixels);
    layout.bodyWidth = layout.columns * 8 + 2 * ListInset;
    // With a 16-pixel font, 5 rows take 5 * 16 + 2 * 3 = 86 pixels.
    layout.bodyHeight = clampPixels(static_cast<long long>(layout.rows) * FontHeight) + 2 * ListInset;
    return layout;
}

std::unique_ptr<Widget> createListWidget(GuiRoot& root, const ListLayout& layout, int width, int height,
                                         const WidgetKind& kind) {
    // The unique_ptr frees the widget if the group cannot be made below.
    std::unique_ptr<Widget> list(guiNewWidget(root, layout.x, layout.y, width, height));
    if (!list) return nullptr;
    shownFirstRow(*list) = 1;
    widgetSetKind(*list, kind);
    list->group = guiCreateGroup();
    if (!list->group) return nullptr;
    return list;
}

const Widget* runChildrenFrame(Widget* list) {
    if (!list || !list->group) return nullptr;
    GuiRoot& children = *list->group->childRoot;
    // The children have their own root, so a click on an arrow or the body is found in that root's
    // clickedWidget, not in the outer one's.
    guiUpdateChildren(children, *list->root);
    return children.clickedWidget;
}

Widget* newBody(GuiRoot& root, const ListLayout& layout, ListSource list, const WidgetKind& kind) {
    const int width = clampPixels(static_cast<long long>(layout.columns) * 8 + 2 * ListInset);
    const int height = clampPixels(static_cast<long long>(layout.rows) * FontHeight + 2 * ListInset);
    Widget* body = guiNewWidget(root, layout.x, layout.y, width, height);
    if (!body) return nullptr;
    columns(*body) = layout.columns;
    rows(*body) = layout.rows;
    takeList(*body, list);
    widgetSetKind(*body, kind);
    return body;
}

void takeList(Widget& body, ListSource list) {
    setEntries(body, list);
    // The count is taken once here: entries added to the vector later stay out of reach until the
    // list is taken again.
    entryCount(body) = listLastIndex(list);
    firstRow(body) = entryCount(body) != 0 ? 1 : 0;
}

void setFirstRow(Widget& body, int entry) {
    const int count = entryCount(body);
    if (count == 0) {
        firstRow(body) = 0;
        return;
    }
    // The last top entry that still fills the window: 20 entries in 8 rows give 13, showing 13 to
    // 20. With 5 entries it is -2, and the outer max, applied last, brings the top back to 1.
    const long long lastTop = static_cast<long long>(count) + 1 - rows(body);
    firstRow(body) = static_cast<int>(std::max<long long>(std::min<long long>(entry, lastTop), 1));
}

bool beginBody(Widget& body) {
    // After false the caller must skip the rows and endBody, since no drawing was begun.
    if (!widgetBeginDraw(body)) return false;
    drawFrame(body.x, body.y, body.width, body.height, 1);
    fillRect(body.x + 1, body.y + 1, body.width - 2, body.height - 2,
             body.state == WidgetActive ? SchemeField : SchemeFace);
    return true;
}

void endBody(Widget& body) {
    // Drawn after the rows, so that their text cannot paint over the mark.
    if (body.state == WidgetActive && focusMarked(body) != 0)
        drawFocusMark(body.x + 1, body.y + 1, body.width - 2, body.height - 2, SchemeFocus);
    widgetEndDraw();
}

// The rows of a list body for readers: every entry it reaches, those in its
// window showing where they stand on the screen.
void describeRows(Widget& body, const Widget& list, AccessNode& node, bool selectable) {
    const int count = entryCount(body);
    const int first = firstRow(body);
    // The count is -1 for no list, which would turn into a huge size without the clamp; the upper
    // bound matches the loop's.
    node.children.reserve(static_cast<std::size_t>(std::clamp(count, 0, AccessMaxPart)));
    for (int entry = 1; entry <= count && entry <= AccessMaxPart; ++entry) {
        AccessNode row;
        // The id comes from the entry's number, not its row, so scrolling does not change it.
        row.id = accessPartId(node.id, entry);
        row.role = AccessRole::ListItem;
        row.name = listEntryName(entries(body), entry);
        row.states = node.states & access::Enabled;
        if (selectable) row.states |= access::Selectable;
        if (selectable && body.value == entry) row.states |= access::Selected;
        if (list.state == WidgetActive || list.state == WidgetDisabled) {
            // With entry 13 at the top, entry 15 is in row 2 and stands 32 pixels below the first
            // row in a 16-pixel font. Entries outside the window are still listed, but get neither
            // the Showing state nor a rectangle.
            const long long shownRow = static_cast<long long>(entry) - first;
            if (first > 0 && shownRow >= 0 && shownRow < rows(body)) {
                row.states |= access::Showing;
                row.rect = {body.x + ListInset, clampPixels(body.y + ListInset + shownRow * FontHeight),
                            columns(body) * 8, FontHeight};
            }
        }
        node.children.push_back(std::move(row));
    }
}

namespace {

template <typename List>
int lastIndexOf(const List* list) {
    if (!list) return -1;
    // The size is made signed before the subtraction, so an empty vector gives -1 instead of
    // wrapping around.
    return static_cast<int>(std::min<long long>(static_cast<long long>(list->size()) - 1, INT_MAX));
}

// Entry n of a list, or nothing where the list does not reach.
template <typename List>
const typename List::value_type* entryOf(const List* list, int entry) {
    // Entry 0 is refused although the element exists, because it is never shown. Comparing with
    // the present size is what protects the reads after the caller's vector has shrunk.
    if (!list || entry < 1 || static_cast<std::size_t>(entry) >= list->size()) return nullptr;
    return &(*list)[static_cast<std::size_t>(entry)];
}

// At most `width` bytes of a code-page-437 entry from byte `from` (1-based).
std::string bytesShown(const std::string& text, int from, int width) {
    // A start past the end yields nothing; substr would throw for a start further out. From
    // "HELLO", from 2 and width 3 pick "ELL".
    if (from < 1 || static_cast<std::size_t>(from) > text.size()) return {};
    return toCodePage437(
        std::string_view(text).substr(static_cast<std::size_t>(from) - 1, static_cast<std::size_t>(std::max(width, 0))));
}

}  // namespace

int listLastIndex(ListSource list) { return list.utf8 ? lastIndexOf(list.utf8) : lastIndexOf(list.bytes); }

std::string listEntryName(ListSource list, int entry) {
    if (list.utf8) return listEntryUtf8(list, entry);
    const std::string* text = entryOf(list.bytes, entry);
    return text ? accessText(toCodePage437(*text)) : std::string();
}

std::string listEntryBytes(ListSource list, int entry) {
    // This function and listEntryUtf8 call each other, but only for the encoding the other one
    // reads directly, so the calls end after one step.
    if (list.utf8) return utf8ToCodePage437(listEntryUtf8(list, entry));
    const std::string* text = entryOf(list.bytes, entry);
    return text ? toCodePage437(*text) : std::string();
}

std::string listEntryUtf8(ListSource list, int entry) {
    if (!list.utf8) return codePage437ToUtf8(listEntryBytes(list, entry));
    const std::u8string* text = entryOf(list.utf8, entry);
    return text ? validUtf8(utf8::asChars(*text)) : std::string();
}

void drawListEntry(int x, int y, ListSource list, int entry, int from, int width, Colour colour) {
    if (!list.utf8) {
        const std::string* text = entryOf(list.bytes, entry);
        if (text) drawText(x, y, bytesShown(*text, from, width), colour);
        return;
    }
    const std::u8string* text = entryOf(list.utf8, entry);
    if (!text || from < 1 || width < 1) return;
    // The characters wholly inside cells from ... from + width - 1, and the
    // cell the first of them starts in.
    const std::string_view stored = utf8::asChars(*text);
    // Last visible cell: from 3 with width 4 ends at cell 6. The sum is done in long long because
    // from + width may exceed int.
    const long long last = static_cast<long long>(from) + width - 1;
    std::string shown;
    long long firstShownCell = 0;
    long long cell = 1;  // where the next character starts
    // next moves `at` past the character it reads. Characters left of the window must be decoded
    // too, since their widths decide where later ones start; the loop stops once it is past the
    // right edge.
    for (std::size_t at = 0; at < stored.size() && cell <= last;) {
        const char32_t character = utf8::next(stored, at);
        const int cells = characterCells(character);
        // Both ends must fit. With cells 3 to 6 visible, a two-cell character starting at 2 or at
        // 6 is dropped, while one starting at 4 is kept and drawn one cell in from x.
        if (cell >= from && cell + cells - 1 <= last) {
            if (firstShownCell == 0) firstShownCell = cell;
            utf8::append(shown, character);
        }
        cell += cells;
    }
    if (firstShownCell == 0) return;
    // Characters can be dropped only at the edges, so those kept are adjacent and one call draws
    // them from the first one's cell.
    drawText(x + static_cast<int>(firstShownCell - from) * GlyphWidth, y, utf8::asUtf8(shown), colour);
}

int longestEntryCells(ListSource list) {
    long long longest = 0;
    if (list.utf8) {
        // Starts at 1 because element 0 is never shown and must not widen the result.
        for (std::size_t n = 1; n < list.utf8->size(); ++n)
            longest = std::max<long long>(longest, textCells(std::u8string_view((*list.utf8)[n])));
    } else if (list.bytes) {
        for (std::size_t n = 1; n < list.bytes->size(); ++n)
            longest = std::max<long long>(longest, static_cast<long long>((*list.bytes)[n].size()));
    }
    return static_cast<int>(std::min<long long>(longest, INT_MAX));
}

int wheelDistance(int steps, int perStep) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(steps) * perStep, INT_MIN, INT_MAX));
}

ListScroller listScrollerCreate(GuiRoot& root, int x, int y, int sideLength, int count, int page, int vertical) {
    // The arrows and the bar share the side without overlap: the bar gets what two arrow lengths
    // leave over.
    const int barLength = sideLength - 2 * ArrowButtonLength;
    const int endArrow = sideLength - ArrowButtonLength;
    ListScroller scroller{};
    if (vertical) {
        // Each part is made even if an earlier one failed, so the caller has to check all three
        // pointers.
        scroller.towardsStart = arrowButtonCreate(root, x, y, ArrowUp);
        scroller.bar = scrollBarCreate(root, x, y + ArrowButtonLength, barLength, 1, count, 1, page, 1);
        scroller.towardsEnd = arrowButtonCreate(root, x, y + endArrow, ArrowDown);
    } else {
        scroller.towardsStart = arrowButtonCreate(root, x, y, ArrowLeft);
        scroller.bar = scrollBarCreate(root, x + ArrowButtonLength, y, barLength, 1, count, 1, page, 0);
        scroller.towardsEnd = arrowButtonCreate(root, x + endArrow, y, ArrowRight);
    }
    return scroller;
}

int cellsAcross(const PixelRect& cell) {
    // Only whole cells count: 100 pixels left beside the frame give 12 columns. A cell narrower
    // than the frame gives a negative number, which is raised to 1.
    return static_cast<int>(std::max<long long>((static_cast<long long>(cell.width) - ListFrameWidth) / 8, 1));
}

int cellsDown(const PixelRect& cell, int frameHeight) {
    // Keeps the division below valid should the font height be 0.
    const long long rowHeight = std::max(FontHeight, 1);
    return static_cast<int>(std::max<long long>((static_cast<long long>(cell.height) - frameHeight) / rowHeight, 1));
}

}  // namespace rgui::listing
