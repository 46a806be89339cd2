// What the list box and the scrolled list view share, as one table over the
// two: both are composites over a caller's list, with a body in slot 0, an
// up arrow in slot 1 and a down arrow in slot 3.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::centreX;
using testing::centreY;
using testing::HeadlessTest;
using testing::Player;

constexpr int Body = 0, UpArrow = 1, DownArrow = 3;
constexpr Colour White = 0x00FFFFFF;
using Rows = std::vector<std::string>;

StringList numberedEntries(int count) {
    StringList list{"nie zu sehen"};
    for (int n = 1; n <= count; ++n)
        list.push_back("Eintrag " + std::to_string(n));
    return list;
}

// A list kind as the table drives it, and what it shows where the two kinds
// differ: the list box brackets its selected row, and selects where the
// list view only scrolls.
struct ListKind {
    const char* name;
    Widget* (*create)(GuiRoot& root, int x, int y, int columns, int rows, const StringList* list);
    // The box selects the entry, the view scrolls to it.
    void (*goTo)(Widget& widget, int entry);
    void (*setList)(Widget& widget, const StringList* list);
    int (*firstRow)(const Widget& widget);
    // Sideways arrows, where the kind has them: right, then left.
    std::vector<int> sidewaysArrows;
    // Rows shown after the list shrank behind its back to two entries while
    // entry 9 was gone to, and after a press on the top row and the up arrow.
    Rows shrunkRows;
    Rows afterUpRows;
    Rows topRows;  // gone to entry 1 of the shrunk list
};

const ListKind Kinds[] = {
    {"list box",
     listBoxCreate,
     listBoxSelect,
     listBoxSetList,
     listBoxFirstRow,
     {},
     // The press on the stale top row still selects that row's number, 7.
     {"", "", "[]", ""},
     {"", "[]", "", ""},
     {"[a]", "bc", "", ""}},
    {"list view",
     listViewCreate,
     listViewScrollTo,
     [](Widget& view, const StringList* list) { listViewSetList(view, list, 1); },
     listViewFirstRow,
     {6, 4},
     {"", "", "", ""},
     {"", "", "", ""},
     {"a", "bc", "", ""}},
};

void PrintTo(const ListKind& kind, std::ostream* out) { *out << kind.name; }

class ListWidgets : public HeadlessTest, public ::testing::WithParamInterface<ListKind> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }

    const ListKind& kind() const { return GetParam(); }
    Widget& make(StringList list, int columnCount, int rowCount, int x = 20, int y = 20) {
        entries = std::move(list);
        columns = columnCount;
        rows = rowCount;
        widget = kind().create(*root, x, y, columnCount, rowCount, &entries);
        widgetShow(*widget);
        return *widget;
    }
    Widget& part(int slot) const { return *widget->group->children[static_cast<std::size_t>(slot)]; }
    int rowTop(int row) const { return widget->y + 3 + row * FontHeight; }
    void clickOn(int slot) { player.click(centreX(part(slot)), centreY(part(slot))); }

    // The rows as the screen shows them, trailing blanks dropped; a selected
    // row (white on the selection colour) in brackets.
    Rows shownRows() const {
        Rows shown;
        for (int row = 0; row < rows; ++row) {
            const bool selected = readPixel(widget->x + 2 + columns * 8, rowTop(row)) == SchemeSelection;
            std::string text = testing::textAt(widget->x + 3, rowTop(row), columns, selected ? White : SchemeText);
            text.erase(text.find_last_not_of(' ') + 1);
            shown.push_back(selected ? "[" + text + "]" : text);
        }
        return shown;
    }

    StringList entries;
    int columns = 0;
    int rows = 0;
    OwnedRoot root;
    Widget* widget = nullptr;
    Player player{display(), testing::compositePace()};
};

INSTANTIATE_TEST_SUITE_P(Kinds, ListWidgets, ::testing::ValuesIn(Kinds),
                         [](const auto& info) { return info.index == 0 ? "ListBox" : "ListView"; });

TEST_P(ListWidgets, AListThatChangedSizeBehindItsBackIsNeverReadPastItsEnd) {
    make(numberedEntries(10), 6, 4);
    kind().goTo(*widget, 9);
    EXPECT_EQ(kind().firstRow(*widget), 7);
    if (!kind().sidewaysArrows.empty()) clickOn(kind().sidewaysArrows[0]);
    player.run(*root);

    // Shrunk to its exact size, so a read past the end touches freed memory.
    entries = StringList{"", "a", "bc"};
    entries.shrink_to_fit();
    kind().goTo(*widget, 9);
    EXPECT_EQ(shownRows(), kind().shrunkRows);
    player.click(60, rowTop(0) + 4);
    clickOn(UpArrow);
    if (!kind().sidewaysArrows.empty()) clickOn(kind().sidewaysArrows[1]);
    player.run(*root);
    EXPECT_EQ(kind().firstRow(*widget), 6);
    EXPECT_EQ(shownRows(), kind().afterUpRows);
    kind().goTo(*widget, 1);
    EXPECT_EQ(shownRows(), kind().topRows);

    // Grown: the rows it knows show the new texts, the rest waits for a new
    // list to be set.
    entries.resize(20, "neu");
    for (int i = 0; i < 8; ++i)
        clickOn(DownArrow);
    player.run(*root);
    EXPECT_EQ(kind().firstRow(*widget), 7);
    EXPECT_EQ(shownRows(), (Rows{"neu", "neu", "neu", "neu"}));

    kind().setList(*widget, &entries);
    kind().goTo(*widget, 19);
    EXPECT_EQ(kind().firstRow(*widget), 16);
}

TEST_P(ListWidgets, TheNestedUpdateTakesTheSecondWaitingKey) {
    make(numberedEntries(10), 6, 4);
    // While the button is held on the widget, its own frame update polls the
    // keyboard after the caller's root has read its key for the frame.
    for (int slot : {Body, DownArrow}) {
        SCOPED_TRACE(slot == Body ? "on the body" : "on the down arrow");
        player.moveTo(centreX(part(slot)), slot == Body ? rowTop(0) + 4 : centreY(part(slot)));
        player.pressButton().keys({"a", "b"}).releaseButton().idle();
        std::string seen;
        for (const auto& frame : player.run(*root))
            seen += frame.key;
        EXPECT_EQ(seen, "a");
    }

    // Elsewhere, both keys reach the caller's root, one per frame.
    player.moveTo(300, 300).keys({"c", "d"}).idle();
    std::string seen;
    for (const auto& frame : player.run(*root))
        seen += frame.key;
    EXPECT_EQ(seen, "cd");
}

TEST_P(ListWidgets, DestroyingTheRootFreesEveryChildOnce) {
    // The sanitizer build turns a second free or a leak into a failure.
    make(numberedEntries(10), 6, 4);
    entries.push_back("mehr");
    widgetShow(*listBoxCreate(*root, 200, 20, 8, 3, &entries));
    widgetShow(*listViewCreate(*root, 200, 200, 8, 3, &entries));
    clickOn(DownArrow);
    player.moveTo(210, 30).pressButton().idle();
    player.run(*root);
    guiDestroyRoot(root.release());
}

}  // namespace
}  // namespace rgui
