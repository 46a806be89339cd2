#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/tabs.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;
using testing::textAtUtf8;

class Tabs : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        fillBox(0, 0, 511, 383, SchemeFace);
        root.reset(guiCreateRoot());
        tabs = tabsCreate(*root, 20, 20, 400, 250, {u8"Adresse", u8"Telefon", u8"Notizen"});
        street = checkBoxCreate(*root, 40, 80, 0, "Strasse");
        save = buttonCreate(*root, 40, 120, 100, 30, "Sichern");
        phone = checkBoxCreate(*root, 40, 80, 0, "Mobil");
        outside = buttonCreate(*root, 20, 300, 100, 30, "Ende");
        tabsAddToPage(*tabs, 0, *street);
        tabsAddToPage(*tabs, 0, *save);
        tabsAddToPage(*tabs, 1, *phone);
        widgetShow(*tabs);
        widgetShow(*outside);
    }
    // The shown page after each frame, and a letter per frame for what the
    // root reported about the tabs: c changed (and clicked), - nothing, ? else.
    std::string run(std::vector<int>* shown = nullptr) {
        std::string reports;
        player.run(*root, 0, [&] {
            if (shown) shown->push_back(tabsShownPage(*tabs));
            const bool changed = root->changedWidget == tabs, clicked = root->clickedWidget == tabs;
            reports += changed && clicked ? 'c' : !changed && !clicked ? '-' : '?';
        });
        return reports;
    }
    // The middle of tab `tab`'s caption.
    static int tabX(int tab) { return 20 + 8 + 4 + 72 * tab; }
    static constexpr int TabY = 20 + 12;

    OwnedRoot root;
    Widget* tabs = nullptr;
    Widget* street = nullptr;
    Widget* save = nullptr;
    Widget* phone = nullptr;
    Widget* outside = nullptr;
    Player player{display()};
};

TEST_F(Tabs, OnlyTheShownPagesWidgetsAreShown) {
    EXPECT_EQ(tabsCount(*tabs), 3);
    EXPECT_EQ(tabsShownPage(*tabs), 0);
    EXPECT_EQ(street->state, WidgetActive);
    EXPECT_EQ(save->state, WidgetActive);
    EXPECT_EQ(phone->state, WidgetHidden);
    EXPECT_EQ(textAtUtf8(60, 80, 7, SchemeText), "Strasse");
    tabsShowPage(*tabs, 1);
    EXPECT_EQ(street->state, WidgetHidden);
    EXPECT_EQ(save->state, WidgetHidden);
    EXPECT_EQ(phone->state, WidgetActive);
    EXPECT_EQ(textAtUtf8(60, 80, 5, SchemeText), "Mobil");
    // The page's button is gone with the screen under it put back.
    EXPECT_EQ(readPixel(60, 130), SchemeFace);
    tabsShowPage(*tabs, 2);
    EXPECT_EQ(phone->state, WidgetHidden);
    EXPECT_EQ(readPixel(42, 84), SchemeFace);
}

TEST_F(Tabs, HidingTheTabsHidesEveryPageAndShowingThemShowsTheShownPage) {
    widgetHide(*tabs);
    EXPECT_EQ(street->state, WidgetHidden);
    EXPECT_EQ(save->state, WidgetHidden);
    tabsShowPage(*tabs, 1);
    EXPECT_EQ(phone->state, WidgetHidden);
    widgetShow(*tabs);
    EXPECT_EQ(phone->state, WidgetActive);
    EXPECT_EQ(street->state, WidgetHidden);
}

TEST_F(Tabs, ADisabledPageWidgetStaysDisabledAcrossPages) {
    widgetDisable(*save);
    tabsShowPage(*tabs, 1);
    tabsShowPage(*tabs, 0);
    EXPECT_EQ(save->state, WidgetDisabled);
    EXPECT_EQ(street->state, WidgetActive);
}

TEST_F(Tabs, ACaptionedTabPerPageWithTheShownOneBold) {
    EXPECT_EQ(textAtUtf8(20 + 144 + 8, 22 + 3, 7, SchemeText), "Notizen");
    EXPECT_EQ(textAtUtf8(20 + 72 + 8, 22 + 3, 7, SchemeText), "Telefon");
    EXPECT_EQ(tabsPageArea(*tabs), (PixelRect{21, 20 + TabsHeight + 1, 398, 250 - TabsHeight - 2}));
}

TEST_F(Tabs, AClickOnATabShowsItsPageAndPagesTakeTheirOwnClicks) {
    std::vector<int> shown;
    player.click(tabX(2), TabY);
    EXPECT_NE(run(&shown).find('c'), std::string::npos);
    EXPECT_EQ(tabsShownPage(*tabs), 2);
    player.click(tabX(2), TabY).click(tabX(0), TabY).click(*street);
    const std::string reports = run();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), 'c'), 1) << reports;
    EXPECT_EQ(tabsShownPage(*tabs), 0);
    // The press on the page went to its check box, not to the tabs.
    EXPECT_EQ(widgetPressed(*street), 1);
    // Beside the last tab, the row holds no tab.
    player.click(300, TabY);
    EXPECT_EQ(run().find('c'), std::string::npos);
}

