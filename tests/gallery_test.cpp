#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>
#include <string>
#include <vector>

#include <rgui/display/accessibility.hpp>
#include <rgui/display/image.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include "demo/gallery_screen.hpp"
#include <rgui/testing/gtest.hpp>

namespace gallery {
namespace {

using rgui::testing::centreX;
using rgui::testing::centreY;
using rgui::testing::Enter;
using rgui::testing::Player;
using rgui::testing::textAt;

constexpr rgui::Colour Black = 0x00000000;

// The state or value the gallery writes to the right of a widget.
std::string besideText(const rgui::Widget* widget, int cells) {
    return textAt(widget->x + widget->width + 8, widget->y + (widget->height - rgui::FontHeight) / 2, cells, Black);
}

// The gallery as main() runs it, on the headless display. Each test starts
// on the first page.
class GalleryTour : public rgui::testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        ASSERT_TRUE(galleryShowPage(gallery, PageButtons));
    }
    // Runs main()'s loop until the script is used up; false once the
    // gallery has quit.
    bool play() {
        while (display().framesLeft() > 0) {
            rgui::guiUpdate(*gallery.root, 0, 1);
            if (!galleryHandle(gallery)) return false;
            rgui::sleepMs(10);
        }
        return true;
    }
    // The bar's records, where a user finds the titles and items on screen.
    const rgui::Menu& title(int menuNumber) {
        const rgui::Menu* menu = gallery.root->firstMenu;
        while (menu && menu->number != menuNumber)
            menu = menu->next;
        if (!menu) throw std::runtime_error("no menu " + std::to_string(menuNumber));
        return *menu;
    }
    static std::u8string_view u8(const std::string& text) {
        return std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size());
    }
    const rgui::MenuItem& item(int menuNumber, int itemNumber) {
        const rgui::MenuItem* found = title(menuNumber).firstItem;
        while (found && found->number != itemNumber)
            found = found->next;
        if (!found) throw std::runtime_error("no item " + std::to_string(itemNumber));
        return *found;
    }
    // A user's way through a menu: press its title, slide down to the item,
    // let go there.
    void choose(int menuNumber, int itemNumber) {
        // The menus keep their captions in UTF-8.
        player.chooseMenuItem(*gallery.root, u8(title(menuNumber).caption), u8(item(menuNumber, itemNumber).caption));
    }
    void showPage(int page) { ASSERT_TRUE(galleryShowPage(gallery, page)); }

    Gallery gallery;
    Player player{display()};
};

TEST_F(GalleryTour, EveryPageMatchesItsReference) {
    const char* names[PageCount + 1] = {"",           "gallery_buttons",    "gallery_values",
                                        "gallery_lists", "gallery_characters", "gallery_choices"};
    for (int page = PageButtons; page <= PageCount; ++page) {
        showPage(page);
        EXPECT_TRUE(rgui::testing::screenMatchesReference(names[page])) << "page " << page;
    }
}

// The schemes besides the default, by the names their pictures carry.
struct OtherScheme {
    const char* name;
    bool dark;
    bool moreContrast;
    rgui::Appearance wish() const {
        rgui::Appearance appearance;
        appearance.prefersDark = dark;
        appearance.prefersMoreContrast = moreContrast;
        return appearance;
    }
};
const OtherScheme OtherSchemes[] = {{"dark", true, false}, {"contrast_light", false, true}, {"contrast_dark", true, true}};
const char* const PagePictures[PageCount + 1] = {"", "gallery_buttons", "gallery_values", "gallery_lists",
                                                 "gallery_characters", "gallery_choices"};

TEST_F(GalleryTour, EveryPageStartedInAnotherSchemeMatchesItsReference) {
    for (const OtherScheme& scheme : OtherSchemes) {
        display().setAppearance(scheme.wish());
        applyDefaultScheme();
        for (int page = PageButtons; page <= PageCount; ++page) {
            showPage(page);
            EXPECT_TRUE(rgui::testing::screenMatchesReference(std::string(PagePictures[page]) + "_" + scheme.name))
                << "page " << page;
        }
    }
}

