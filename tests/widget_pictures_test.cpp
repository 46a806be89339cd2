// The pictures of the widget reference (docs/widgets.md): every widget kind
// and the menu bar in a typical state on the default scheme, each compared
// with its picture in docs/widgets/. The document shows exactly these files,
// so a change to a kind's look shows up here and in the document together.
// One table over the kinds: a new kind joins by adding a row.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/image_view.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/message_box.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/text_area.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>
#include <rgui/gui/widgets/drop_down.hpp>
#include <rgui/gui/widgets/spin_box.hpp>
#include <rgui/gui/widgets/tooltip.hpp>
#include <rgui/gui/widgets/radio_group.hpp>
#include <rgui/gui/widgets/tabs.hpp>
#include <rgui/gui/widgets/progress_bar.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

// Margin of plain face around a widget in its picture.
constexpr int Margin = 4;

// The maker's widget, shown; a widget the maker did not make is a failure.
Widget* shown(Widget* widget) {
    // EXPECT_NE rather than ASSERT_NE, as the function returns a value. A null widget is passed
    // on, so each caller has to check it before using it; the recorded failure later stops the
    // comparison.
    EXPECT_NE(widget, nullptr) << "the maker returned no widget";
    if (widget) widgetShow(*widget);
    return widget;
}

// Null gives an empty rectangle, which is harmless because shown() has recorded a failure by then
// and the rectangle is never compared.
PixelRect areaOf(const Widget* widget) {
    return widget ? PixelRect{widget->x, widget->y, widget->width, widget->height} : PixelRect{};
}

// A kind in the state its picture shows: `show` makes and shows it on a
// fresh root on the default scheme, brings it into the state with the
// player where the state needs input, and returns the rectangle the picture
// shows (the margin goes around it). A failure inside skips the comparison.
struct PictureCase {
    // It is also the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* picture;  // docs/widgets/<picture>.png
    const char* state;
    // A plain function pointer, so the lambdas in the table cannot capture anything; what they
    // need comes through the parameters or is made inside.
    PixelRect (*show)(GuiRoot& root, HeadlessBackend& display);
};

// What a failing row is called in gtest's messages.
void PrintTo(const PictureCase& kind, std::ostream* out) { *out << kind.picture << ", " << kind.state; }