// On the focused row of tabs, Left and Right wrap round, Home and End go to
// the ends; every move shows its page at once.
TEST_F(Tabs, KeysOnTheRowShowThePages) {
    namespace t = testing;
    const struct {
        const char* name;
        std::vector<std::string> keys;
        std::vector<int> shown;
        std::string reports;
    } cases[] = {
        {"right to the end and round", {t::RightArrow, t::RightArrow, t::RightArrow}, {1, 2, 0}, "ccc"},
        {"left wraps to the last", {t::LeftArrow, t::LeftArrow}, {2, 1}, "cc"},
        {"end, then home", {t::End, t::End, t::Home}, {2, 2, 0}, "c-c"},
        {"up, down and space are not the row's", {t::UpArrow, t::DownArrow, " "}, {0, 0, 0}, "---"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tabsShowPage(*tabs, 0);
        guiSetFocus(*root, tabs, 1);
        for (const std::string& key : c.keys) player.press(key);
        std::vector<int> shown;
        EXPECT_EQ(run(&shown), c.reports);
        EXPECT_EQ(shown, c.shown);
    }
}

// Tab walks the row, then the shown page's widgets; hidden pages' are skipped.
TEST_F(Tabs, TabStopsAtTheRowThenAtTheShownPage) {
    std::vector<Widget*> order;
    for (int i = 0; i < 4; ++i) {
        player.press(testing::Tab);
        player.run(*root, 0, [&] { order.push_back(guiFocusWidget(*root)); });
    }
    EXPECT_EQ(order, (std::vector<Widget*>{tabs, street, save, outside}));
}

TEST_F(Tabs, PagesAreNumberedCheckedAndAddedOnce) {
    Widget* stray = checkBoxCreate(*root, 40, 200, 0, "Los");
    tabsAddToPage(*tabs, 3, *stray);
    tabsAddToPage(*tabs, -1, *stray);
    tabsAddToPage(*tabs, 0, *tabs);
    EXPECT_EQ(stray->state, WidgetHidden);
    OwnedRoot other(guiCreateRoot());
    Widget* foreign = checkBoxCreate(*other, 40, 200, 0, "Fremd");
    tabsAddToPage(*tabs, 0, *foreign);
    EXPECT_EQ(foreign->state, WidgetHidden);
    // Added again, a widget moves to the new page.
    tabsAddToPage(*tabs, 2, *street);
    EXPECT_EQ(street->state, WidgetHidden);
    tabsShowPage(*tabs, 2);
    EXPECT_EQ(street->state, WidgetActive);
    tabsShowPage(*tabs, 9);
    EXPECT_EQ(tabsShownPage(*tabs), 2);
    EXPECT_EQ(tabsCreate(*root, 0, 0, 100, 100, std::vector<std::string>{}), nullptr);
}

// Readers get a panel holding a page tab list, the shown tab selected and
// naming the tab panel that holds the shown page's widgets.
TEST_F(Tabs, ReadersHearATabListAndTheShownPagesPanel) {
    guiSetFocus(*root, tabs, 1);
    const AccessTree tree = guiDescribe(*root);
    ASSERT_EQ(tree.nodes.size(), 2u);  // the tabs and the button outside
    const AccessNode& node = tree.nodes[0];
    EXPECT_EQ(node.role, AccessRole::Panel);
    ASSERT_EQ(node.children.size(), 2u);
    const AccessNode& list = node.children[0];
    const AccessNode& panel = node.children[1];
    EXPECT_EQ(list.role, AccessRole::PageTabList);
    ASSERT_EQ(list.children.size(), 3u);
    std::string selected;
    for (const AccessNode& tab : list.children) {
        EXPECT_EQ(tab.role, AccessRole::PageTab);
        selected += tab.has(access::Selected) ? 's' : '-';
    }
    EXPECT_EQ(selected, "s--");
    EXPECT_EQ(list.children[1].name, "Telefon");
    EXPECT_EQ(tree.focus, list.children[0].id);
    EXPECT_EQ(list.children[0].labelFor, panel.id);
    EXPECT_EQ(panel.role, AccessRole::TabPanel);
    EXPECT_EQ(panel.name, "Adresse");
    ASSERT_EQ(panel.children.size(), 2u);
    EXPECT_EQ(panel.children[0].name, "Strasse");
    EXPECT_EQ(panel.children[1].name, "Sichern");
    EXPECT_EQ(tree.find(AccessRole::CheckBox, "Mobil"), nullptr);
}

// Tabs on a page of tabs hold their own page in their own panel.
TEST_F(Tabs, NestedTabsHoldTheirPagesInTheirOwnPanel) {
    Widget* inner = tabsCreate(*root, 40, 160, 300, 100, std::vector<std::string>{"Innen", "Aussen"});
    Widget* deep = checkBoxCreate(*root, 60, 220, 0, "Tief");
    tabsAddToPage(*inner, 0, *deep);
    tabsAddToPage(*tabs, 0, *inner);
    EXPECT_EQ(deep->state, WidgetActive);
    const AccessTree tree = guiDescribe(*root);
    const AccessNode* innerPanel = tree.find(AccessRole::TabPanel, "Innen");
    ASSERT_NE(innerPanel, nullptr);
    ASSERT_EQ(innerPanel->children.size(), 1u);
    EXPECT_EQ(innerPanel->children[0].name, "Tief");
    const AccessNode* outerPanel = tree.find(AccessRole::TabPanel, "Adresse");
    ASSERT_NE(outerPanel, nullptr);
    EXPECT_EQ(outerPanel->children.size(), 3u);
    tabsShowPage(*tabs, 1);
    EXPECT_EQ(deep->state, WidgetHidden);
}

TEST_F(Tabs, AReadersClickOnATabShowsItsPage) {
    const AccessTree tree = guiDescribe(*root);
    const AccessNode* tab = tree.find(AccessRole::PageTab, "Notizen");
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(postAccessAction({tab->id, AccessActionKind::Press, 0}));
    player.idle();
    EXPECT_EQ(run(), "c");
    EXPECT_EQ(tabsShownPage(*tabs), 2);
}

// Every look: the first and a later page shown, with the focus, disabled.
TEST_F(Tabs, ScreenOfAllLooks) {
    widgetHide(*outside);
    widgetHide(*tabs);
    Widget* second = tabsCreate(*root, 20, 20, 230, 80, {u8"Größe", u8"Farbe", u8"Maß"});
    widgetShow(*second);
    tabsShowPage(*second, 1);
    Widget* focused = tabsCreate(*root, 270, 20, 220, 80, std::vector<std::string>{"Eins", "Zwei"});
    widgetShow(*focused);
    widgetShow(*checkBoxCreate(*root, 280, 60, 1, "Auf Seite 1"));
    tabsAddToPage(*focused, 0, *root->lastWidget);
    widgetDisable(*tabsCreate(*root, 20, 120, 230, 80, std::vector<std::string>{"Gesperrt", "Aus"}));
    guiSetFocus(*root, focused, 1);
    EXPECT_TRUE(testing::screenMatchesReference("tabs"));
}

// Ctrl+Tab and Ctrl+Page Down turn to the next page, Ctrl+Shift+Tab and
// Ctrl+Page Up to the previous one, wherever the focus is; Ctrl+Tab never
// moves the focus as Tab does. A focus on a page that is hidden goes to the row.
TEST_F(Tabs, CtrlKeysTurnThePagesFromAnywhereInTheRoot) {
    namespace t = testing;
    const std::string backTab = t::withModifiers(KeyCtrl | KeyShift, t::Tab);
    const struct {
        const char* name;
        Widget* focus;
        std::vector<std::string> keys;
        std::vector<int> shown;
        std::string reports;
        Widget* focusAfter;
    } cases[] = {
        {"ctrl+tab on the row, round", tabs, {t::ctrl(t::Tab), t::ctrl(t::Tab), t::ctrl(t::Tab)}, {1, 2, 0}, "ccc", tabs},
        {"ctrl+shift+tab from a page's widget", street, {backTab}, {2}, "c", tabs},
        {"ctrl+page down and up from outside", outside, {t::ctrl(t::PageDown), t::ctrl(t::PageUp), t::ctrl(t::PageUp)},
         {1, 0, 2}, "ccc", outside},
        {"without any focus", nullptr, {t::ctrl(t::PageDown)}, {1}, "c", nullptr},
        {"plain page down and alt+page down are not the tabs'", outside, {t::PageDown, t::alt(t::PageDown)}, {0, 0},
         "--", outside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tabsShowPage(*tabs, 0);
        guiSetFocus(*root, c.focus, 1);
        for (const std::string& key : c.keys) player.press(key);
        std::vector<int> shown;
        EXPECT_EQ(run(&shown), c.reports);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(guiFocusWidget(*root), c.focusAfter);
    }
}

// Of tabs within tabs, the innermost holding the focus answers the keys.
TEST_F(Tabs, TheInnermostTabsHoldingTheFocusTurnTheirPages) {
    Widget* inner = tabsCreate(*root, 40, 160, 300, 100, std::vector<std::string>{"Innen", "Aussen"});
    Widget* deep = checkBoxCreate(*root, 60, 220, 0, "Tief");
    tabsAddToPage(*inner, 0, *deep);
    tabsAddToPage(*tabs, 0, *inner);
    guiSetFocus(*root, deep, 1);
    player.press(testing::ctrl(testing::PageDown));
    run();
    EXPECT_EQ(tabsShownPage(*inner), 1);
    EXPECT_EQ(tabsShownPage(*tabs), 0);
    EXPECT_EQ(guiFocusWidget(*root), inner);
    guiSetFocus(*root, street, 1);
    player.press(testing::ctrl(testing::PageDown));
    run();
    EXPECT_EQ(tabsShownPage(*inner), 1);
    EXPECT_EQ(tabsShownPage(*tabs), 1);
}

}  // namespace
}  // namespace rgui
