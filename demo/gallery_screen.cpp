// The gallery's menu bar and the switching between its pages; each page is
// a file of its own under demo/pages/, listed in the table below.

#include "demo/gallery_screen.hpp"

#include <iterator>
#include <string>

#include <rgui/display/display.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/message_box.hpp>
#include <rgui/gui/widgets/text_field.hpp>

#include "demo/pages/pages.hpp"

namespace gallery {
namespace {

using rgui::Widget;

// --- The pages ----------------------------------------------------------------

// A row per page, in the order of the "Seite" menu: its item's caption, the
// function that builds it and the one that reacts to its widgets (none for
// a page without widgets).
struct PageEntry {
    const char* menuCaption;
    void (*build)(Gallery&, rgui::GuiRoot&);
    void (*handle)(Gallery&, const Widget*);
};

constexpr PageEntry Pages[] = {
    {"Kn\x94pfe und Felder", buildButtonsPage, handleButtonsPage},
    {"Pfeile, Regler, Leisten", buildValuesPage, handleValuesPage},
    {"Listen", buildListsPage, handleListsPage},
    {"Zeichensatz", buildCharactersPage, nullptr},
    {"Auswahl", buildChoicesPage, handleChoicesPage},
};
static_assert(std::size(Pages) == PageCount, "a row for each page of the \"Seite\" menu");

const PageEntry& pageEntry(int page) { return Pages[page - 1]; }

// --- The menu bar -----------------------------------------------------------

int enabledItem(bool checked) { return rgui::MenuEnabled | (checked ? rgui::MenuChecked : 0); }

// Redefining an item replaces its flags: this sets or clears the check mark.
void setShowDisabledItem(rgui::GuiRoot& root, int checked) {
    rgui::menuSet(root, MenuView, ItemShowDisabled, enabledItem(checked), "Gesperrte zeigen");
}

// Every page's root carries the same menus: menus belong to a root, and each
// page has a root of its own. The page on show and the view option carry
// check marks.
void defineMenus(const Gallery& gallery, rgui::GuiRoot& root, int page) {
    rgui::menuSet(root, MenuPage, 0, rgui::MenuEnabled, "Seite");
    for (int item = 1; item <= PageCount; ++item)
        rgui::menuSet(root, MenuPage, item, enabledItem(item == page), pageEntry(item).menuCaption);
    rgui::menuSet(root, MenuPage, PageCount + 1, rgui::MenuSeparator, "");
    rgui::menuSet(root, MenuPage, ItemQuit, rgui::MenuEnabled, "Beenden");

    rgui::menuSet(root, MenuView, 0, rgui::MenuEnabled, "Ansicht");
    setShowDisabledItem(root, gallery.values.showDisabled);
    rgui::menuSet(root, MenuView, ItemMessage, rgui::MenuEnabled, "Meldung zeigen");

    // A disabled menu: its title is greyed and it opens greyed, nothing in it
    // can be chosen.
    rgui::menuSet(root, MenuHelp, 0, 0, "Hilfe");
    rgui::menuSet(root, MenuHelp, 1, rgui::MenuEnabled,
                  "\x9A"
                  "ber rgui");
    rgui::menuBarShow(root);
}

void toggleDisabledWidgets(Gallery& gallery) {
    gallery.values.showDisabled = !gallery.values.showDisabled;
    for (Widget* widget : gallery.disabledWidgets) {
        if (gallery.values.showDisabled)
            rgui::widgetDisable(*widget);
        else
            rgui::widgetHide(*widget);  // puts back the screen saved under it
    }
    setShowDisabledItem(*gallery.root, gallery.values.showDisabled);
}

void drawFooter(int page) {
    rgui::drawText(
        8, rgui::ScreenHeight - 20,
        "Page " + std::to_string(page) + " of " + std::to_string(PageCount) + ". The menu \"Seite\" turns the page.");
}

}  // namespace

// --- Switching pages ----------------------------------------------------------

bool galleryShowPage(Gallery& gallery, int page) {
    if (page < 1 || page > PageCount) return false;
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    if (!root) return false;
    // The old page's widgets are left to its root, destroyed below; nothing
    // of them is drawn again.
    if (gallery.buttons.textField) gallery.values.fieldText = rgui::textFieldText(*gallery.buttons.textField);
    if (gallery.characters.textField)
        gallery.values.scriptsText = rgui::textFieldTextUtf8(*gallery.characters.textField);
    gallery.buttons = {};
    gallery.characters = {};
    gallery.valueWidgets = {};
    gallery.lists = {};
    gallery.choices = {};
    gallery.disabledWidgets.clear();
    gallery.page = page;

    rgui::clearScreen();
    pageEntry(page).build(gallery, *root);
    drawFooter(page);
    defineMenus(gallery, *root, page);
    gallery.root = std::move(root);
    return true;
}

bool galleryHandle(Gallery& gallery) {
    if (!gallery.root) return false;
    rgui::GuiRoot& root = *gallery.root;
    if (root.quitRequested) return false;

    if (root.chosenItem) {
        const int menu = root.chosenMenuNumber, item = root.chosenItemNumber;
        // The choice stays in the root until a frame with the button up; the
        // gallery takes it, so a quick press after the release cannot
        // repeat it.
        root.chosenItem = nullptr;
        root.chosenMenuNumber = root.chosenItemNumber = 0;
        if (menu == MenuPage && item == ItemQuit) return false;
        if (menu == MenuPage && item != gallery.page) {
            galleryShowPage(gallery, item);
            return true;
        }
        if (menu == MenuView && item == ItemShowDisabled) toggleDisabledWidgets(gallery);
        // The box takes the input until a button is chosen, then puts back
        // the page under it; the choice itself changes nothing.
        if (menu == MenuView && item == ItemMessage)
            rgui::messageBox(root, "Meldung", GalleryMessageText, {"OK", "Abbrechen"});
        return true;
    }

    if (gallery.page < 1 || gallery.page > PageCount) return true;
    if (const auto handle = pageEntry(gallery.page).handle) handle(gallery, root.clickedWidget);
    return true;
}

bool galleryRunPass(Gallery& gallery) {
    rgui::guiUpdate(*gallery.root, 0, 1);
    rgui::sleepMs(10);
    return galleryHandle(gallery);
}

}  // namespace gallery