const PictureCase Pictures[] = {
    {"push_button", "raised, with a caption",
     [](GuiRoot& root, HeadlessBackend&) { return areaOf(shown(buttonCreate(root, 20, 20, 96, 28, "OK"))); }},
    {"text_field", "with the focus, the cursor behind the last character",
     [](GuiRoot& root, HeadlessBackend& display) {
         // The text has ten characters in a field of 16 cells, which leaves room to press behind
         // it.
         Widget* field = shown(textFieldCreate(root, 20, 20, 16, 30, "Hallo Welt", 0, InputAny, 0));
         if (!field) return PixelRect{};
         // Pressed behind the text.
         Player player(display);
         // Three pixels of frame and twelve cells of 8 pixels lead to the thirteenth cell, behind
         // the ten characters. The cursor then goes to the end of the text and not to the pressed
         // cell: position 11, counted from 1.
         player.click(field->x + 3 + 8 * 12, field->y + 5);
         player.run(root);
         EXPECT_EQ(textFieldCursor(*field), 11);
         return areaOf(field);
     }},
    {"toggle_button", "on",
     [](GuiRoot& root, HeadlessBackend&) {
         return areaOf(shown(toggleButtonCreate(root, 20, 20, 96, 28, 1, "Ton aus", "Ton an")));
     }},
    {"check_box", "checked",
     [](GuiRoot& root, HeadlessBackend&) { return areaOf(shown(checkBoxCreate(root, 20, 20, 1, "Gitter zeigen"))); }},
    {"label", "with German letters",
     [](GuiRoot& root, HeadlessBackend&) { return areaOf(shown(labelCreate(root, 20, 20, u8"Größe in cm:"))); }},
    {"arrow_buttons", "the four directions in the normal size, then in the small size",
     [](GuiRoot& root, HeadlessBackend&) {
         // The normal buttons stand at 20, 40, 60 and 80, the small ones at 100, 114, 128 and 142,
         // and x ends at 156.
         int x = 20;
         for (int direction : {ArrowLeft, ArrowRight, ArrowUp, ArrowDown}) {
             shown(arrowButtonCreate(root, x, 20, direction));
             x += 20;
         }
         for (int direction : {ArrowLeft, ArrowRight, ArrowUp, ArrowDown}) {
             // Three pixels lower than the normal buttons, so that the small ones sit in the
             // middle of the 16-pixel row.
             shown(smallArrowButtonCreate(root, x, 23, direction));
             x += 14;
         }
         // The last step of 14 includes a gap of 4 that does not belong to the picture: 156 - 4 -
         // 20 gives a width of 132.
         return PixelRect{20, 20, x - 4 - 20, 16};
     }},
    {"slider", "horizontal and vertical",
     [](GuiRoot& root, HeadlessBackend&) {
         shown(sliderCreate(root, 20, 20, 120, 0, 10, 7, 0));
         shown(sliderCreate(root, 150, 20, 60, 0, 10, 3, 1));
         // One rectangle around both: from 20 to 172 across, which leaves 22 pixels for the
         // vertical slider at 150, and as high as that slider is long.
         return PixelRect{20, 20, 152, 60};
     }},
    {"scroll_bar", "horizontal and vertical, range 1 ... 20 with 5 visible at once, at 6",
     [](GuiRoot& root, HeadlessBackend&) {
         shown(scrollBarCreate(root, 20, 20, 120, 1, 20, 6, 5, 0));
         shown(scrollBarCreate(root, 150, 20, 60, 1, 20, 6, 5, 1));
         // As for the sliders, but the vertical bar at 150 gets 15 pixels: 20 + 145 is 165.
         return PixelRect{20, 20, 145, 60};
     }},
    {"list_box", "with the third row selected by a press",
     [](GuiRoot& root, HeadlessBackend& display) {
         // Static, because the list box is given the list's address and is still on the root after
         // this function has returned. Entry 0 is not shown; the rows begin with "Apfel".
         static const StringList fruit{"", "Apfel", "Birne", "Kirsche", "Pflaume", "Quitte", "Traube", "Zitrone"};
         Widget* box = shown(listBoxCreate(root, 20, 20, 12, 5, &fruit));
         if (!box) return PixelRect{};
         Player player(display, testing::compositePace());
         // Past the frame of 3 pixels and two whole rows, then 4 pixels into the third, "Kirsche".
         // Selections count from 1, hence the 3 expected below.
         player.click(box->x + 20, box->y + 3 + 2 * FontHeight + 4);
         player.run(root);
         EXPECT_EQ(listBoxGetSelection(*box), 3);
         return areaOf(box);
     }},
    {"list_view", "scrolled down to the second row",
     [](GuiRoot& root, HeadlessBackend&) {
         static const StringList lines{"",
                                       "Runde 1: 50 ist zu klein.",
                                       "Runde 2: 75 ist zu gross.",
                                       "Runde 3: 62 ist zu klein.",
                                       "Runde 4: 68 ist zu gross.",
                                       "Runde 5: 65 ist richtig!",
                                       "Punkte: 60"};
         Widget* view = shown(listViewCreate(root, 20, 20, 18, 4, &lines));
         // Entry 2 becomes the top row, so "Runde 2" to "Runde 5" fill the four rows. The lines
         // are longer than 18 cells and are cut at the right edge.
         if (view) listViewScrollTo(*view, 2);
         return areaOf(view);
     }},
    {"text_area", "wrapped notes with the focus, a word selected by a double click, scrolled a row by the arrow",
     [](GuiRoot& root, HeadlessBackend& display) {
         // At 24 cells the text wraps into more than the five visible rows, so the arrow has
         // something to scroll. "Äpfel." no longer fits the first row and takes the second, which
         // puts "Anrufen: Frau Müller" in the third.
         Widget* area = shown(textAreaCreate(root, 20, 20, 24, 5, 500,
                                             u8"Einkaufen: Brot, Käse, Äpfel.\nAnrufen: Frau Müller wegen des "
                                             u8"Termins am Dienstag.\n\nDonaudampfschifffahrt und 東京."));
         if (!area) return PixelRect{};
         Player player(display, testing::compositePace());
         // A double click on "Frau" in the third row, then the down arrow.
         const int x = area->x + 3 + 8 * 10 + 2, y = area->y + 3 + 2 * FontHeight + 4;
         // The child's index is its slot in the text area's group; a change to the order of the
         // slots has to be followed here.
         const Widget& downArrow = *area->group->children[3];
         // "Frau" covers cells 9 to 12 of its row, counted from 0, and the press lands in cell 10.
         // Two clicks on one spot make the double click, and the selection has to survive the
         // third click on the arrow.
         player.click(x, y).click(x, y).click(downArrow);
         player.run(root);
         EXPECT_EQ(textAreaSelectedTextUtf8(*area), "Frau");
         // Rows count from 0 here, so 1 means scrolled down by one row.
         EXPECT_EQ(textAreaFirstRow(*area), 1);
         return areaOf(area);
     }},
    {"menu_bar", "a drop-down open, with a separator, a check mark and a disabled item",
     [](GuiRoot& root, HeadlessBackend& display) {
         // The numbers are the menu and the item in it; item 0 is the title in the bar.
         menuSet(root, 1, 0, MenuEnabled, "Datei");
         menuSet(root, 1, 1, MenuEnabled, "Neu");
         menuSet(root, 1, 2, MenuEnabled, "Speichern");
         menuSet(root, 1, 3, MenuSeparator, "");
         menuSet(root, 1, 4, MenuEnabled | MenuChecked, "Gitter");
         // Without MenuEnabled the item is the disabled one of the picture.
         menuSet(root, 1, 5, 0, "Drucken");
         menuSet(root, 1, 6, MenuEnabled, "Beenden");
         menuSet(root, 2, 0, MenuEnabled, "Hilfe");
         menuBarShow(root);
         // Press "Datei", hold (the drop-down opens) and slide onto "Speichern".
         const Menu* file = root.firstMenu;
         EXPECT_NE(file, nullptr);
         if (!file) return PixelRect{};
         Player player(display);
         // The vertical position skips the bar and the row of "Neu" and ends 6 pixels into
         // "Speichern". The button is never released, because a release would end the choice and
         // the drop-down would not be there for the picture.
         player.pressButton(file->x + 8, 6).idle(1).moveTo(file->x + 24, FontHeight + 5 + (FontHeight + 4) + 6);
         player.run(root);
         EXPECT_EQ(root.openMenu, file);
         // At least 120 pixels, even if the drop-down is narrower, so that more of the bar is in
         // the picture.
         const int width = std::max(file->x + file->dropWidth, 120);
         // The test puts the margin around this rectangle, so starting at Margin makes the picture
         // begin in the screen's corner at (0, 0).
         return PixelRect{Margin, Margin, width, FontHeight + 4 + file->dropHeight};
     }},
    {"drop_down", "open by a click, its list scrolling, the chosen entry lit",
     [](GuiRoot& root, HeadlessBackend& display) {
         static const Utf8StringList months = stringListUtf8({u8"Januar", u8"Februar", u8"März", u8"April", u8"Mai",
                                                              u8"Juni", u8"Juli", u8"August", u8"September",
                                                              u8"Oktober", u8"November", u8"Dezember"});
         Widget* dropDown = shown(dropDownCreate(root, 20, 20, 12, &months));
         if (!dropDown) return PixelRect{};
         // Entries count from 1, so this is "März", a name that needs the UTF-8 list.
         dropDownChoose(*dropDown, 3);
         Player player(display, testing::compositePace());
         player.click(*dropDown);
         player.run(root);
         EXPECT_TRUE(dropDownIsOpen(*dropDown));
         // The open list hangs below the widget, outside its own rectangle, so areaOf() would cut
         // it off. Its height is DropDownRows rows and 6 pixels of frame.
         return PixelRect{dropDown->x, dropDown->y, dropDown->width, dropDown->height + DropDownRows * FontHeight + 6};
     }},
    {"spin_box", "with the focus, a number being typed",
     [](GuiRoot& root, HeadlessBackend& display) {
         Widget* spinBox = shown(spinBoxCreate(root, 20, 20, 5, 0, 999, 12, 1));
         if (!spinBox) return PixelRect{};
         guiSetFocus(root, spinBox, 0);
         Player player(display);
         player.type("5");
         player.run(root);
         // The typed digit is only text in the field so far; the value stays 12 until the entry is
         // taken over, and the picture shows that state in between.
         EXPECT_EQ(spinBoxGetValue(*spinBox), 12);
         return areaOf(spinBox);
     }},
    {"message_box", "with two buttons",
     [](GuiRoot& root, HeadlessBackend&) {
         // Left up for the comparison: dropping the box's state without
         // messageBoxClose() draws nothing.
         const auto box = messageBoxOpen(root, u8"Beenden", u8"Den Spielstand speichern?", {u8"Ja", u8"Nein"});
         EXPECT_TRUE(box);
         return box ? box->area : PixelRect{};
     }},
    {"tooltip", "shown below its button after the pointer rested on it",
     [](GuiRoot& root, HeadlessBackend& display) {
         Widget* button = shown(buttonCreate(root, 20, 20, 96, 28, "Speichern"));
         if (!button) return PixelRect{};
         widgetSetTooltip(*button, u8"Den Spielstand sichern (Strg+S)");
         // Starts without a tip, so that the one measured below comes from the pointer's rest on
         // the button.
         tooltipHide(root);
         Player player(display);
         player.moveTo(*button).holdFor(0.6);
         player.run(root, 10);
         const PixelRect tip = tooltipArea(root);
         EXPECT_EQ(tooltipShownFor(root), button);
         // The tip may be wider or narrower than its button; the picture reaches to whichever ends
         // further right, and down to the lower edge of the tip.
         const int right = std::max(button->x + button->width, tip.x + tip.width);
         return PixelRect{button->x, button->y, right - button->x, tip.y + tip.height - button->y};
     }},
    {"image_view", "a picture, and beside it a missing file's placeholder",
     [](GuiRoot& root, HeadlessBackend&) {
         Image picture(48, 32, 0xFF2060A0u);
         // A disc around (24, 16): a pixel belongs to it while its squared distance is below 100.
         // (33, 16) with 81 is in, (34, 16) with exactly 100 is out.
         for (int y = 0; y < 32; ++y)
             for (int x = 0; x < 48; ++x)
                 if ((x - 24) * (x - 24) + (y - 16) * (y - 16) < 100) picture.setPixel(x, y, 0xFFF0C020u);
         // One row of transparent pixels across the picture, so the reference also covers how the
         // view treats them.
         for (int x = 0; x < 48; ++x)
             picture.setPixel(x, 28, TransparentColour);
         Widget* view = shown(imageViewCreate(root, 20, 20, picture, u8"Sonne"));
         // A file that cannot be read still has to give a widget, with the placeholder in the
         // rectangle asked for; null is a failure here as for the other kinds.
         Widget* missing = shown(imageViewCreateFromFile(root, {80, 20, 48, 32}, "/nonexistent/bild.png", u8"Bild"));
         if (!view || !missing) return PixelRect{};
         return PixelRect{view->x, view->y, missing->x + missing->width - view->x, view->height};
     }},
    {"radio_group", "the second of three options chosen",
     [](GuiRoot& root, HeadlessBackend&) {
         // The choice counts from 0, so 1 is "Freunde".
         return areaOf(shown(radioGroupCreate(root, 20, 20, 1, {u8"Familie", u8"Freunde", u8"Arbeit"})));
     }},
    {"tabs", "the second page shown, with a check box on it",
     [](GuiRoot& root, HeadlessBackend&) {
         Widget* tabs = shown(tabsCreate(root, 20, 20, 260, 90, {u8"Adresse", u8"Telefon", u8"Notizen"}));
         if (!tabs) return PixelRect{};
         // Pages count from 0, so 1 is "Telefon". The page is in front before the check box is
         // added to it.
         tabsShowPage(*tabs, 1);
         // Created on the root at screen coordinates inside the tabs' rectangle, and only then
         // handed to the page.
         Widget* box = checkBoxCreate(root, 36, 64, 1, u8"Nur mobil");
         if (box) tabsAddToPage(*tabs, 1, *box);
         return areaOf(tabs);
     }},
    {"progress_bar", "at 40 percent, with its text",
     [](GuiRoot& root, HeadlessBackend&) {
         return areaOf(shown(progressBarCreate(root, 20, 20, 200, 0, 100, 40, 1)));
     }},
};

