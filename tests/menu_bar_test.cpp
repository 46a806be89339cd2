/*
 * Plays scripted mouse input against a menu bar and checks, frame by frame, which drop-down is
 * open and which item is chosen. Menus are defined with menuSet and the bar is shown; mouse steps
 * are then queued through the script and take effect when run() plays them. The outcome is read
 * from the root's fields, such as openMenu, chosenItem and the highlights, and from the screen,
 * often by comparing whole images before and after. Further tests cover the layout numbers, the
 * limits on menu numbers and widths, and the freeing of a root with a menu open.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

// Where a player points: the titles "Text", "Bild" and the disabled "Hilf"
// are 40 pixels wide from x = 16; menu 1's items lie at y 21, 41, 45 and 65.
struct Point {
    int x, y;
};
// Centres of the titles: the first covers x = 16 to 55, so 16 + 20 = 36, and the next two follow
// 40 pixels apart. The bar is 20 rows high, hence y = 10.
constexpr Point TextTitle{36, 10}, BildTitle{76, 10}, HilfTitle{116, 10};
// Middle rows of menu 1's items: Mehr starts at 21 and is 20 high, so 31; the separator covers
// just 41 to 44, so 42.
constexpr Point Mehr{40, 31}, Separator{40, 42}, Rand{40, 55}, Leer{40, 75};
// First items of menus 2 and 3, whose drop-downs start at their titles' x, 56 and 96.
constexpr Point Zoom{80, 31}, Info{120, 31};
// Off the bar and off the drop-downs that defineMenus() leads to.
constexpr Point Nowhere{300, 250};

// The harness's Player, also taking the points above.
class Script {
public:
    // Keeps a reference, so the Player must outlive the Script. Steps queued through either one
    // land in the same queue, and the tests mix both.
    explicit Script(Player& player) : player_(player) {}
    Script& moveTo(Point p) { return moveTo(p.x, p.y); }
    Script& moveTo(int x, int y) {
        player_.moveTo(x, y);
        return *this;
    }
    // Plays as three frames: the move, the press and the release. The expected frame lists below
    // count on that.
    Script& click(Point p) {
        player_.click(p.x, p.y);
        return *this;
    }
    Script& pressButton() {
        player_.pressButton();
        return *this;
    }
    Script& releaseButton() {
        player_.releaseButton();
        return *this;
    }
    Script& idle(int frames = 1) {
        player_.idle(frames);
        return *this;
    }

private:
    Player& player_;
};

// Pixels of a pressed (highlighted) button face's rim.
Colour highlightRim() { return shadeColour(shadeColour(SchemeMenuHighlight, -16), -48); }

// Fixture with a fresh root per test. No menu is defined and no bar shown yet, because several
// tests need to define their own.
class MenuBar : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }

    void defineMenus() {
        // Item number 0 stands for the menu's title; items count from 1.
        menuSet(*root, 1, 0, MenuEnabled, "Text");
        menuSet(*root, 1, 1, MenuEnabled, "Mehr");
        menuSet(*root, 1, 2, MenuSeparator, "");
        menuSet(*root, 1, 3, MenuEnabled | MenuChecked, "Rand");
        // Without MenuEnabled the item is shown but can't be chosen.
        menuSet(*root, 1, 4, 0, "Leer");
        menuSet(*root, 2, 0, MenuEnabled, "Bild");
        menuSet(*root, 2, 1, MenuEnabled, "Zoom");
        // A disabled title over an enabled item, to tell a disabled menu from a disabled item.
        menuSet(*root, 3, 0, 0, "Hilf");
        menuSet(*root, 3, 1, MenuEnabled, "Info");
    }

    // Per frame: the open menu's number (0 for none), then the chosen item
    // as "menu.item" when there is one.
    std::vector<std::string> run() {
        std::vector<std::string> frames;
        // The callback runs once per frame played, so the result has one entry per queued step. It
        // reads the root after that frame's input was handled, which is why a release and the
        // choice it makes share an entry.
        input.run(*root, 0, [&] {
            std::string frame = std::to_string(root->openMenu ? root->openMenu->number : 0);
            if (root->chosenItem)
                frame.append(" ")
                    .append(std::to_string(root->chosenMenuNumber))
                    .append(".")
                    .append(std::to_string(root->chosenItemNumber));
            frames.push_back(frame);
        });
        return frames;
    }

    Script& moveTo(Point p) { return player.moveTo(p); }
    Script& click(Point p) { return player.click(p); }
    // Opens the title's drop-down the way a player clicks it: pressed for a
    // frame or more, then released, leaving the button up.
    void open(Point title) {
        // Four frames, played at once together with whatever was still queued before them. Their
        // results are dropped, so a following run() starts its list with the next step.
        moveTo(title).pressButton().idle().releaseButton();
        run();
    }

    OwnedRoot root;
    // Declared before the script that refers to it: members are built in this order and destroyed
    // in reverse.
    Player input{display()};
    Script player{input};
};

TEST_F(MenuBar, GeometryOfTitlesItemsAndBar) {
    const MenuRecord title1 = menuSet(*root, 1, 0, MenuEnabled, "Text");
    const MenuRecord title2 = menuSet(*root, 2, 0, MenuEnabled, "Bild");
    // The record's pointers are followed below, so a refused definition has to end the test here.
    ASSERT_TRUE(title1.menu && title2.menu);
    EXPECT_EQ(title1.item, nullptr);
    EXPECT_EQ(title1.menu->number, 1);
    EXPECT_EQ(title1.menu->x, 16);
    // Four letters of 8 pixels and 8 more: 4 * 8 + 8 = 40. The next title starts where this one
    // ends, at 16 + 40 = 56.
    EXPECT_EQ(title1.menu->titleWidth, 40);
    EXPECT_EQ(title1.menu->titleHeight, 20);
    EXPECT_EQ(title2.menu->x, 56);

    const MenuRecord first = menuSet(*root, 1, 1, MenuEnabled, "Mehr");
    menuSet(*root, 1, 2, MenuSeparator, "");
    const MenuRecord third = menuSet(*root, 1, 3, MenuEnabled | MenuChecked, "Rand");
    ASSERT_TRUE(first.item && third.item);
    EXPECT_EQ(third.menu, title1.menu);
    const Menu& menu = *title1.menu;
    // The widest caption, 4 * 8 = 32, and 24 more for the check mark column and margins. The
    // height is 20 + 4 + 20 for the rows and 2 for the frame.
    EXPECT_EQ(menu.dropWidth, 56);
    EXPECT_EQ(menu.dropHeight, 46);
    struct Expected {
        int y, height, kind, enabled;
    };
    const Expected expected[] = {{21, 20, ItemPlain, 1}, {41, 4, ItemSeparator, 0}, {45, 20, ItemChecked, 1}};
    int number = 1;
    for (const MenuItem* item = menu.firstItem; item; item = item->next, ++number) {
        SCOPED_TRACE(number);
        // Keeps the index below within the table should the list be longer than three.
        ASSERT_LE(number, 3);
        const Expected& e = expected[number - 1];
        EXPECT_EQ(item->number, number);
        EXPECT_EQ(item->menuNumber, 1);
        // One pixel inside the frame on each side: 16 + 1, and 56 - 2 = 54 wide.
        EXPECT_EQ(item->x, 17);
        EXPECT_EQ(item->width, 54);
        EXPECT_EQ(item->y, e.y);
        EXPECT_EQ(item->height, e.height);
        EXPECT_EQ(item->kind, e.kind);
        EXPECT_EQ(item->enabled, e.enabled);
        EXPECT_EQ(item->menuEnabled, 1);
    }
    EXPECT_EQ(menu.lastItem, third.item);

    // The bar covers rows 0 ... 19; the open drop-down its rectangle below.
    menuBarShow(*root);
    EXPECT_EQ(readPixel(300, 0), shadeColour(SchemeMenuFace, 48));
    EXPECT_EQ(readPixel(300, 19), shadeColour(SchemeMenuFace, -48));
    EXPECT_EQ(readPixel(300, 20), SchemeFace);
    EXPECT_EQ(testing::textAt(20, 2, 4, SchemeMenuText), "Text");
    EXPECT_EQ(testing::textAt(60, 2, 4, SchemeMenuText), "Bild");
    open(TextTitle);
    EXPECT_EQ(readPixel(16, 20), shadeColour(SchemeMenuFace, 96));  // raised frame
    // The last pixel inside the frame, 16 + 56 - 1 across and 20 + 46 - 1 down. The next one
    // diagonally is background again.
    EXPECT_EQ(readPixel(71, 65), shadeColour(SchemeMenuFace, -96));
    EXPECT_EQ(readPixel(72, 66), SchemeFace);
    // Captions start 16 pixels into the item and 2 below its top, whether or not it has a check
    // mark: 17 + 16 = 33, 21 + 2 = 23.
    EXPECT_EQ(testing::textAt(33, 23, 4, SchemeMenuText), "Mehr");
    EXPECT_EQ(testing::textAt(33, 47, 4, SchemeMenuText), "Rand");
    // The check mark of item 3 has its top-left corner at (21, 50).
    EXPECT_EQ(readPixel(22, 54), SchemeMenuText);
    EXPECT_EQ(readPixel(28, 50), SchemeMenuText);
    // 17 + 20 = 37, so column 36 still shows the plain menu face.
    EXPECT_EQ(readPixel(37, 42), shadeColour(SchemeFace, -96));  // separator from x + 20
    EXPECT_EQ(readPixel(37, 43), shadeColour(SchemeFace, 96));
    EXPECT_EQ(readPixel(36, 42), SchemeMenuFace);
}

TEST_F(MenuBar, DefiningALaterTitleCreatesEmptyOnesBeforeIt) {
    const MenuRecord third = menuSet(*root, 3, 0, MenuEnabled, "Drei");
    ASSERT_TRUE(third.menu);
    // The two titles made on the way have no width, so the third starts at 16, where the first one
    // would.
    EXPECT_EQ(third.menu->x, 16);
    ASSERT_TRUE(root->firstMenu && root->firstMenu->next);
    EXPECT_EQ(root->firstMenu->titleWidth, 0);
    EXPECT_EQ(root->firstMenu->next->titleWidth, 0);
    EXPECT_EQ(root->lastMenu, third.menu);
    // Empty titles are never hit; a click where they would be opens "Drei".
    menuSet(*root, 3, 1, MenuEnabled, "Eins");
    menuBarShow(*root);
    // x = 18 is where all three titles begin, which makes it the place where an empty one could
    // wrongly win.
    open({18, 10});
    EXPECT_EQ(root->openMenu, third.menu);
}

TEST_F(MenuBar, PressingATitleOpensOnTheFirstHeldFrameAndStaysOpenAfterTheRelease) {
    defineMenus();
    menuBarShow(*root);
    moveTo(TextTitle).pressButton().idle().releaseButton().idle();
    // Move, press, held, release, idle: the press frame itself still shows 0, the first held frame
    // opens menu 1.
    EXPECT_EQ(run(), (std::vector<std::string>{"0", "0", "1", "1", "1"}));
    EXPECT_EQ(root->highlightedTitle, root->firstMenu);
    EXPECT_EQ(readPixel(16, 1), highlightRim());
}

TEST_F(MenuBar, ATapOnATitleWithoutAHeldFrameOpensItAndLeavesItOpen) {
    defineMenus();
    menuBarShow(*root);
    // Pressed in one frame and released in the next, as the window reports a
    // touchpad tap: the release on the pressed title opens its drop-down.
    const Image closed = screenImage();
    // There is no held frame here, so the menu opens with the release, in the third frame.
    click(TextTitle).idle();
    EXPECT_EQ(run(), (std::vector<std::string>{"0", "0", "1", "1"}));
    EXPECT_EQ(root->highlightedTitle, root->firstMenu);
    EXPECT_EQ(readPixel(16, 1), highlightRim());
    EXPECT_NE(readPixel(16, 30), closed.pixel(16, 30)) << "the drop-down is drawn";

    // A tap on an item chooses it; a tap on the open title closes it again.
    click(Rand).idle();
    EXPECT_EQ(run(), (std::vector<std::string>{"1", "1", "0 1.3", "0"}));
    // The first tap opens menu 2 on its release, the second closes it on its release; in between
    // the menu stays open through the move and the press.
    click(BildTitle).click(BildTitle);
    EXPECT_EQ(run(), (std::vector<std::string>{"0", "0", "2", "2", "2", "0"}));

    // Tapping another title while one is open switches to it as the pointer
    // crosses the bar, and the tap closes it.
    click(TextTitle);
    run();
    click(BildTitle);
    // The move alone already switches from menu 1 to 2. The release then falls on the title of the
    // open menu, which closes it.
    EXPECT_EQ(run(), (std::vector<std::string>{"2", "2", "0"}));

    // Pressed on one title and let go on another before a frame saw it held:
    // nothing opens.
    moveTo(TextTitle).pressButton();
    // Queued directly, because this one frame has to move the pointer and let go of the button
    // together. Through the player these would be two frames, and the title would see the button
    // still down.
    display().queue({BildTitle.x, BildTitle.y, 0, {}, {}});
    EXPECT_EQ(run(), (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(MenuBar, AClickedItemIsChosenFromItsReleaseToTheNextFrameWithTheButtonUp) {
    defineMenus();
    menuBarShow(*root);
    open(TextTitle);
    moveTo(Rand).pressButton().releaseButton().idle(2);
    // The choice comes with the release frame, which closes the drop-down too, and lasts that one
    // frame as the next has the button up.
    EXPECT_EQ(run(), (std::vector<std::string>{"1", "1", "0 1.3", "0", "0"}));

    // A release over the item after dragging from the title chooses it too.
    moveTo(BildTitle).pressButton().idle().moveTo(Zoom).releaseButton();
    // The whole drag is one press: menu 2 opens in the held frame and the release over Zoom
    // chooses it.
    EXPECT_EQ(run(), (std::vector<std::string>{"0", "0", "2", "2", "0 2.1"}));
    ASSERT_TRUE(root->chosenItem);
    // The root points at the menu's own item, not at a copy.
    EXPECT_EQ(root->chosenItem, root->firstMenu->next->firstItem);

    // Pressed again at once: the choice lasts through that frame and its
    // release, and goes with the next frame with the button up.
    player.pressButton().releaseButton().idle();
    // Neither the press nor the release frame counts as button up, so the choice survives both and
    // the program can still read it.
    EXPECT_EQ(run(), (std::vector<std::string>{"0 2.1", "0 2.1", "0"}));
    EXPECT_EQ(root->chosenMenuNumber, 0);
    EXPECT_EQ(root->chosenItemNumber, 0);
}

TEST_F(MenuBar, SeparatorsDisabledItemsAndItemsOfDisabledMenusAreNeverChosen) {
    defineMenus();
    menuBarShow(*root);
    struct Case {
        Point title, item;
        int menu;
    };
    // A separator, a disabled item, and an enabled item under a disabled title.
    for (const Case& c : {Case{TextTitle, Separator, 1}, Case{TextTitle, Leer, 1}, Case{HilfTitle, Info, 3}}) {
        SCOPED_TRACE(c.item.y);
        open(c.title);
        // From here on the name means this string and hides the fixture's function, which is why
        // the menu is opened above.
        const std::string open = std::to_string(c.menu);
        // Clicked, and released there after a drag from the title.
        click(c.item);
        moveTo(c.title).pressButton().idle().moveTo(c.item).releaseButton().idle();
        // Three frames for the click and six for the drag. The drop-down stays open through them
        // and no choice shows up.
        EXPECT_EQ(run(), (std::vector<std::string>{open, open, open, open, open, open, open, open, open}));
        // Closed by hand, since nothing above closes it and the next case presses a title again,
        // which could otherwise close its own menu.
        menuCloseAll(*root);
    }
}

TEST_F(MenuBar, TheDropDownFollowsThePointerAcrossTheTitles) {
    defineMenus();
    menuBarShow(*root);
    // While held, then with the button up; a disabled menu opens too.
    moveTo(TextTitle).pressButton().idle().moveTo(BildTitle).moveTo(HilfTitle).releaseButton();
    moveTo(TextTitle).moveTo(Nowhere).moveTo(BildTitle);
    // The held pointer goes 1, 2, 3 across the titles, and the release on the third leaves it
    // open. With the button up the menu still follows, and pointing away from the bar leaves menu
    // 1 open until the next title is reached.
    EXPECT_EQ(run(), (std::vector<std::string>{"0", "0", "1", "2", "3", "3", "1", "1", "2"}));
    EXPECT_EQ(root->highlightedTitle, root->openMenu);
    // Clicking the open title closes it; the title is then only hovered.
    click(BildTitle);
    // The click's move and press keep it open, its release closes it.
    EXPECT_EQ(run(), (std::vector<std::string>{"2", "2", "0"}));
    EXPECT_EQ(root->highlightedTitle, root->firstMenu->next);
    moveTo(Nowhere);
    run();
    EXPECT_EQ(root->highlightedTitle, nullptr);
}

TEST_F(MenuBar, HeldOverItemsTheHighlightFollowsEnabledItemsOnly) {
    defineMenus();
    menuBarShow(*root);
    moveTo(TextTitle).pressButton().idle().moveTo(Mehr);
    run();
    // Kept as a pointer to reach Rand through the list below: the separator lies between, so that
    // is two steps on.
    const MenuItem* mehr = root->firstMenu->firstItem;
    EXPECT_EQ(root->highlightedItem, mehr);
    // One pixel inside the item at (17, 21), on the rim of its highlighted face. The same spot of
    // Rand is (18, 46).
    EXPECT_EQ(readPixel(18, 22), highlightRim());
    moveTo(Rand);
    run();
    EXPECT_EQ(root->highlightedItem, mehr->next->next);
    EXPECT_EQ(readPixel(18, 22), SchemeMenuFace);
    EXPECT_EQ(readPixel(18, 46), highlightRim());
    moveTo(Nowhere);
    // The button is still held here, so the highlight goes because the pointer left the items, not
    // because of a release.
    run();
    EXPECT_EQ(root->highlightedItem, nullptr);
    EXPECT_EQ(readPixel(18, 46), SchemeMenuFace);
}

TEST_F(MenuBar, PressOutsideClosesTheDropDownAndReachesTheWidgetBelow) {
    defineMenus();
    Widget* button = buttonCreate(*root, 200, 200, 100, 30, "Knopf");
    widgetShow(*button);
    menuBarShow(*root);
    open(TextTitle);
    player.moveTo(250, 215).pressButton();
    // The press closes the drop-down in its own frame, and that same press reaches the button, so
    // the user need not press twice.
    EXPECT_EQ(run(), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(button->pressed, 1);
    player.releaseButton();
    run();
    EXPECT_EQ(root->clickedWidget, button);
    EXPECT_EQ(root->highlightedTitle, nullptr);
}

TEST_F(MenuBar, WidgetsUnderAnOpenDropDownGetNothing) {
    defineMenus();
    // Covers x 20 to 219 and y 50 to 89, so both Leer at (40, 75) and Rand at (40, 55) lie over
    // it.
    Widget* button = buttonCreate(*root, 20, 50, 200, 40, "Darunter");
    widgetShow(*button);
    menuBarShow(*root);
    open(TextTitle);
    // A disabled item over the button, then a choice over it.
    click(Leer).click(Rand).idle();
    std::vector<std::string> frames;
    // Run with its own callback, because the button must stay untouched in each frame, the one
    // that closes the menu included, and not just at the end.
    input.run(*root, 0, [&] {
        EXPECT_EQ(button->pressed, 0);
        EXPECT_EQ(root->clickedWidget, nullptr);
        frames.push_back(root->openMenu ? "open" : root->chosenItem ? "chosen" : "-");
    });
    EXPECT_EQ(frames, (std::vector<std::string>{"open", "open", "open", "open", "open", "chosen", "-"}));
}

TEST_F(MenuBar, ClosingPutsBackExactlyTheScreenUnderTheDropDownAndHidingTheBar) {
    // A pattern in which every pixel differs from its neighbours.
    lockScreen();
    // Neighbours differ by 7919 across and 104729 down, so a background put back even one pixel
    // off would show. The sum stays near 44 million at most and fits an int; bits beyond the
    // colour's 24 vanish in the opaque top byte.
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x)
            drawPixel(x, y, 0xFF000000u | static_cast<Colour>(x * 7919 + y * 104729));
    unlockScreen();
    const Image original = screenImage();
    defineMenus();
    menuBarShow(*root);
    // Takes the pointer off the titles first, so that the image kept for comparison has no
    // highlight in it.
    moveTo(Nowhere);
    run();
    const Image withBar = screenImage();

    open(TextTitle);
    click(Mehr).moveTo(Nowhere);  // chosen, closed, title no longer hovered
    run();
    EXPECT_TRUE(screenImage() == withBar);

    open(BildTitle);
    moveTo(Zoom);
    run();
    // Closed in the middle of things, with an item under the pointer. The highlights and the mode
    // must be reset along with the drop-down, or they would point into a menu that is no longer
    // shown.
    menuCloseAll(*root);
    EXPECT_TRUE(screenImage() == withBar);
    EXPECT_EQ(root->openMenu, nullptr);
    EXPECT_EQ(root->highlightedTitle, nullptr);
    EXPECT_EQ(root->highlightedItem, nullptr);
    EXPECT_EQ(root->menuMode, 0);

    // Shown twice, the bar still puts back what lay under it first.
    menuBarShow(*root);
    menuBarShow(*root);
    menuBarHide(*root);
    EXPECT_TRUE(screenImage() == original);
    EXPECT_EQ(root->menuBarShown, 0);
}

TEST_F(MenuBar, HidingTheBarClosesTheOpenDropDownAndForgetsTheChoice) {
    defineMenus();
    Widget* button = buttonCreate(*root, 200, 200, 100, 30, "Knopf");
    widgetShow(*button);
    const Image original = screenImage();
    menuBarShow(*root);
    open(TextTitle);
    click(Mehr);
    run();
    // The choice is still standing after the release frame; without it the checks after hiding
    // would prove nothing.
    ASSERT_TRUE(root->chosenItem);
    menuBarHide(*root);
    EXPECT_EQ(root->chosenItem, nullptr);
    EXPECT_EQ(root->chosenMenuNumber, 0);
    EXPECT_TRUE(screenImage() == original);

    menuBarShow(*root);
    open(BildTitle);
    // This time the bar is hidden with its drop-down open, so two saved backgrounds have to go
    // back, the drop-down's as well as the bar's.
    menuBarHide(*root);
    EXPECT_EQ(root->openMenu, nullptr);
    EXPECT_TRUE(screenImage() == original);
    // The widgets get their input again.
    player.click({250, 215});
    run();
    EXPECT_EQ(root->clickedWidget, button);
}

TEST_F(MenuBar, APressThatLeftATitleDoesNotOpenAMenuWhenALaterPressIsDraggedOverTheBar) {
    defineMenus();
    Widget* button = buttonCreate(*root, 200, 200, 100, 30, "Knopf");
    widgetShow(*button);
    menuBarShow(*root);
    // Pressed on a title but gone in the next frame, so no held frame ever saw the pointer there.
    // The press must be forgotten by the time of the second one.
    moveTo(TextTitle).pressButton().moveTo(Nowhere).releaseButton();
    // The second press starts on the button and is held over a title for two frames, which would
    // open the menu if the first press still counted.
    player.moveTo(250, 215).pressButton().moveTo(BildTitle.x, BildTitle.y).idle().releaseButton();
    const std::vector<std::string> frames = run();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(frames.empty());
    for (const std::string& frame : frames)
        EXPECT_EQ(frame, "0");
    EXPECT_EQ(button->pressed, 0);
}

TEST_F(MenuBar, ChangingTheOpenMenusGeometryKeepsTheScreenUnderItIntact) {
    defineMenus();
    menuBarShow(*root);
    const Image closed = screenImage();
    open(BildTitle);
    // Title 1 grows, so menu 2 moves right by 40 pixels.
    menuSet(*root, 1, 0, MenuEnabled, "Textdatei");
    // Nine letters make the title 9 * 8 + 8 = 80 wide instead of 40, and the open menu moves from
    // 56 to 96. It is redrawn there at once, as the frame's corner shows.
    EXPECT_EQ(root->openMenu->x, 96);
    EXPECT_EQ(readPixel(96, 20), shadeColour(SchemeMenuFace, 96));
    // The open menu gets a wider item.
    menuSet(*root, 2, 2, MenuEnabled, "Sehr breit");
    // Ten letters: 10 * 8 + 24 = 104. The new item is the second, so its text lies at x = 96 + 1 +
    // 16 = 113 and y = 41 + 2 = 43.
    EXPECT_EQ(root->openMenu->dropWidth, 104);
    EXPECT_EQ(testing::textAt(113, 43, 10, SchemeMenuText), "Sehr breit");
    moveTo({120, 50});
    run();
    menuCloseAll(*root);
    // Starts below the bar, whose own look changed with the longer title. ASSERT stops at the
    // first wrong pixel; there are 364 * 512 of them to report otherwise.
    for (int y = 20; y < 384; ++y)
        for (int x = 0; x < 512; ++x)
            ASSERT_EQ(readPixel(x, y), closed.pixel(x, y)) << x << ", " << y;
}

TEST_F(MenuBar, RedefiningAnItemOfTheOpenMenuInPlaceDrawsNothing) {
    defineMenus();
    menuBarShow(*root);
    open(TextTitle);
    moveTo(Mehr);
    run();
    const Image before = screenImage();
    // Same width, same kind of row: the drop-down keeps its size and place.
    menuSet(*root, 1, 1, MenuEnabled | MenuChecked, "Alle");
    // Leer becomes enabled, which changes the menu's data as well but not its size.
    menuSet(*root, 1, 4, MenuEnabled, "Voll");
    EXPECT_TRUE(before == screenImage());
    // The item is changed in place and not replaced, so the root's pointer to it stays good.
    EXPECT_EQ(root->highlightedItem, root->openMenu->firstItem);
}

TEST_F(MenuBar, DropDownsReachingPastTheScreenEdgeSaveAndDrawOnlyWhatIsOnIt) {
    // Twelve titles of 40 pixels: title 13 starts at x = 496, title 14 at 536.
    for (int m = 1; m <= 14; ++m)
        menuSet(*root, m, 0, MenuEnabled, "Menu");
    // The height is 30 * 20 + 2 for the frame, far more than the 364 rows below the bar.
    for (int i = 1; i <= 30; ++i)  // 602 pixels tall
        menuSet(*root, 13, i, MenuEnabled, "Eintrag");
    menuSet(*root, 14, 1, MenuEnabled, "Weg");
    menuBarShow(*root);
    const Image closed = screenImage();

    Menu* edge = root->firstMenu;
    while (edge->number != 13)
        edge = edge->next;
    ASSERT_EQ(edge->x, 496);
    open({505, 10});
    ASSERT_EQ(root->openMenu, edge);
    ASSERT_TRUE(edge->dropBackground);
    // What is saved is the part on the screen: 512 - 496 = 16 columns and 384 - 20 = 364 rows.
    EXPECT_EQ(edge->dropBackground->width(), 16);
    EXPECT_EQ(edge->dropBackground->height(), 364);
    EXPECT_EQ(readPixel(496, 20), shadeColour(SchemeMenuFace, 96));
    // Moves the highlight over rows cut off by the edges, so that redrawing them is also covered
    // by the comparison below.
    moveTo({505, 370}).moveTo({505, 200});
    run();
    click(Nowhere);
    run();
    EXPECT_EQ(root->openMenu, nullptr);
    EXPECT_TRUE(screenImage() == closed);

    // Beyond the edge nothing is saved or drawn.
    Menu* beyond = root->lastMenu;
    ASSERT_EQ(beyond->x, 536);
    // The title lies off the screen and can't be pointed at, so the open and close calls are made
    // directly, in the order the bar would need. With nothing to save, closing has to cope with a
    // null background.
    beyond->onOpen(root.get(), beyond);
    EXPECT_EQ(beyond->dropBackground, nullptr);
    beyond->onClose(root.get(), beyond);
    EXPECT_TRUE(screenImage() == closed);
}

TEST_F(MenuBar, AbsurdNumbersAndCaptionsAreRefusedOrBounded) {
    for (const auto& [m, i] : std::vector<std::pair<int, int>>{{0, 0},
                                                               {-1, 1},
                                                               {MaxMenus + 1, 0},
                                                               {INT_MAX, 1},
                                                               {INT_MIN, 0},
                                                               {1, -1},
                                                               {1, MaxMenuItems + 1},
                                                               {1, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(m) + "." + std::to_string(i));
        const MenuRecord record = menuSet(*root, m, i, MenuEnabled, "X");
        EXPECT_EQ(record.menu, nullptr);
        EXPECT_EQ(record.item, nullptr);
        // A refused call must not leave menus behind that it made on the way to the number.
        EXPECT_EQ(root->firstMenu, nullptr);
        EXPECT_EQ(menuItemIsChecked(*root, m, i), 0);
    }
    // The largest numbers still accepted. This also creates the menus before the last, and the
    // checks below rely on menu 1 having a next one.
    const MenuRecord last = menuSet(*root, MaxMenus, MaxMenuItems, MenuEnabled | MenuChecked, "Z");
    ASSERT_TRUE(last.item);
    EXPECT_EQ(last.menu->number, MaxMenus);
    EXPECT_EQ(last.item->number, MaxMenuItems);
    EXPECT_EQ(menuItemIsChecked(*root, MaxMenus, MaxMenuItems), 1);

    const std::string endless(100000, 'W');
    const MenuRecord wide = menuSet(*root, 1, 0, MenuEnabled, endless);
    menuSet(*root, 1, 1, MenuEnabled, endless);
    // 100000 letters would come to 800000 pixels and more; title and drop-down both stop at the
    // limit, which also keeps the next title's x in bounds.
    EXPECT_EQ(wide.menu->titleWidth, MaxMenuWidth);
    EXPECT_EQ(wide.menu->dropWidth, MaxMenuWidth);
    EXPECT_EQ(wide.menu->next->x, 16 + MaxMenuWidth);
    menuBarShow(*root);
    open({300, 10});
    EXPECT_EQ(root->openMenu, wide.menu);
    // The drop-down runs past the right edge, so the saved part ends there.
    EXPECT_EQ(wide.menu->dropBackground->width(), 512 - 16);
    menuCloseAll(*root);
}

TEST_F(MenuBar, CheckedItemsAreKnownByNumber) {
    menuSet(*root, 2, 3, MenuEnabled | MenuChecked, "Gitter");
    EXPECT_EQ(menuItemIsChecked(*root, 2, 3), 1);
    EXPECT_EQ(menuItemIsChecked(*root, 2, 2), 0);  // created, never defined
    // Menu 1 came into being with menu 2 but has no items. The remaining queries ask for an item,
    // a menu and a number that don't exist, and get 0 as well.
    EXPECT_EQ(menuItemIsChecked(*root, 1, 3), 0);
    EXPECT_EQ(menuItemIsChecked(*root, 2, 4), 0);
    EXPECT_EQ(menuItemIsChecked(*root, 3, 1), 0);
    EXPECT_EQ(menuItemIsChecked(*root, 0, 3), 0);
    // Defining the item again replaces its flags, so leaving out MenuChecked takes the mark away.
    menuSet(*root, 2, 3, MenuEnabled, "Gitter");
    EXPECT_EQ(menuItemIsChecked(*root, 2, 3), 0);
    // The separator flag wins over the check mark, and the caption given with it is dropped.
    menuSet(*root, 2, 3, MenuChecked | MenuSeparator, "Gitter");
    EXPECT_EQ(menuItemIsChecked(*root, 2, 3), 0);
    const MenuItem* separator = root->lastMenu->lastItem;
    EXPECT_EQ(separator->kind, ItemSeparator);
    EXPECT_EQ(separator->enabled, 0);
    EXPECT_EQ(separator->caption, "");
}

TEST_F(MenuBar, DestroyingARootFreesItsMenusOpenDropDownAndBarOnce) {
    GuiRoot* other = guiCreateRoot();
    ASSERT_TRUE(other);
    // Also creates two menus and four items on the way, which have to be freed too although they
    // were never defined.
    menuSet(*other, 3, 5, MenuEnabled, "Eintrag");
    menuSet(*other, 1, 0, MenuEnabled, "Eins");
    menuSet(*other, 1, 1, MenuEnabled, "Unter");
    menuBarShow(*other);
    // This root has no player, so the mouse state is set by hand and dispatched as two frames:
    // pressed on the title, which covers x = 16 to 55, then held, which opens it.
    other->mouseX = 30;
    other->mouseY = 10;
    other->buttonLeft = ButtonPressed;
    menuDispatch(*other);
    other->buttonLeft = ButtonHeld;
    menuDispatch(*other);
    // Makes sure that the drop-down and both saved backgrounds exist when the root goes, as they
    // are what could leak.
    ASSERT_TRUE(other->openMenu && other->openMenu->dropBackground && other->barBackground);
    guiDestroyRoot(other);  // the sanitizer build reports any leak or second free
}

TEST_F(MenuBar, OpenDropDownWithCheckedSeparatedAndDisabledItems) {
    // Lies partly under the drop-down, so the picture also shows how the menu covers a widget.
    Widget* button = buttonCreate(*root, 40, 50, 200, 40, "Darunter");
    widgetShow(*button);
    defineMenus();
    menuSet(*root, 1, 5, MenuEnabled, "Ende");
    menuBarShow(*root);
    open(TextTitle);
    // With the button up, pointing at an item highlights it, so the picture holds a highlighted
    // row beside the checked, disabled and plain ones.
    moveTo(Mehr);
    run();
    EXPECT_TRUE(testing::screenMatchesReference("menu_open"));
}

}  // namespace
}  // namespace rgui