TEST_F(GalleryTour, EveryPageFollowsTheSystemLiveToTheSamePicture) {
    for (const OtherScheme& scheme : OtherSchemes)
        for (int page = PageButtons; page <= PageCount; ++page) {
            display().setAppearance({});
            applyDefaultScheme();
            showPage(page);
            display().setAppearance(scheme.wish());
            player.idle();
            ASSERT_TRUE(play());
            EXPECT_TRUE(rgui::testing::screenMatchesReference(std::string(PagePictures[page]) + "_" + scheme.name))
                << "page " << page;
            display().setAppearance({});
            player.idle();
            ASSERT_TRUE(play());
            EXPECT_TRUE(rgui::testing::screenMatchesReference(PagePictures[page])) << "page " << page << " and back";
        }
}

TEST_F(GalleryTour, ButtonsTextFieldTogglesAndCheckBoxesWriteTheirState) {
    const ButtonsPage& page = gallery.buttons;
    player.click(*page.activeButton).click(*page.activeButton);
    player.click(*page.textField).type("!").press(Enter);
    player.click(*page.toggles[0]).click(*page.toggles[1]);
    // A check box also flips when its caption is clicked.
    player.click(*page.checks[0]).click(page.checks[1]->x + page.checks[1]->width - 4, centreY(*page.checks[1]));
    // Disabled widgets take no clicks.
    player.click(*page.disabledButton).click(*page.disabledToggle).click(*page.disabledCheck);
    ASSERT_TRUE(play());

    EXPECT_EQ(textAt(8, 76, 9, Black), "Clicks: 2");
    EXPECT_EQ(textAt(8, 144, 6, Black),
              "Gr\x94\xE1"
              "e!");
    EXPECT_EQ(besideText(page.toggles[0], 3), "on ");
    EXPECT_EQ(besideText(page.toggles[1], 3), "off");
    EXPECT_EQ(besideText(page.checks[0], 9), "unchecked");
    EXPECT_EQ(besideText(page.checks[1], 9), "checked  ");
    EXPECT_EQ(rgui::widgetPressed(*page.disabledToggle), 1);
    EXPECT_EQ(rgui::widgetPressed(*page.disabledCheck), 1);
    EXPECT_EQ(gallery.values.clicks, 2);
}

TEST_F(GalleryTour, ArrowButtonsStepTheNumberAndRepeatWhileHeld) {
    showPage(PageValues);
    const ValuesPage& page = gallery.valueWidgets;
    player.click(*page.right).click(*page.up).click(*page.smallRight);
    ASSERT_TRUE(play());
    EXPECT_EQ(textAt(28, 44, 2, Black), "53");

    player.click(*page.down).click(*page.smallLeft).click(*page.disabledLeft);
    ASSERT_TRUE(play());
    EXPECT_EQ(textAt(28, 44, 2, Black), "51");

    // Held for a second (10 ms a frame): the press, one step 0.8 s after
    // the first held frame, then one every 0.05 s.
    player.moveTo(centreX(*page.left), centreY(*page.left)).pressButton().idle(100).releaseButton();
    ASSERT_TRUE(play());
    const int held = 51 - gallery.values.stepper;
    EXPECT_GE(held, 5);
    EXPECT_LE(held, 7);

    // The number stays within 0 ... 99.
    player.moveTo(centreX(*page.left), centreY(*page.left)).pressButton().idle(400).releaseButton();
    ASSERT_TRUE(play());
    EXPECT_EQ(textAt(28, 44, 2, Black), " 0");
}