// Each row of the table becomes a test of its own, with its own root and scheme, so a kind cannot
// disturb the picture of the next.
class WidgetPictures : public HeadlessTest, public ::testing::WithParamInterface<PictureCase> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root_.reset(guiCreateRoot());
        // A fatal failure in SetUp() keeps the test body from running, which is why root() can
        // dereference without a check.
        ASSERT_TRUE(root_);
    }
    void TearDown() override {
        // The root goes first, while what the base class has set up is still there; the base's
        // TearDown() follows.
        root_.reset();
        HeadlessTest::TearDown();
    }

    GuiRoot& root() { return *root_; }

private:
    OwnedRoot root_;
};

// Names the tests after their pictures instead of by number, so a single kind can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Kinds, WidgetPictures, ::testing::ValuesIn(Pictures),
                         [](const auto& info) { return std::string(info.param.picture); });

TEST_P(WidgetPictures, MatchesItsPictureInTheReference) {
    const PictureCase& kind = GetParam();
    SCOPED_TRACE(kind.state);
    const PixelRect shown = kind.show(root(), display());
    // A widget that is missing or in the wrong state has already been reported; comparing it would
    // only add a misleading picture difference.
    if (HasFailure()) return;
    // The push button of 96 x 28 at (20, 20) is compared as 104 x 36 at (16, 16).
    const PixelRect area{shown.x - Margin, shown.y - Margin, shown.width + 2 * Margin, shown.height + 2 * Margin};
    EXPECT_TRUE(testing::asAssertion(
        testing::compareScreen(std::string(RGUI_WIDGET_PICTURES_DIR) + "/" + kind.picture + ".png", area)));
}

