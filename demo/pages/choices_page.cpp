// The gallery's fifth page: drop-downs, one short and one long enough to
// scroll, and spin boxes, one reaching below zero; each writes its choice
// or number beside it, and a disabled one of each stands below.

#include "demo/pages/pages.hpp"

#include <string>

#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/layout.hpp>
#include <rgui/gui/widgets/drop_down.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/spin_box.hpp>

namespace gallery {

using rgui::Widget;

namespace {

// The form's rows: a caption, the widget, what it holds.
const rgui::Grid Form{.x = 8, .y = 40, .width = 400, .columns = {120, 168, 0}, .rowHeight = 24, .rowSpacing = 12};

// Built on the first call and kept until the program ends. Both the category drop-down and the
// disabled one are given this list's address, which therefore stays valid however often the page
// is rebuilt.
const rgui::Utf8StringList& categories() {
    static const rgui::Utf8StringList list = rgui::stringListUtf8({u8"Familie", u8"Freunde", u8"Arbeit", u8"Verein"});
    return list;
}

const rgui::Utf8StringList& months() {
    static const rgui::Utf8StringList list =
        rgui::stringListUtf8({u8"Januar", u8"Februar", u8"März", u8"April", u8"Mai", u8"Juni", u8"Juli", u8"August",
                              u8"September", u8"Oktober", u8"November", u8"Dezember"});
    return list;
}

// Writes the number of the choice, not its caption, level with the drop-down: the height comes
// from the widget itself, so the text follows if its row moves. A drop-down that could not be
// created is skipped.
void showChoice(const Widget* dropDown) {
    if (dropDown) showText(Form.columnX(2), dropDown->y + 3, 4, std::to_string(rgui::dropDownGetChoice(*dropDown)));
}

// The spin box's counterpart of showChoice; a value below zero keeps its sign, so -20 is written
// as "-20".
void showNumber(const Widget* spinBox) {
    if (spinBox) showText(Form.columnX(2), spinBox->y + 3, 4, std::to_string(rgui::spinBoxGetValue(*spinBox)));
}

// A caption in the form's first column that names the widget for readers.
void caption(rgui::GuiRoot& root, int row, const char8_t* text, Widget* named) {
    Widget* label = rgui::labelCreate(root, Form.cell(row, 0), text);
    if (!label) return;
    rgui::labelSetFor(*label, named);
    show(label);
}

}  // namespace

// Runs while gallery.root still holds the page being left, since galleryShowPage() moves the new
// root in only afterwards. Everything here must therefore be created on the root passed in.
void buildChoicesPage(Gallery& gallery, rgui::GuiRoot& root) {
    ChoicesPage& page = gallery.choices;
    GalleryValues& values = gallery.values;
    rgui::drawText(8, 24, u8"Klick, Leertaste, Eingabe oder Alt+\u2193 klappen auf.");

    page.category = rgui::dropDownCreate(root, Form.cell(0, 1), &categories());
    page.month = rgui::dropDownCreate(root, Form.cell(1, 1), &months());
    page.count = rgui::spinBoxCreate(root, Form.cell(2, 1), CountMin, CountMax, values.count, 1);
    page.temperature =
        rgui::spinBoxCreate(root, {.x = Form.columnX(1), .y = Form.rowY(3) + 1, .columns = 4, .min = TemperatureMin,
                                   .max = TemperatureMax, .value = values.temperature, .step = 5, .pageStep = 20});
    page.disabledDropDown = rgui::dropDownCreate(root, Form.cell(4, 1), &categories());
    page.disabledSpinBox = rgui::spinBoxCreate(root, Form.cell(5, 1), CountMin, CountMax, 12, 1);
    // The spin boxes got their kept values on creation; the drop-downs get theirs here, before
    // they are shown.
    if (page.category) rgui::dropDownChoose(*page.category, values.category);
    if (page.month) rgui::dropDownChoose(*page.month, values.month);
    if (page.disabledDropDown) rgui::dropDownChoose(*page.disabledDropDown, 3);

    caption(root, 0, u8"Kategorie:", page.category);
    caption(root, 1, u8"Monat:", page.month);
    caption(root, 2, u8"Anzahl:", page.count);
    caption(root, 3, u8"Temperatur:", page.temperature);
    caption(root, 4, u8"Gesperrt:", page.disabledDropDown);
    caption(root, 5, u8"Gesperrt:", page.disabledSpinBox);
    for (Widget* widget : {page.category, page.month, page.count, page.temperature}) show(widget);
    showAsDisabled(gallery, page.disabledDropDown);
    showAsDisabled(gallery, page.disabledSpinBox);
    // These read the widgets rather than the kept values, so they must come after the choices have
    // been set above.
    showChoice(page.category);
    showChoice(page.month);
    showNumber(page.count);
    showNumber(page.temperature);
}

// Goes by the root's changedWidget instead of the clicked widget it is passed. Called on passes
// without a menu choice, it returns early when nothing has changed.
void handleChoicesPage(Gallery& gallery, const Widget*) {
    ChoicesPage& page = gallery.choices;
    GalleryValues& values = gallery.values;
    const Widget* changed = gallery.root ? gallery.root->changedWidget : nullptr;
    if (!changed) return;
    // Each change is stored at once because galleryShowPage() clears gallery.choices without
    // reading these widgets. If the temperature goes from 20 to 25, values.temperature becomes 25
    // and the page starts from 25 when it is next built.
    if (is(changed, page.category)) values.category = rgui::dropDownGetChoice(*page.category);
    if (is(changed, page.month)) values.month = rgui::dropDownGetChoice(*page.month);
    if (is(changed, page.count)) values.count = rgui::spinBoxGetValue(*page.count);
    if (is(changed, page.temperature)) values.temperature = rgui::spinBoxGetValue(*page.temperature);
    // The kind of widget decides which getter may read it, so drop-downs and spin boxes are told
    // apart before the text beside them is rewritten.
    if (is(changed, page.category) || is(changed, page.month)) showChoice(changed);
    if (is(changed, page.count) || is(changed, page.temperature)) showNumber(changed);
}

}  // namespace gallery
