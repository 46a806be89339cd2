/*
 * Exercises a list view, which scrolls in two directions but has no selection, through scripted
 * clicks, drags and wheel turns on a headless screen. After the input has run, a test compares the
 * first row and column, the values of both scroll bars and the text read back from the pixels.
 * Queued input takes effect when the player runs it through the root. Unlike a list box, the view
 * must not report a click in any frame. Rows and columns count from 1, and the last first column
 * is the longest entry's length minus the columns shown, plus 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::centreX;
using testing::centreY;
using testing::Player;
using testing::HeadlessTest;

// Indexes into the view's children, in the order in which they stand in the child root; slot 0 is
// the body with the text.
constexpr int UpArrow = 1, VerticalBar = 2, DownArrow = 3, LeftArrow = 4, HorizontalBar = 5, RightArrow = 6;

// Element 0 is a filler that must not appear on the screen, so index n holds entry n.
StringList numberedEntries(int count) {
    StringList list{"nie zu sehen"};
    for (int n = 1; n <= count; ++n)
        list.push_back("Eintrag " + std::to_string(n));
    return list;
}

// Holds the list, the root and the player for one view. The entries are declared before the root,
// so they are destroyed after it and the view's pointer to them stays good.
class ListView : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }

    // Takes the list by value and moves it into the fixture, because the view reads it again at
    // each redraw. Columns and rows are stored for shownRows.
    Widget& makeView(StringList list, int columnCount, int rowCount, int x = 20, int y = 20) {
        entries = std::move(list);
        columns = columnCount;
        rows = rowCount;
        view = listViewCreate(*root, x, y, columnCount, rowCount, &entries);
        widgetShow(*view);
        return *view;
    }
    Widget& part(int slot) const { return *view->group->children[static_cast<std::size_t>(slot)]; }
    int rowTop(int row) const { return view->y + 3 + row * FontHeight; }

    // The rows as the screen shows them, trailing blanks dropped.
    std::vector<std::string> shownRows(Colour colour = SchemeText) const {
        std::vector<std::string> shown;
        for (int row = 0; row < rows; ++row) {
            std::string text = testing::textAt(view->x + 3, rowTop(row), columns, colour);
            // A blank row gives npos, and npos + 1 wraps to 0, so the text becomes empty.
            text.erase(text.find_last_not_of(' ') + 1);
            shown.push_back(text);
        }
        return shown;
    }
    // Presses the child in `slot` `times` times, each press held for a frame.
    void clickOn(int slot, int times = 1) {
        const Widget& target = part(slot);
        for (int i = 0; i < times; ++i)
            player.click(centreX(target), centreY(target));
    }
    // Despite its name this also plays the queued input, so the checks of the scroll position have
    // to come after it. It fails if any widget at all is reported, not just the view.
    bool noFrameReportsTheView() {
        const auto frames = player.run(*root);
        return std::none_of(frames.begin(), frames.end(), [](const auto& frame) { return frame.clicked != nullptr; });
    }

    StringList entries;
    int columns = 0;
    int rows = 0;
    OwnedRoot root;
    Widget* view = nullptr;
    Player player{display(), testing::compositePace()};
};

TEST_F(ListView, GeometryOfTheViewAndItsChildren) {
    makeView(numberedEntries(10), 4, 2);
    EXPECT_EQ(view->width, 4 * 8 + 21);
    EXPECT_EQ(view->height, 2 * 16 + 21);
    EXPECT_EQ(view->background, nullptr);
    struct Expected {
        int slot, x, y, width, height;
    };
    // With 4 columns and 2 rows the body is 4 * 8 + 6 = 38 square and the arrows are 16 long,
    // which leaves 38 - 32 = 6 pixels for either bar. The bottom right corner of 15 by 15 belongs
    // to no child.
    for (const Expected& e :
         {Expected{0, 20, 20, 38, 38}, Expected{UpArrow, 58, 20, 15, 16}, Expected{VerticalBar, 58, 36, 15, 6},
          Expected{DownArrow, 58, 42, 15, 16}, Expected{LeftArrow, 20, 58, 16, 15},
          Expected{HorizontalBar, 36, 58, 6, 15}, Expected{RightArrow, 42, 58, 16, 15}}) {
        const Widget& child = part(e.slot);
        EXPECT_EQ((std::vector<int>{child.x, child.y, child.width, child.height}),
                  (std::vector<int>{e.x, e.y, e.width, e.height}))
            << "slot " << e.slot;
    }
    // The view uses seven children, one slot short of the last.
    EXPECT_EQ(view->group->children[7], nullptr);
    const Widget* inList = view->group->childRoot->firstWidget;
    for (int slot = 0; slot <= RightArrow; ++slot, inList = inList->next)
        EXPECT_EQ(inList, &part(slot));
    EXPECT_EQ(inList, nullptr);
}

TEST_F(ListView, LongestEntry) {
    const StringList onlyElementZero{"element null zaehlt nicht"};
    const StringList emptyEntries{"", "", ""};
    // The long text stands in element 0 and must not count, so the result is 2 and not 12.
    const StringList elementZeroIgnored{"xxxxxxxxxxxx", "ab"};
    const StringList mixed{"", "a", "abc", "", "ab"};
    EXPECT_EQ(longestEntry(nullptr), 0);
    EXPECT_EQ(longestEntry(&onlyElementZero), 0);
    EXPECT_EQ(longestEntry(&emptyEntries), 0);
    EXPECT_EQ(longestEntry(&elementZeroIgnored), 2);
    EXPECT_EQ(longestEntry(&mixed), 3);
}

TEST_F(ListView, RightArrowStepsOneCharacterUpToTheLastColumns) {
    makeView({"", "0123456789", "ab"}, 4, 2);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"0123", "ab"}));
    // Three steps from column 1 lead to column 4, the character "3". The entry "ab" ends before
    // that and its row becomes blank.
    clickOn(RightArrow, 3);
    EXPECT_TRUE(noFrameReportsTheView());
    EXPECT_EQ(listViewFirstColumn(*view), 4);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"3456", ""}));

    // The longest entry has 10 characters and 4 fit, so the range ends at 10 - 4 + 1 = 7 and the
    // surplus clicks have no effect.
    clickOn(RightArrow, 10);
    EXPECT_TRUE(noFrameReportsTheView());
    EXPECT_EQ(listViewFirstColumn(*view), 7);
    EXPECT_EQ(scrollBarGetValue(part(HorizontalBar)), 7);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"6789", ""}));

    clickOn(LeftArrow, 2);
    EXPECT_TRUE(noFrameReportsTheView());
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"4567", ""}));
}

TEST_F(ListView, DraggingTheHorizontalThumbToItsEndShowsTheLastCharacters) {
    makeView({"", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn", "kurz"}, 10, 3);
    const Widget& bar = part(HorizontalBar);
    // The pointer goes 300 pixels to the right, far past the bar, and the thumb has to stop at its
    // end.
    player.moveTo(bar.x + 3, centreY(bar)).pressButton().idle().moveTo(bar.x + 300, centreY(bar)).idle(2).releaseButton();
    EXPECT_TRUE(noFrameReportsTheView());
    // The longest entry has 40 characters and 10 fit: 40 - 10 + 1 = 31. The shorter entry has
    // nothing to show there.
    EXPECT_EQ(listViewFirstColumn(*view), 31);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"efghijklmn", "", ""}));
}

TEST_F(ListView, SetListScrollsAsFarAsTheListAllows) {
    makeView({"", "vorher"}, 12, 4);
    // The only entry is shorter than the 12 columns, so this click can't scroll.
    clickOn(RightArrow);
    player.run(*root);
    StringList ten = numberedEntries(10);
    listViewSetList(*view, &ten, 3);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Eintrag 3", "Eintrag 4", "Eintrag 5", "Eintrag 6"}));
    EXPECT_EQ(listViewFirstColumn(*view), 1);
    // Row 9 is asked for, but 10 entries in 4 rows allow at most 10 - 4 + 1 = 7.
    listViewSetList(*view, &ten, 9);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Eintrag 7", "Eintrag 8", "Eintrag 9", "Eintrag 10"}));
    EXPECT_EQ(listViewFirstRow(*view), 7);
    EXPECT_EQ(scrollBarGetValue(part(VerticalBar)), 7);

    // Lists without entries: only white rows, both bars at 1.
    StringList onlyElementZero{"nie zu sehen"};
    const StringList* withoutEntries[] = {nullptr, &onlyElementZero};
    for (const StringList* empty : withoutEntries) {
        // The requested row 5 has to fall back to 1 for a null list and for one with just element
        // 0.
        listViewSetList(*view, empty, 5);
        EXPECT_EQ(shownRows(), (std::vector<std::string>{"", "", "", ""}));
        // The bottom right pixel of the text area, to show that the background is cleared over the
        // full width and height.
        EXPECT_EQ(readPixel(view->x + 3 + 12 * 8 - 1, rowTop(3) + 15), 0x00FFFFFFu);
        clickOn(DownArrow);
        clickOn(RightArrow);
        EXPECT_TRUE(noFrameReportsTheView());
        EXPECT_EQ(scrollBarGetValue(part(VerticalBar)), 1);
        EXPECT_EQ(scrollBarGetValue(part(HorizontalBar)), 1);
    }
}

TEST_F(ListView, ScrollToReturnsToTheFirstCharacter) {
    makeView(numberedEntries(10), 6, 4);
    clickOn(RightArrow, 2);
    player.run(*root);
    // The first column is now 3. "Eintrag 1" gives "ntrag" and a blank, which shownRows drops.
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"ntrag", "ntrag", "ntrag", "ntrag"}));
    listViewScrollTo(*view, 5);
    EXPECT_EQ(listViewFirstRow(*view), 5);
    EXPECT_EQ(listViewFirstColumn(*view), 1);
    EXPECT_EQ(scrollBarGetValue(part(HorizontalBar)), 1);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Eintra", "Eintra", "Eintra", "Eintra"}));
    // Rows outside the list are clamped to the nearest possible one, here 7 and 1, so a caller can
    // jump to the end with a large number.
    listViewScrollTo(*view, INT_MAX);
    EXPECT_EQ(listViewFirstRow(*view), 7);
    listViewScrollTo(*view, INT_MIN);
    EXPECT_EQ(listViewFirstRow(*view), 1);
}

TEST_F(ListView, ArrowsAndBarsScrollAndAreNeverReported) {
    makeView(numberedEntries(10), 6, 4);  // rows 1 ... 7 at the top, columns 1 ... 5 first
    struct Case {
        const char* what;
        int slot;
        // With 0 the click goes to the centre. Otherwise the longer side decides the direction:
        // the 22 by 15 bar is pressed near its right end, the 15 by 38 bar near its bottom.
        int atEnd;  // pressed this many pixels before the child's far end, else at its centre
        int startRow;
        int expectedRow;
        int expectedColumn;
    };
    // A press on a track moves by a page. Vertically that is 4 rows, 1 to 5 and 7 to 3;
    // horizontally 6 columns would lead from 1 to 7, which stops at column 5.
    for (const Case& c : {Case{"down arrow", DownArrow, 0, 1, 2, 1}, Case{"up arrow", UpArrow, 0, 3, 2, 1},
                          Case{"up arrow at the top", UpArrow, 0, 1, 1, 1},
                          Case{"vertical track below the thumb", VerticalBar, 2, 1, 5, 1},
                          Case{"vertical track above the thumb", VerticalBar, 36, 7, 3, 1},
                          Case{"right arrow", RightArrow, 0, 4, 4, 2}, Case{"left arrow", LeftArrow, 0, 4, 4, 1},
                          Case{"horizontal track right of the thumb", HorizontalBar, 2, 2, 2, 5}}) {
        // Also returns to column 1, so a case does not depend on the one before it.
        listViewScrollTo(*view, c.startRow);
        const Widget& target = part(c.slot);
        int x = centreX(target), y = centreY(target);
        if (c.atEnd != 0 && target.width > target.height) x = target.x + target.width - c.atEnd;
        if (c.atEnd != 0 && target.height > target.width) y = target.y + target.height - c.atEnd;
        player.moveTo(x, y).pressButton().idle(2).releaseButton();
        EXPECT_TRUE(noFrameReportsTheView()) << c.what;
        EXPECT_EQ(listViewFirstRow(*view), c.expectedRow) << c.what;
        EXPECT_EQ(listViewFirstColumn(*view), c.expectedColumn) << c.what;
        const std::string top = "Eintrag " + std::to_string(c.expectedRow);
        // Columns count from 1 and substr from 0. A case ending at column 3 would not work here:
        // substr would keep the blank at the end of "ntrag ", while shownRows drops it.
        EXPECT_EQ(shownRows()[0], top.substr(static_cast<std::size_t>(c.expectedColumn) - 1, 6)) << c.what;
    }
}

TEST_F(ListView, TheWheelScrollsAFewRowsOrCharactersAndIsNeverReported) {
    // Entries "Eintrag 1" ... "Eintrag 20": rows 1 ... 17 and columns 1 ... 5 can come first.
    makeView(numberedEntries(20), 6, 4);
    struct Case {
        const char* what;
        int stepsX, stepsY;
        int expectedRow, expectedColumn;
    };
    // The cases build on each other. A wheel step is worth 3 rows or 3 characters: row 4 plus two
    // steps is 10, while column 4 plus 3 stops at 5. One step left from there gives column 2.
    for (const Case& c : {Case{"one step down", 0, 1, 4, 1}, Case{"sideways to the right", 1, 0, 4, 4},
                          Case{"both at once", 1, 2, 10, 5}, Case{"down to the last page", 0, 50, 17, 5},
                          Case{"back to the left", -1, 0, 17, 2}, Case{"up", 0, -1, 14, 2},
                          Case{"all the way back", -1000, -1000, 1, 1}}) {
        // turnWheel expects the vertical steps first, the reverse of the table's order.
        player.moveTo(view->x + 20, view->y + 20).turnWheel(c.stepsY, c.stepsX);
        EXPECT_TRUE(noFrameReportsTheView()) << c.what;
        EXPECT_EQ(listViewFirstRow(*view), c.expectedRow) << c.what;
        EXPECT_EQ(listViewFirstColumn(*view), c.expectedColumn) << c.what;
        EXPECT_EQ(scrollBarGetValue(part(VerticalBar)), c.expectedRow) << c.what;
        EXPECT_EQ(scrollBarGetValue(part(HorizontalBar)), c.expectedColumn) << c.what;
        const std::string top = "Eintrag " + std::to_string(c.expectedRow);
        EXPECT_EQ(shownRows()[0], top.substr(static_cast<std::size_t>(c.expectedColumn) - 1, 6)) << c.what;
    }
}

TEST_F(ListView, PressesOnTheBodyAndTheCornerDoNothing) {
    makeView(numberedEntries(10), 6, 4);
    const Image before = screenImage();
    // The middle of the square between the two bars: past the body's 6 * 8 + 6 pixels and 7
    // further in, and likewise downwards.
    const int corner = view->x + 6 * 8 + 6 + 7;
    player.click(view->x + 10, rowTop(1) + 4).click(corner, view->y + 4 * 16 + 6 + 7);
    EXPECT_TRUE(noFrameReportsTheView());
    EXPECT_TRUE(screenImage() == before);
    EXPECT_EQ(listViewFirstRow(*view), 1);
}

TEST_F(ListView, EntriesAreReadAtEveryRedraw) {
    makeView({"", "abcdef", "xy"}, 4, 2);
    // Changes the list behind the view's back; the old text stays on the screen until something
    // redraws it.
    entries[2] = "0123456789\xE4";
    EXPECT_EQ(shownRows()[1], "xy");
    listViewScrollTo(*view, 1);
    EXPECT_EQ(shownRows()[1], "0123");

    // The horizontal range is still that of the longest entry when the list
    // was set, until it is set again.
    clickOn(RightArrow, 10);
    player.run(*root);
    // The range still comes from "abcdef": 6 - 4 + 1 = 3. Setting the list again counts the 11
    // characters of the new text, and the last first column becomes 8.
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"cdef", "2345"}));
    listViewSetList(*view, &entries, 1);
    clickOn(RightArrow, 10);
    player.run(*root);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"", "789\x84"}));
}

TEST_F(ListView, UmlautsAreShownAsCodePage437) {
    makeView({"",
              "\xDC"
              "ber \xC4rger"},
             6, 2);
    // The umlauts are single bytes before and after the conversion, so cutting to 6 columns and
    // scrolling by characters can't split one.
    EXPECT_EQ(shownRows()[0],
              "\x9A"
              "ber \x8E");
    clickOn(RightArrow);
    player.run(*root);
    EXPECT_EQ(shownRows()[0], "ber \x8Er");
    // The caller's Latin-1 text must come out unchanged, since the conversion is for display.
    EXPECT_EQ(entries[1],
              "\xDC"
              "ber \xC4rger");
}

TEST_F(ListView, ShowDisableAndHideActOnTheWholeView) {
    const Image before = screenImage();
    makeView(numberedEntries(10), 6, 4);
    for (int slot = 0; slot <= RightArrow; ++slot)
        EXPECT_EQ(part(slot).state, WidgetActive) << slot;

    widgetDisable(*view);
    for (int slot = 0; slot <= RightArrow; ++slot)
        EXPECT_EQ(part(slot).state, WidgetDisabled) << slot;
    // The background of a disabled view takes the face colour, up to the last pixel of the text
    // area.
    EXPECT_EQ(readPixel(view->x + 3 + 6 * 8 - 1, rowTop(0)), SchemeFace);
    EXPECT_EQ(shownRows(shadeColour(SchemeFace, -(SchemeShadeStep / 2))),
              (std::vector<std::string>{"Eintra", "Eintra", "Eintra", "Eintra"}));
    clickOn(DownArrow);
    clickOn(RightArrow);
    EXPECT_TRUE(noFrameReportsTheView());
    EXPECT_EQ(listViewFirstRow(*view), 1);
    EXPECT_EQ(listViewFirstColumn(*view), 1);

    widgetHide(*view);
    // Hiding restores the screen under the view completely, including the corner and both bars.
    EXPECT_TRUE(screenImage() == before);
}

TEST_F(ListView, AbsurdSizesAndPositionsAreClamped) {
    entries = numberedEntries(3);
    struct Case {
        int x, y, columns, rows;
    };
    // No size, sizes below zero, everything at the limits of int, and views reaching over an edge
    // of the screen.
    for (const Case& c : {Case{20, 20, 0, 0}, Case{20, 20, -5, -7}, Case{INT_MAX, INT_MIN, INT_MAX, INT_MAX},
                          Case{-30, 370, 1, 1}, Case{500, -10, 100, 2}}) {
        Widget* odd = listViewCreate(*root, c.x, c.y, c.columns, c.rows, &entries);
        ASSERT_NE(odd, nullptr);
        // The width keeps room for at least one 8-pixel column beside the 21 pixels of frame and
        // bar.
        EXPECT_GE(odd->width, 8 + 21);
        widgetShow(*odd);
        listViewScrollTo(*odd, 3);
        // Brings the click back into 0 ... 511 by 0 ... 383, because the view itself may lie
        // outside.
        player.click(std::clamp(odd->x + 5, 0, 511), std::clamp(odd->y + 5, 0, 383));
        player.run(*root);
        widgetDisable(*odd);
        widgetHide(*odd);
    }
}

TEST_F(ListView, TheLookOfBothListWidgets) {
    // Compares one picture of an active box, a disabled box and a scrolled view with a stored
    // reference. The widgets are placed so that they don't overlap: the first box ends at y = 96
    // and the second starts at 110.
    StringList fruit{"",
                     "\xC4pfel",
                     "Birnen",
                     "Kirschen",
                     "Pflaumen",
                     "Quitten",
                     "Zitronen",
                     "\xDC"
                     "berraschung"};
    Widget* active = listBoxCreate(*root, 10, 10, 12, 5, &fruit);
    Widget* disabled = listBoxCreate(*root, 10, 110, 12, 5, &fruit);
    widgetShow(*active);
    // Seven entries in five rows allow 7 - 5 + 1 = 3 as the last top row, so the selected entry is
    // drawn at the top of a fully scrolled box.
    listBoxSelect(*active, 3);
    widgetDisable(*disabled);
    listBoxSelect(*disabled, 2);
    makeView(numberedEntries(12), 6, 5, 200, 10);
    // These clicks bring the view to column 3 and row 2, so the reference also covers thumbs away
    // from their starting position. They have to be run before the comparison.
    clickOn(RightArrow, 2);
    clickOn(DownArrow);
    player.run(*root);
    EXPECT_TRUE(testing::screenMatchesReference("list_widgets"));
}

}  // namespace
}  // namespace rgui