TEST_F(GalleryTour, SlidersAndScrollBarsShowTheirValues) {
    showPage(PageValues);
    const ValuesPage& page = gallery.valueWidgets;
    // A press beside the thumb steps a slider by one, a scroll bar by a page.
    player.click(page.horizontalSlider->x + page.horizontalSlider->width - 3, centreY(*page.horizontalSlider));
    player.click(centreX(*page.verticalSlider), page.verticalSlider->y + 2);
    player.click(page.horizontalBar->x + page.horizontalBar->width - 3, centreY(*page.horizontalBar));
    player.click(centreX(*page.verticalBar), page.verticalBar->y + 2);
    // Nothing moves on the disabled ones.
    player.click(*page.disabledHorizontalSlider).click(*page.disabledVerticalBar);
    ASSERT_TRUE(play());
    EXPECT_EQ(besideText(page.horizontalSlider, 3), "26 ");
    EXPECT_EQ(besideText(page.verticalSlider, 3), "74 ");
    EXPECT_EQ(besideText(page.horizontalBar, 3), "11 ");
    EXPECT_EQ(besideText(page.verticalBar, 3), "31 ");

    // Dragging a thumb past the end gives the end of the range.
    const int sliderThumb = page.horizontalSlider->x + rgui::sliderGetThumb(*page.horizontalSlider) + 5;
    player.moveTo(sliderThumb, centreY(*page.horizontalSlider)).pressButton();
    player.moveTo(500, centreY(*page.horizontalSlider)).releaseButton();
    const int barThumb = page.verticalBar->y + scrollBarGetThumb(*page.verticalBar) + 3;
    player.moveTo(centreX(*page.verticalBar), barThumb).pressButton();
    player.moveTo(centreX(*page.verticalBar), 380).releaseButton();
    ASSERT_TRUE(play());
    EXPECT_EQ(besideText(page.horizontalSlider, 3), "100");
    EXPECT_EQ(besideText(page.verticalBar, 3), "91 ");
    EXPECT_EQ(rgui::sliderGetValue(*page.disabledHorizontalSlider), 60);
    EXPECT_EQ(rgui::scrollBarGetValue(*page.disabledVerticalBar), 1);
}

TEST_F(GalleryTour, ListBoxSelectionAndListViewPositionAreShownBelowThem) {
    showPage(PageLists);
    const ListsPage& page = gallery.lists;
    EXPECT_EQ(textAt(8, 312, 14, Black), "Selected: none");
    EXPECT_EQ(textAt(190, 312, 19, Black), "Top row 1, column 1");

    // The lists are composites: each of their frames polls the pointer twice.
    rgui::testing::Player user(display(), rgui::testing::compositePace());
    const int rowHeight = rgui::FontHeight;
    user.click(page.listBox->x + 20, page.listBox->y + 3 + 2 * rowHeight + 4);  // the third row
    ASSERT_TRUE(play());
    EXPECT_EQ(rgui::listBoxGetSelection(*page.listBox), 3);
    EXPECT_EQ(textAt(8, 312, 15, Black), "Selected: \x8Erger");

    // The down arrow scrolls the view by a row, the bottom bar by a page.
    const rgui::Widget& view = *page.listView;
    user.click(view.x + view.width - 8, view.y + view.height - 15 - 8);
    user.click(view.x + view.width - 15 - 20, view.y + view.height - 8);
    ASSERT_TRUE(play());
    EXPECT_EQ(rgui::listViewFirstRow(view), 2);
    EXPECT_EQ(rgui::listViewFirstColumn(view), 38);
    EXPECT_EQ(textAt(190, 312, 21, Black), "Top row 2, column 38 ");
}

TEST_F(GalleryTour, TheMenuSwitchesPagesAndKeepsWhatTheUserSet) {
    player.click(*gallery.buttons.toggles[0]);
    choose(MenuPage, PageValues);
    ASSERT_TRUE(play());
    ASSERT_EQ(gallery.page, PageValues);
    EXPECT_EQ(gallery.buttons.activeButton, nullptr);
    EXPECT_TRUE(rgui::menuItemIsChecked(*gallery.root, MenuPage, PageValues));
    EXPECT_FALSE(rgui::menuItemIsChecked(*gallery.root, MenuPage, PageButtons));
    player.click(*gallery.valueWidgets.right);
    choose(MenuPage, PageLists);
    choose(MenuPage, PageButtons);
    ASSERT_TRUE(play());
    ASSERT_EQ(gallery.page, PageButtons);
    EXPECT_EQ(rgui::widgetPressed(*gallery.buttons.toggles[0]), 1);
    EXPECT_EQ(besideText(gallery.buttons.toggles[0], 3), "on ");
    EXPECT_EQ(gallery.values.stepper, 51);
}