// The schemes side by side (docs/widgets.md, "Colour schemes"): the same
// few widgets in each, one picture per scheme.
struct SchemePicture {
    const char* picture;  // docs/widgets/<picture>.png
    Appearance wish;
};

// The other wishes keep their defaults, so no forced colours are asked for.
Appearance wishFor(bool dark, bool moreContrast) {
    Appearance wish;
    wish.prefersDark = dark;
    wish.prefersMoreContrast = moreContrast;
    return wish;
}

class SchemePictures : public HeadlessTest {};

TEST_F(SchemePictures, EachSchemeMatchesItsPictureInTheReference) {
    static const StringList Fruit{"", "Apfel", "Birne", "Kirsche"};
    const SchemePicture schemes[] = {{"scheme_default", wishFor(false, false)},
                                     {"scheme_dark", wishFor(true, false)},
                                     {"scheme_contrast_light", wishFor(false, true)},
                                     {"scheme_contrast_dark", wishFor(true, true)}};
    for (const SchemePicture& scheme : schemes) {
        // The wish has to be set before applyDefaultScheme(), which picks the colours by it, and
        // both before the widgets are made and drawn.
        display().setAppearance(scheme.wish);
        applyDefaultScheme();
        OwnedRoot root(guiCreateRoot());
        widgetShow(*buttonCreate(*root, 8, 8, 88, 26, "OK"));
        widgetDisable(*buttonCreate(*root, 104, 8, 88, 26, "Gesperrt"));
        widgetShow(*toggleButtonCreate(*root, 8, 42, 88, 26, 1, "Aus", "An"));
        widgetShow(*checkBoxCreate(*root, 104, 46, 1, "Gitter"));
        Widget* field = textFieldCreate(*root, 8, 76, 22, 30, "Hallo", 1, InputAny, 0);
        widgetShow(*field);
        Widget* list = listBoxCreate(*root, 8, 110, 12, 3, &Fruit);
        widgetShow(*list);
        // Entry 2 is "Birne", the second row, so each picture also shows the scheme's colours for
        // a selected row.
        listBoxSelect(*list, 2);
        widgetShow(*labelCreate(*root, 128, 126, "Text"));
        widgetDisable(*labelCreate(*root, 128, 144, "Gesperrt"));
        guiSetFocus(*root, field, 1);
        // Takes the wish back without applying a scheme, so the pixels just drawn stay as they are
        // for the comparison.
        display().setAppearance({});
        // The same fixed area for every scheme keeps the four pictures equal in size. EXPECT lets
        // the loop go on, so one run reports every scheme that differs.
        EXPECT_TRUE(testing::asAssertion(testing::compareScreen(
            std::string(RGUI_WIDGET_PICTURES_DIR) + "/" + scheme.picture + ".png", PixelRect{4, 4, 196, 170})))
            << scheme.picture;
    }
    // The colours of the last round are still in force; with the wish already taken back, this
    // returns to the plain default scheme.
    applyDefaultScheme();
}

}  // namespace
}  // namespace rgui
