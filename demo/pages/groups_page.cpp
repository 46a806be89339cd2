// The gallery's fifth page: a radio group named by its label, with a
// disabled one beside it; tabs whose pages hold widgets of their own; a
// progress bar that a button moves on, and a disabled one.

#include "demo/pages/pages.hpp"

#include <string>
#include <vector>

#include <rgui/display/accessibility.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/progress_bar.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/radio_group.hpp>
#include <rgui/gui/widgets/tabs.hpp>

namespace gallery {

using rgui::Widget;

namespace {

const std::vector<std::u8string> Categories{u8"Familie", u8"Freunde", u8"Arbeit"};

void showCategory(const GroupsPage& page, int category) {
    if (page.category)
        showBeside(page.category, 8, rgui::utf8ToCodePage437(rgui::radioGroupCaption(*page.category, category)));
}

}  // namespace

void buildGroupsPage(Gallery& gallery, rgui::GuiRoot& root) {
    GroupsPage& page = gallery.groups;
    GalleryValues& values = gallery.values;

    // A radio group is one stop of Tab; the arrows move and choose within it.
    rgui::drawText(8, 24, "Radio buttons: one choice of three, and a disabled group");
    page.categoryLabel = rgui::labelCreate(root, 8, 44, u8"Kategorie:");
    page.category = rgui::radioGroupCreate(root, 96, 42, values.radioCategory, Categories, 1);
    page.disabledCategory = rgui::radioGroupCreate(root, 96, 66, 0, std::vector<std::u8string>{u8"Ja", u8"Nein"}, 1);
    if (page.categoryLabel) rgui::labelSetFor(*page.categoryLabel, page.category);
    name(page.disabledCategory, u8"Gesperrt");
    show(page.categoryLabel);
    show(page.category);
    showAsDisabled(gallery, page.disabledCategory);
    showCategory(page, values.radioCategory);

    // Tabs show the widgets of the shown page only; Ctrl+Tab turns the page
    // from anywhere.
    rgui::drawText(8, 96, "Tabs: each tab shows a page of its own");
    page.tabs = rgui::tabsCreate(root, 8, 114, 496, 120, {u8"Adresse", u8"Telefon", u8"Notizen"});
    page.street = rgui::checkBoxCreate(root, 24, 156, 1, u8"Straße mit Hausnummer");
    page.onlyMobile = rgui::checkBoxCreate(root, 24, 156, values.onlyMobile, u8"Nur mobil");
    page.note = rgui::labelCreate(root, 24, 156, u8"Noch keine Notizen.");
    if (page.tabs) {
        rgui::tabsShowPage(*page.tabs, values.shownTab);
        int number = 0;
        for (Widget* widget : {page.street, page.onlyMobile, page.note})
            if (widget) rgui::tabsAddToPage(*page.tabs, number++, *widget);
    }
    name(page.tabs, u8"Adressbuch");
    show(page.tabs);

    // A progress bar takes no input; the button moves it on by a tenth.
    rgui::drawText(8, 250, "Progress bars (the button adds 10 %), and a disabled one:");
    page.progress = rgui::progressBarCreate(root, 8, 272, 248, 0, 100, values.progress, 1);
    page.step = rgui::buttonCreate(root, 272, 268, 100, 28, u8"Weiter");
    page.disabledProgress = rgui::progressBarCreate(root, 8, 302, 248, 0, 100, 60, 1);
    name(page.progress, u8"Fortschritt");
    name(page.disabledProgress, u8"Fortschritt");
    show(page.progress);
    show(page.step);
    showAsDisabled(gallery, page.disabledProgress);
}

void handleGroupsPage(Gallery& gallery, const Widget* clicked) {
    GroupsPage& page = gallery.groups;
    GalleryValues& values = gallery.values;
    if (is(clicked, page.category)) {
        values.radioCategory = rgui::radioGroupChosen(*page.category);
        showCategory(page, values.radioCategory);
    }
    if (is(clicked, page.tabs)) values.shownTab = rgui::tabsShownPage(*page.tabs);
    if (is(clicked, page.onlyMobile)) values.onlyMobile = rgui::widgetPressed(*page.onlyMobile) != 0 ? 1 : 0;
    if (is(clicked, page.step) && page.progress) {
        values.progress = values.progress >= 100 ? 0 : values.progress + 10;
        rgui::progressBarSetValue(*page.progress, values.progress);
        rgui::announce(rgui::asUtf8(std::to_string(values.progress) + " %"));
    }
}

}  // namespace gallery