TEST_F(GalleryTour, TheCheckedItemHidesAndShowsTheDisabledWidgets) {
    showPage(PageValues);
    const rgui::Image withDisabled = rgui::screenImage();
    choose(MenuView, ItemShowDisabled);
    ASSERT_TRUE(play());
    EXPECT_FALSE(rgui::menuItemIsChecked(*gallery.root, MenuView, ItemShowDisabled));
    EXPECT_EQ(gallery.valueWidgets.disabledHorizontalSlider->state, rgui::WidgetHidden);
    const rgui::Image hidden = rgui::screenImage();

    // Hiding puts back what lay under them: the page as built without them.
    showPage(PageValues);
    EXPECT_TRUE(rgui::screenImage() == hidden);

    choose(MenuView, ItemShowDisabled);
    ASSERT_TRUE(play());
    EXPECT_TRUE(rgui::menuItemIsChecked(*gallery.root, MenuView, ItemShowDisabled));
    EXPECT_TRUE(rgui::screenImage() == withDisabled);
}

TEST_F(GalleryTour, TheMessageItemShowsABoxThatHoldsTheInputAndPutsThePageBack) {
    const rgui::Image page = rgui::screenImage();
    // While the box is up a click on the page's button reaches nothing;
    // Enter chooses the box's first button and the box goes.
    choose(MenuView, ItemMessage);
    player.click(*gallery.buttons.activeButton).press(Enter);
    ASSERT_TRUE(play());
    EXPECT_EQ(gallery.values.clicks, 0);
    EXPECT_TRUE(rgui::screenImage() == page);

    player.click(*gallery.buttons.activeButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(gallery.values.clicks, 1);
}

TEST_F(GalleryTour, TheDisabledMenuOffersNothingAndQuitEnds) {
    // The "Hilfe" menu opens greyed; letting go on its item chooses nothing.
    choose(MenuHelp, 1);
    // A release followed at once by a press must not act twice.
    const rgui::MenuItem& showDisabled = item(MenuView, ItemShowDisabled);
    player.moveTo(title(MenuView).x + 8, 8).pressButton().idle();
    player.moveTo(showDisabled.x + 20, showDisabled.y + 4).releaseButton().pressButton().releaseButton();
    ASSERT_TRUE(play());
    EXPECT_EQ(gallery.values.showDisabled, 0);
    EXPECT_EQ(gallery.page, PageButtons);

    choose(MenuPage, ItemQuit);
    EXPECT_FALSE(play());
}

TEST_F(GalleryTour, TheFocusDoesNotOutliveItsPage) {
    player.click(*gallery.buttons.textField).type("ab");
    ASSERT_TRUE(play());
    ASSERT_EQ(gallery.root->focusWidget, gallery.buttons.textField);
    choose(MenuPage, PageCharacters);
    player.type("cd").press(Enter);
    ASSERT_TRUE(play());
    EXPECT_EQ(gallery.root->focusWidget, nullptr);
    // What was typed before the switch is kept; nothing after it arrives.
    choose(MenuPage, PageButtons);
    ASSERT_TRUE(play());
    EXPECT_EQ(rgui::textFieldText(*gallery.buttons.textField),
              "Gr\x94\xE1"
              "eab");
}

TEST_F(GalleryTour, TheWindowsCloseButtonEnds) {
    player.press(rgui::testing::CloseButton);
    EXPECT_FALSE(play());
}

// Every page by F10 and the menu keys, and on each page every widget by Tab,
// each answering its keys: a report, or for the list view a scroll.
TEST_F(GalleryTour, EveryPageAndWidgetByKeyboardAlone) {
    using rgui::testing::DownArrow;
    using rgui::testing::F10;
    using rgui::testing::RightArrow;
    using rgui::testing::Tab;
    const auto keyFrames = [&](const std::vector<std::string>& keys) {
        Player keyboard(display());
        for (const std::string& key : keys) keyboard.press(key);
        std::vector<const rgui::Widget*> clicked;
        while (display().framesLeft() > 0) {
            rgui::guiUpdate(*gallery.root, 0, 1);
            clicked.push_back(gallery.root->clickedWidget);
            EXPECT_TRUE(galleryHandle(gallery));
        }
        return clicked;
    };
    for (int page = PageButtons; page <= PageCharacters; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        if (page != PageButtons) {
            // F10 lights the first page's item; Down walks on to this one.
            std::vector<std::string> keys{F10};
            for (int other = PageButtons; other < page; ++other) keys.push_back(DownArrow);
            keys.push_back(Enter);
            keyFrames(keys);
        }
        ASSERT_EQ(gallery.page, page);
        std::vector<rgui::Widget*> focusable;
        for (rgui::Widget* w = gallery.root->firstWidget; w; w = w->next)
            if (rgui::widgetFocusable(*w)) focusable.push_back(w);
        if (page != PageCharacters) {
            EXPECT_FALSE(focusable.empty());
        }
        for (rgui::Widget* expected : focusable) {
            keyFrames({Tab});
            rgui::Widget* focus = rgui::guiFocusWidget(*gallery.root);
            ASSERT_EQ(focus, expected);
            const bool isView = focus == gallery.lists.listView;
            const int row = isView ? rgui::listViewFirstRow(*focus) : 0;
            const auto clicked = keyFrames({" ", RightArrow, DownArrow, Enter});
            if (isView)
                EXPECT_NE(rgui::listViewFirstRow(*focus), row);
            else
                EXPECT_NE(std::find(clicked.begin(), clicked.end(), focus), clicked.end());
        }
    }
    EXPECT_EQ(gallery.values.clicks, 1);
    EXPECT_NE(gallery.values.listSelection, 0);
}

// Every control on every page is read with a name, and the menus with it; a
// reader turns the page through the menu's action.
TEST_F(GalleryTour, EveryControlOnEveryPageHasANameAndTheMenusAreRead) {
    const std::function<void(const rgui::AccessNode&, int, std::vector<std::string>&)> collect =
        [&](const rgui::AccessNode& node, int page, std::vector<std::string>& unnamed) {
            if (node.role != rgui::AccessRole::Separator && node.role != rgui::AccessRole::MenuBar &&
                node.name.empty())
                unnamed.push_back("page " + std::to_string(page) + ": " + rgui::accessRoleName(node.role));
            for (const rgui::AccessNode& child : node.children) collect(child, page, unnamed);
        };
    std::vector<std::string> unnamed;
    for (int page = PageButtons; page <= PageCount; ++page) {
        showPage(page);
        player.idle();
        ASSERT_TRUE(play());
        for (const rgui::AccessNode& node : rgui::accessTree().nodes) collect(node, page, unnamed);
        // Every widget the page put on its root, the disabled ones too, and
        // the menu bar.
        std::size_t pageWidgets = 0;
        for (const rgui::Widget* w = gallery.root->firstWidget; w; w = w->next) ++pageWidgets;
        EXPECT_EQ(rgui::accessTree().nodes.size(), pageWidgets + 1) << "page " << page;
        const rgui::AccessNode* pages = rgui::accessTree().find(rgui::AccessRole::Menu, "Seite");
        ASSERT_NE(pages, nullptr) << "page " << page;
        EXPECT_NE(rgui::accessTree().find(rgui::AccessRole::Menu, "Ansicht"), nullptr);
        EXPECT_TRUE(pages->children.at(static_cast<std::size_t>(page - 1)).has(rgui::access::Checked));
    }
    EXPECT_EQ(unnamed, std::vector<std::string>{});
    EXPECT_NE(rgui::accessTree().find(rgui::AccessRole::MenuItem, "\xC3\x9C" "ber rgui"), nullptr);

    const rgui::AccessNode* lists = rgui::accessTree().find(rgui::AccessRole::MenuItem, "Listen");
    ASSERT_NE(lists, nullptr);
    rgui::postAccessAction({lists->id, rgui::AccessActionKind::Press, 0});
    player.idle(2);
    ASSERT_TRUE(play());
    EXPECT_EQ(gallery.page, PageLists);
    const rgui::AccessNode* box = rgui::accessTree().find(rgui::AccessRole::List, "List box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->children.at(1).name, "\xC3\x84pfel");
}

}  // namespace
}  // namespace gallery
