/*
 * Drives a list box through scripted mouse, wheel and key input on a headless screen and checks
 * three things against each other: the selection and top row the box reports, the value of its
 * scroll bar, and the pixels it has drawn. The fixture owns the root, the entries and the player;
 * a test creates a box, queues input on the player, and nothing happens until the queue is run
 * through the root's update. Entries and rows count from 1, with 0 standing for no selection. Text
 * is read back from the screen, so a state change without a redraw fails as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::centreX;
using testing::centreY;
using testing::CloseButton;
using testing::Player;
using testing::HeadlessTest;

// Serves two checks: the background of an enabled box, and the text colour of its selected row.
constexpr Colour White = 0x00FFFFFF;

// Element 0 is a filler the box must not show, which makes the index of an entry equal to its
// number: list[3] is "Eintrag 3".
StringList numberedEntries(int count) {
    StringList list{"nie zu sehen"};
    for (int n = 1; n <= count; ++n)
        list.push_back("Eintrag " + std::to_string(n));
    return list;
}

// Gives each test a fresh root on the headless display. The base SetUp has to run first, since the
// scheme and the root are set up on top of it.
class ListBox : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }

    // The box keeps reading the list through the pointer it is given, so the entries go into the
    // fixture rather than into a local. The column count is stored because shownRows needs it to
    // know how wide a row is.
    Widget& makeBox(int entryCount, int rowCount, int columnCount = 12) {
        entries = numberedEntries(entryCount);
        columns = columnCount;
        box = listBoxCreate(*root, 20, 20, columnCount, rowCount, &entries);
        widgetShow(*box);
        return *box;
    }
    // Slots are 0 for the body with the rows, 1 for the up arrow, 2 for the scroll bar and 3 for
    // the down arrow.
    Widget& part(int slot) const { return *box->group->children[static_cast<std::size_t>(slot)]; }
    // Rows count from 0 here, and the text starts 3 pixels inside the frame. With the box at y =
    // 20, row 1 begins at 20 + 3 + 16 = 39.
    int rowTop(int row) const { return box->y + 3 + row * FontHeight; }

    // The rows as the screen shows them, trailing blanks dropped; the
    // selected row (white on the selection colour) in brackets.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> shown;
        // The body's height is the rows plus 3 pixels above and below: (70 - 6) / 16 = 4.
        const int rowCount = (part(0).height - 6) / FontHeight;
        for (int row = 0; row < rowCount; ++row) {
            // Samples the top right pixel of the last character cell, at 3 + columns * 8 - 1. The
            // text colour has to be known before textAt can read the row, and it depends on
            // whether the row is selected.
            const bool selected = readPixel(box->x + 2 + columns * 8, rowTop(row)) == SchemeSelection;
            std::string text = testing::textAt(box->x + 3, rowTop(row), columns, selected ? White : SchemeText);
            // For a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
            // string is erased.
            text.erase(text.find_last_not_of(' ') + 1);
            shown.push_back(selected ? "[" + text + "]" : text);
        }
        return shown;
    }
    int framesReporting(const std::vector<testing::ReportedFrame>& frames, const Widget* widget) const {
        int count = 0;
        for (const auto& frame : frames)
            count += frame.clicked == widget;
        return count;
    }

    // Declared before the root and therefore destroyed after it, so the list outlives the root
    // whose box points at it.
    StringList entries;
    int columns = 0;
    OwnedRoot root;
    Widget* box = nullptr;
    Player player{display(), testing::compositePace()};
};

TEST_F(ListBox, GeometryOfTheBoxAndItsChildren) {
    makeBox(10, 4);
    EXPECT_EQ(box->width, 12 * 8 + 21);
    EXPECT_EQ(box->height, 4 * 16 + 6);
    struct Expected {
        int slot, x, y, width, height;
    };
    // The body is 12 * 8 + 6 = 102 wide, which puts the 15-pixel column with the bar at x = 122.
    // In height, two arrows of 16 leave 70 - 32 = 38 for the bar.
    for (const Expected& e : {Expected{0, 20, 20, 102, 70}, Expected{1, 122, 20, 15, 16}, Expected{2, 122, 36, 15, 38},
                              Expected{3, 122, 74, 15, 16}}) {
        const Widget& child = part(e.slot);
        EXPECT_EQ((std::vector<int>{child.x, child.y, child.width, child.height}),
                  (std::vector<int>{e.x, e.y, e.width, e.height}))
            << "slot " << e.slot;
        EXPECT_EQ(child.root, box->group->childRoot.get());
    }
    for (int slot = 4; slot < 8; ++slot)
        EXPECT_EQ(box->group->children[static_cast<std::size_t>(slot)], nullptr);
    // The children stand in their own root, in slot order; the caller's root
    // sees only the box.
    EXPECT_EQ(root->firstWidget, box);
    EXPECT_EQ(box->next, nullptr);
    const Widget* inList = box->group->childRoot->firstWidget;
    for (int slot = 0; slot < 4; ++slot, inList = inList->next)
        EXPECT_EQ(inList, &part(slot));
    EXPECT_EQ(inList, nullptr);
}

TEST_F(ListBox, TenEntriesInFourRowsSelectScrollsAsFarAsTheListAllows) {
    makeBox(10, 4);
    Widget& bar = part(2);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Eintrag 1", "Eintrag 2", "Eintrag 3", "Eintrag 4"}));

    // Selecting an entry brings it to the top row as far as possible. With 10 entries in 4 rows
    // the last possible top row is 10 - 4 + 1 = 7, so entry 10 ends up at the bottom.
    listBoxSelect(*box, 10);
    const std::vector<std::string> lastPage{"Eintrag 7", "Eintrag 8", "Eintrag 9", "[Eintrag 10]"};
    EXPECT_EQ(listBoxGetSelection(*box), 10);
    EXPECT_EQ(scrollBarGetValue(bar), 7);
    EXPECT_EQ(listBoxFirstRow(*box), 7);
    EXPECT_EQ(shownRows(), lastPage);

    // Numbers outside 0 ... 10 are ignored rather than clamped: -1 must not clear the selection as
    // 0 does, and the rows must not move.
    for (int outside : {11, -1, INT_MAX, INT_MIN}) {
        listBoxSelect(*box, outside);
        EXPECT_EQ(listBoxGetSelection(*box), 10) << outside;
        EXPECT_EQ(shownRows(), lastPage) << outside;
    }

    // 0 is a valid argument: it clears the selection and scrolls back to the top.
    listBoxSelect(*box, 0);
    EXPECT_EQ(listBoxGetSelection(*box), 0);
    EXPECT_EQ(scrollBarGetValue(bar), 1);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Eintrag 1", "Eintrag 2", "Eintrag 3", "Eintrag 4"}));

    listBoxSelect(*box, 5);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"[Eintrag 5]", "Eintrag 6", "Eintrag 7", "Eintrag 8"}));
}

TEST_F(ListBox, ThreeEntriesInFiveRows) {
    makeBox(3, 5);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Eintrag 1", "Eintrag 2", "Eintrag 3", "", ""}));
    for (int y = rowTop(3); y < rowTop(5); ++y)
        EXPECT_EQ(readPixel(60, y), White);

    // The thumb fills the whole track: no pixel of the bare track shows.
    const Widget& bar = part(2);
    const Colour track = shadeColour(SchemeFace, -(SchemeShadeStep / 6));
    for (int y = bar.y + 1; y < bar.y + bar.height - 1; ++y)
        EXPECT_NE(readPixel(bar.x + 7, y), track) << y;

    // Neither the empty rows nor the arrows move or select anything.
    player.click(60, rowTop(4) + 5).click(centreX(part(3)), centreY(part(3))).click(centreX(part(1)), centreY(part(1)));
    // Three entries in five rows leave 1 as the only top row, so the arrows have nowhere to go,
    // and row 4 holds no entry to select.
    const auto frames = player.run(*root);
    EXPECT_EQ(framesReporting(frames, box), 0);
    EXPECT_EQ(listBoxGetSelection(*box), 0);
    EXPECT_EQ(listBoxFirstRow(*box), 1);
    EXPECT_EQ(scrollBarGetValue(part(2)), 1);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Eintrag 1", "Eintrag 2", "Eintrag 3", "", ""}));
}

TEST_F(ListBox, PressOnARowReportsTheBoxInThatFrameOnly) {
    makeBox(10, 4);
    listBoxSelect(*box, 3);  // scrolled, so the row's entry counts from the top row
    // Entry 3 is at the top, so row 1 holds entry 4. The button stays down for several frames, yet
    // the press may be reported just once, and selecting by mouse leaves the rows where they are.
    player.moveTo(60, rowTop(1) + 8).pressButton().idle(5).releaseButton().idle(2);
    auto frames = player.run(*root);
    EXPECT_EQ(framesReporting(frames, box), 1);
    EXPECT_EQ(listBoxGetSelection(*box), 4);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Eintrag 3", "[Eintrag 4]", "Eintrag 5", "Eintrag 6"}));

    // Anywhere across the body at a row's height counts, the frame
    // included; pressing the selected entry again reports it again.
    for (int x : {box->x, box->x + 100, box->x + 50}) {
        // The body spans 102 pixels, so the offsets 0 and 100 still belong to it. Row 2 below the
        // top entry 3 is entry 5.
        player.click(x, rowTop(2));
        frames = player.run(*root);
        EXPECT_EQ(framesReporting(frames, box), 1) << x;
        EXPECT_EQ(listBoxGetSelection(*box), 5) << x;
    }
    // The top and bottom margins hold no row.
    for (int y : {box->y + 2, rowTop(4)}) {
        // The rows cover the offsets 3 ... 66 of the body's 70 pixels; 2 and 67 are the nearest
        // ones outside them.
        player.click(60, y);
        frames = player.run(*root);
        EXPECT_EQ(framesReporting(frames, box), 0) << y;
        EXPECT_EQ(listBoxGetSelection(*box), 5) << y;
    }
}

TEST_F(ListBox, ArrowsAndBarScrollAndAreNeverReported) {
    makeBox(10, 4);
    struct Case {
        const char* what;
        int slot;
        int offsetFromBottom;  // where on the child, from its bottom edge
        int startRow;
        int expectedRow;
    };
    // A press on the track moves by a page of 4 rows: 1 becomes 5 and 7 becomes 3. Offset 37 from
    // the bottom of the 38-pixel bar is one pixel below its top edge, above the thumb.
    for (const Case& c : {Case{"down arrow", 3, 8, 1, 2}, Case{"up arrow", 1, 8, 4, 3},
                          Case{"up arrow at the top", 1, 8, 1, 1}, Case{"down arrow at the end", 3, 8, 7, 7},
                          Case{"track below the thumb", 2, 2, 1, 5}, Case{"track above the thumb", 2, 37, 7, 3}}) {
        // Every start row is at most 7, the last possible top row, so selecting it also puts it at
        // the top and the cases don't depend on each other.
        listBoxSelect(*box, c.startRow);
        const Widget& target = part(c.slot);
        // The button is released after a few frames, well before a held arrow would start to
        // repeat.
        player.moveTo(centreX(target), target.y + target.height - c.offsetFromBottom).pressButton().idle(2).releaseButton();
        const auto frames = player.run(*root);
        EXPECT_EQ(framesReporting(frames, box), 0) << c.what;
        EXPECT_EQ(listBoxFirstRow(*box), c.expectedRow) << c.what;
        EXPECT_EQ(scrollBarGetValue(part(2)), c.expectedRow) << c.what;
        // The start row is also the selected entry, so it appears in brackets if the box did not
        // scroll.
        EXPECT_EQ(shownRows().front(), c.expectedRow == c.startRow ? "[Eintrag " + std::to_string(c.startRow) + "]"
                                                                   : "Eintrag " + std::to_string(c.expectedRow))
            << c.what;
    }
}

TEST_F(ListBox, TheWheelScrollsAFewRowsAsTheArrowsDoAndIsNeverReported) {
    makeBox(20, 4);  // entries 1 ... 17 can be at the top
    // Leaves entry 1 selected and at the top, the state from which the cases below count.
    listBoxSelect(*box, 2);
    listBoxSelect(*box, 1);
    struct Case {
        const char* what;
        int x, y;  // where the wheel turns, from the box's corner
        int stepsX, stepsY;
        int expectedRow;
    };
    // The cases build on each other, and a wheel step is worth 3 rows: 1, 4, 10, 13, then 13 + 27
    // stops at 17, and one step up gives 14. Reordering them changes the expected rows.
    for (const Case& c : {Case{"one step down over the rows", 30, 30, 0, 1, 4},
                          Case{"two steps down", 30, 30, 0, 2, 10},
                          Case{"over the scroll bar", box->width - 5, 40, 0, 1, 13},
                          Case{"far down: stops at the last page", 5, 5, 0, 9, 17},
                          Case{"one step up", 30, 30, 0, -1, 14},
                          Case{"sideways: no columns to scroll", 30, 30, 3, 0, 14},
                          Case{"beside the box", box->width + 2, 30, 0, 1, 14},
                          Case{"far up: stops at the top", 30, 30, 0, -100000, 1}}) {
        // turnWheel takes the vertical steps first, while the table lists the sideways steps
        // first.
        player.moveTo(box->x + c.x, box->y + c.y).turnWheel(c.stepsY, c.stepsX);
        const auto frames = player.run(*root);
        EXPECT_EQ(framesReporting(frames, box), 0) << c.what;
        EXPECT_EQ(listBoxFirstRow(*box), c.expectedRow) << c.what;
        EXPECT_EQ(scrollBarGetValue(part(2)), c.expectedRow) << c.what;
        EXPECT_EQ(listBoxGetSelection(*box), 1) << c.what;
        // The bottom row is entry 4 or later, so it is never the selected entry 1 and needs no
        // brackets.
        EXPECT_EQ(shownRows().back(), "Eintrag " + std::to_string(c.expectedRow + 3)) << c.what;
    }

    // A disabled box takes no wheel.
    widgetDisable(*box);
    player.moveTo(box->x + 30, box->y + 30).turnWheel(1);
    player.run(*root);
    EXPECT_EQ(listBoxFirstRow(*box), 1);
}

TEST_F(ListBox, DraggingTheThumbFollowsItToTheLastPage) {
    makeBox(10, 4);
    const Widget& bar = part(2);
    // The press at 3 pixels from the bar's top lands on the thumb. The pointer then leaves the
    // 38-pixel bar far below; the drag has to go on outside it and stop at the last page.
    player.moveTo(centreX(bar), bar.y + 3).pressButton().idle().moveTo(centreX(bar), bar.y + 200).idle(2).releaseButton();
    const auto frames = player.run(*root);
    EXPECT_EQ(framesReporting(frames, box), 0);
    EXPECT_EQ(scrollBarGetValue(bar), 7);
    EXPECT_EQ(listBoxFirstRow(*box), 7);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Eintrag 7", "Eintrag 8", "Eintrag 9", "Eintrag 10"}));
}

TEST_F(ListBox, HoldingTheDownArrowRepeatsOnTheClock) {
    makeBox(12, 4);  // the last page starts at entry 9
    const Widget& down = part(3);
    player.moveTo(centreX(down), centreY(down)).pressButton();
    // Taken before the idle frames are queued, so it is the time of the press and not the end of
    // the script.
    const double pressed = player.clock();
    player.idle(60).releaseButton();

    // One step at the press; the first held frame starts the clock, the next
    // step comes 0.8 s later and then one every 0.05 s, here every second
    // frame of 1/32 s, until the last page.
    const double firstStepAt = pressed + player.pace().clockStep * 27;  // 26 frames of 1/32 s >= 0.8 s
    int frameCount = 0;
    // Updates by hand instead of using run, because the top row has to be checked after every
    // single frame.
    while (display().framesLeft() > 0) {
        guiUpdate(*root, 0, 1);
        EXPECT_EQ(root->clickedWidget, nullptr);
        // Rounds the time down to the 1/32 s grid of the scripted frames, so it can be compared
        // with the times computed above.
        const double polled = std::floor(timerSeconds() * 32) / 32;
        int expected = 1;
        if (polled >= pressed) expected = 2;
        // From the first repeat on, one row is added per two frames. Row 3 is reached at frame 27
        // and row 9 twelve frames later, so the 60 idle frames also cover the stop at the last
        // page.
        if (polled >= firstStepAt)
            expected = std::min(9, 3 + static_cast<int>((polled - firstStepAt) / (2 * player.pace().clockStep)));
        EXPECT_EQ(listBoxFirstRow(*box), expected) << "at " << polled - pressed << " s after the press";
        ++frameCount;
    }
    EXPECT_GT(frameCount, 60);
    EXPECT_EQ(shownRows().back(), "Eintrag 12");
}

TEST_F(ListBox, EntriesAreCutToTheColumnsAndShownInCodePage437) {
    // The entries are Latin-1 bytes. The literals are split after an escape because a hex escape
    // takes in every hex digit that follows, and the next letter, e or b, is one.
    entries = {"",
               "Gr\xF6\xDF"
               "e",
               "\xC4pfel und \xDC"
               "berraschungen"};
    const StringList asGiven = entries;
    columns = 12;
    box = listBoxCreate(*root, 20, 20, columns, 3, &entries);
    widgetShow(*box);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Gr\x94\xE1"
                                                     "e",
                                                     "\x8Epfel und \x9A"
                                                     "b",
                                                     ""}));
    // The two pixels between the last character cell and the frame must stay white: the cut text
    // may not run into them.
    for (int y = rowTop(0); y < rowTop(3); ++y)
        for (int x = box->x + 3 + 12 * 8; x < box->x + 3 + 12 * 8 + 2; ++x)
            EXPECT_EQ(readPixel(x, y), White) << x << "," << y;
    // The conversion and the cut must work on a copy, since the list belongs to the caller.
    EXPECT_EQ(entries, asGiven);
}

TEST_F(ListBox, AChangedTextShowsAtTheNextRedraw) {
    makeBox(5, 3);
    entries[2] = "Neu";
    EXPECT_EQ(shownRows()[1], "Eintrag 2");
    // Nothing was selected before, so this changes no state and serves purely to redraw the rows
    // from the list.
    listBoxSelect(*box, 0);
    EXPECT_EQ(shownRows()[1], "Neu");
}

TEST_F(ListBox, SetListClearsTheSelectionAndScrollsToTheTop) {
    makeBox(10, 4);
    listBoxSelect(*box, 8);
    StringList other = numberedEntries(6);
    other[1] = "Anders";
    listBoxSetList(*box, &other);
    EXPECT_EQ(listBoxGetSelection(*box), 0);
    EXPECT_EQ(listBoxFirstRow(*box), 1);
    EXPECT_EQ(scrollBarGetValue(part(2)), 1);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Anders", "Eintrag 2", "Eintrag 3", "Eintrag 4"}));
    // The range has to follow the new list: 6 entries in 4 rows allow 6 - 4 + 1 = 3 as the last
    // top row, not the 7 of the old one.
    listBoxSelect(*box, 6);
    EXPECT_EQ(scrollBarGetValue(part(2)), 3);

    // Lists without entries: no rows, nothing to select, the bar at 1.
    StringList onlyElementZero{"nie zu sehen"};
    // A null pointer and a list holding just element 0 must behave alike.
    const StringList* withoutEntries[] = {nullptr, &onlyElementZero};
    for (const StringList* empty : withoutEntries) {
        listBoxSetList(*box, empty);
        EXPECT_EQ(shownRows(), (std::vector<std::string>{"", "", "", ""}));
        EXPECT_EQ(scrollBarGetValue(part(2)), 1);
        listBoxSelect(*box, 1);
        player.click(60, rowTop(0) + 4).click(centreX(part(3)), centreY(part(3)));
        const auto frames = player.run(*root);
        EXPECT_EQ(framesReporting(frames, box), 0);
        EXPECT_EQ(listBoxGetSelection(*box), 0);
    }
}

TEST_F(ListBox, ACloseReadByTheNestedUpdateStillReachesTheCaller) {
    makeBox(10, 4);
    // The close button arrives second while the button is held on the box:
    // the box's own update reads it, yet the caller's root is asked to quit.
    player.moveTo(60, rowTop(0) + 4).pressButton().keys({"x", CloseButton}).releaseButton();
    player.run(*root);
    EXPECT_EQ(root->quitRequested, 1);

    // A caller whose update does not allow closing is not asked to quit.
    root->quitRequested = 0;
    // The pointer still rests on the row from the first part, so no move is needed before the
    // press.
    player.pressButton().keys({"x", CloseButton}).releaseButton();
    while (display().framesLeft() > 0)
        guiUpdate(*root, 0, 0);
    EXPECT_EQ(root->quitRequested, 0);
}

TEST_F(ListBox, ShowDisableAndHideActOnTheWholeBox) {
    const Image before = screenImage();
    makeBox(10, 4);
    listBoxSelect(*box, 2);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(part(slot).state, WidgetActive) << slot;
    EXPECT_EQ(readPixel(centreX(part(1)), part(1).y + 2), shadeColour(SchemeAccent, 16));  // the arrow's face

    widgetDisable(*box);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(part(slot).state, WidgetDisabled) << slot;
    const Colour greyText = shadeColour(SchemeFace, -(SchemeShadeStep / 2));
    const int rowEnd = box->x + 2 + 12 * 8;
    EXPECT_EQ(readPixel(box->x + 2, rowTop(0)), SchemeFace);
    // The selection of a disabled box is drawn as a slightly darker face. It covers the text area
    // from offset 3 on, so the pixel at offset 2 above still has the plain face colour.
    EXPECT_EQ(readPixel(rowEnd, rowTop(0)), shadeColour(SchemeFace, -(SchemeShadeStep / 8)));  // entry 2, selected
    EXPECT_EQ(readPixel(rowEnd, rowTop(1)), SchemeFace);
    EXPECT_EQ(testing::textAt(box->x + 3, rowTop(0), 9, greyText), "Eintrag 2");
    EXPECT_EQ(testing::textAt(box->x + 3, rowTop(1), 9, greyText), "Eintrag 3");

    // A disabled box takes no presses, neither on a row nor on an arrow.
    player.click(60, rowTop(2) + 4).click(centreX(part(3)), centreY(part(3)));
    const auto frames = player.run(*root);
    EXPECT_EQ(framesReporting(frames, box), 0);
    EXPECT_EQ(listBoxGetSelection(*box), 2);
    EXPECT_EQ(listBoxFirstRow(*box), 2);

    widgetHide(*box);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(part(slot).state, WidgetHidden) << slot;
    // Hiding has to put back what was on the screen before the box was drawn, pixel for pixel.
    EXPECT_TRUE(screenImage() == before);
}

TEST_F(ListBox, AbsurdSizesAndPositionsAreClamped) {
    entries = numberedEntries(3);
    struct Case {
        int x, y, columns, rows;
    };
    // Zero and negative sizes, sizes and positions at the limits of int, and positions partly off
    // the screen. The last two cases overlap an edge with otherwise ordinary sizes.
    for (const Case& c : {Case{20, 20, 0, 0}, Case{20, 20, -5, -7}, Case{INT_MAX, INT_MIN, INT_MAX, INT_MAX},
                          Case{-30, 370, 1, 1}, Case{500, -10, 100, 2}}) {
        Widget* odd = listBoxCreate(*root, c.x, c.y, c.columns, c.rows, &entries);
        ASSERT_NE(odd, nullptr);
        // At least one column of 8 pixels plus the 21 of frame and bar remains. For the height
        // just the frame of 6 is required, so a box without rows is accepted.
        EXPECT_GE(odd->width, 8 + 21);
        EXPECT_GE(odd->height, 6);
        widgetShow(*odd);
        listBoxSelect(*odd, 3);
        // A box may lie partly or wholly outside, so the click is brought back into 0 ... 511 by 0
        // ... 383 before it is queued.
        player.click(std::clamp(odd->x + 5, 0, 511), std::clamp(odd->y + 5, 0, 383));
        player.run(*root);
        widgetDisable(*odd);
        widgetHide(*odd);
    }
}

}  // namespace
}  // namespace rgui
