/*
 * Plays decoded fuzz bytes against the gallery on the headless display and returns the first
 * broken rule as text, an empty string meaning none. run() starts the gallery, then takes one step
 * at a time: act() performs the step's own action, and its frame goes through pass(), or through
 * messagePass() while a message box is up. Both feed the display's queue and end in check(), which
 * compares widgets, menus and tooltip with the values the gallery keeps. gallery_, message_,
 * underMessage_ and running_ are shared by these methods, so startProgram() has to come before
 * hotspots(), check() or a pass.
 */
#include "fuzz/gallery_fuzz_driver.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include <rgui/display/display.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/drop_down.hpp>
#include <rgui/gui/widgets/image_view.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/spin_box.hpp>
#include <rgui/gui/widgets/text_area.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/tooltip.hpp>
#include <rgui/gui/widgets/radio_group.hpp>
#include <rgui/gui/widgets/tabs.hpp>
#include <rgui/gui/widgets/progress_bar.hpp>

namespace gallery::fuzzing {
namespace {

using rgui::GuiRoot;
using rgui::Widget;

// Both sizes are written down here and not read from the widget, so they have to agree with the
// text field the gallery creates; checkButtonsPage measures against them.
constexpr int TextFieldMaxLength = 60;
constexpr int TextFieldVisibleCells = 40;

// The driver's own actions, chosen by FuzzStep::action, by the value modulo
// sixteen: a restart, the pages, the view option, quitting, the disabled
// menu, a long text, the message box; the rest leave the frame as decoded.
constexpr int ActionKinds = 16;
// Values from the last enumerator up to ActionKinds - 1 do nothing, and an enumerator at or above
// ActionKinds could not be reached through the modulo. Pages occupy consecutive values because
// act() turns them into item numbers by subtraction.
enum Action {
    // An action of 0 means none in a FuzzStep, so a restart comes from multiples of sixteen: the
    // decoder turns byte 15 into action 16, and 16 % 16 is 0.
    Restart = 0,
    ChooseFirstPage = 1,  // ... ChooseFirstPage + PageCount - 1
    ChooseShowDisabled = ChooseFirstPage + PageCount,
    ChooseQuit,
    ChooseDisabledMenu,
    TypeLongText,
    ShowMessage,
};

// Compares addresses and does not read through `widget`, so it can be asked about a pointer whose
// widget may already be freed. Null is owned by no root.
bool owns(const GuiRoot& root, const Widget* widget) {
    for (const Widget* w = root.firstWidget; w; w = w->next)
        if (w == widget) return true;
    return false;
}

// Words a bounds failure; the caller has already made the test. range(7, 1, 5) gives "7 outside 1
// ... 5".
std::string range(int value, int low, int high) {
    return std::to_string(value) + " outside " + std::to_string(low) + " ... " + std::to_string(high);
}

// The root's reports name live widgets of that root, and the clicked one is
// active; the same holds in every composite's child root.
std::string checkReports(const GuiRoot& root, const std::string& whose) {
    // A null report is fine and is skipped below; a set one must be found in the root's widget
    // list.
    const std::pair<const Widget*, const char*> reports[] = {{root.focusWidget, "focus"},
                                                             {root.clickedWidget, "clicked widget"},
                                                             {root.pressWidget, "pressed widget"},
                                                             {root.heldWidget, "held widget"},
                                                             {root.releaseWidget, "released widget"}};
    for (const auto& [widget, what] : reports)
        if (widget && !owns(root, widget)) return whose + "'s " + what + " is not a widget of that root";
    // Reads the widget's state, which is sound here because the loop above has already found it in
    // the root's list.
    if (root.clickedWidget && root.clickedWidget->state != rgui::WidgetActive)
        return whose + " reports a widget clicked that is not active";
    // Descends into each composite's child root, so composites inside composites are covered too.
    // Empty child slots are allowed, and the first problem found ends the walk.
    for (const Widget* w = root.firstWidget; w; w = w->next) {
        if (!w->group || !w->group->childRoot) continue;
        for (const Widget* child : w->group->children)
            if (child && !owns(*w->group->childRoot, child))
                return whose + ": a composite's child slot names a stranger";
        if (std::string problem = checkReports(*w->group->childRoot, "a composite's child root"); !problem.empty())
            return problem;
    }
    return {};
}

// Every widget the gallery holds for the page on show is one of the root's,
// and the other pages hold none.
std::string checkPageWidgets(const Gallery& g) {
    const ButtonsPage& b = g.buttons;
    const ValuesPage& v = g.valueWidgets;
    const ListsPage& l = g.lists;
    const ChoicesPage& c = g.choices;
    // Lists the pointers the gallery keeps for each page. A widget added to a page needs an entry
    // here as well, because the page checks use these pointers without testing them for null.
    const std::vector<std::pair<int, std::vector<Widget*>>> pages = {
        {PageButtons,
         {b.activeButton, b.pressedButton, b.disabledButton, b.clicksLabel, b.textField, b.toggles[0], b.toggles[1],
          b.disabledToggle, b.checks[0], b.checks[1], b.disabledCheck}},
        {PageValues,
         {v.left, v.right, v.up, v.down, v.smallLeft, v.smallRight, v.disabledLeft, v.disabledRight, v.horizontalSlider,
          v.verticalSlider, v.disabledHorizontalSlider, v.disabledVerticalSlider, v.horizontalBar, v.verticalBar,
          v.disabledHorizontalBar, v.disabledVerticalBar, v.picture, v.missingPicture}},
        {PageLists, {l.listBox, l.listView}},
        {PageChoices, {c.category, c.month, c.count, c.temperature, c.disabledDropDown, c.disabledSpinBox}},
        {PageGroups,
         {g.groups.categoryLabel, g.groups.category, g.groups.disabledCategory, g.groups.tabs, g.groups.street,
          g.groups.onlyMobile, g.groups.note, g.groups.progress, g.groups.step, g.groups.disabledProgress}},
        {PageText, {g.textPage.notes, g.textPage.readOnly, g.textPage.disabled}},
    };
    // The three tests rule out a pointer left over from a page no longer on show, a widget that
    // was not created, and a pointer that is set but belongs to no widget of the root.
    for (const auto& [page, widgets] : pages) {
        for (const Widget* w : widgets) {
            if (page != g.page && w) return "page " + std::to_string(page) + " keeps a widget while another shows";
            if (page == g.page && !w) return "page " + std::to_string(page) + " lacks a widget";
            if (w && !owns(*g.root, w)) return "a widget of page " + std::to_string(page) + " is not the root's";
        }
    }
    // Ownership comes first because the next lines read the state. The view option decides between
    // the two states allowed: disabled while it is on, hidden while it is off.
    for (const Widget* w : g.disabledWidgets) {
        if (!owns(*g.root, w)) return "a disabled widget is not the root's";
        const int wanted = g.values.showDisabled ? rgui::WidgetDisabled : rgui::WidgetHidden;
        if (w->state != wanted) return "a disabled widget is in state " + std::to_string(w->state);
    }
    return {};
}

// A tooltip on show belongs to a shown widget of the root, stands wholly on
// the screen and leaves the pointer's hot spot uncovered.
std::string checkTooltip(const Gallery& g) {
    const GuiRoot& root = *g.root;
    // No owner means no tooltip is up, which is the ordinary case and passes.
    const Widget* owner = rgui::tooltipShownFor(root);
    if (!owner) return {};
    if (!owns(root, owner) || owner->state != rgui::WidgetActive) return "a tooltip of a widget not shown is up";
    const rgui::PixelRect tip = rgui::tooltipArea(root);
    // The far edges are exclusive, so a tooltip may end exactly at ScreenWidth or ScreenHeight.
    if (tip.x < 0 || tip.y < 0 || tip.x + tip.width > rgui::ScreenWidth || tip.y + tip.height > rgui::ScreenHeight)
        return "a tooltip reaches past the screen";
    // Half-open on both axes: a tip at x 100 with width 50 covers 100 to 149, and a pointer at 150
    // is beside it.
    if (root.mouseX >= tip.x && root.mouseX < tip.x + tip.width && root.mouseY >= tip.y &&
        root.mouseY < tip.y + tip.height)
        return "a tooltip covers the pointer";
    return {};
}

std::string checkMenus(const Gallery& g) {
    const GuiRoot& root = *g.root;
    if (!root.menuBarShown) return "the menu bar is not shown";
    // Walks all the items and not just the current one, so a second check mark left on an earlier
    // page is found too. The page menu's items carry the page numbers.
    for (int page = 1; page <= PageCount; ++page)
        if (rgui::menuItemIsChecked(root, MenuPage, page) != (page == g.page ? 1 : 0))
            return "the page menu's check mark is not on page " + std::to_string(g.page);
    if (rgui::menuItemIsChecked(root, MenuView, ItemShowDisabled) != (g.values.showDisabled ? 1 : 0))
        return "the check mark of \"Gesperrte zeigen\" disagrees with the page";
    return {};
}

// `handled` is false after the pass that ended the gallery: a widget may then have changed without
// the kept value following, so comparisons between the two are left out while the other rules
// still apply.
std::string checkButtonsPage(const Gallery& g, bool handled) {
    const ButtonsPage& b = g.buttons;
    for (int i = 0; handled && i < 2; ++i) {
        if (rgui::widgetPressed(*b.toggles[i]) != g.values.toggles[i])
            return "toggle button " + std::to_string(i + 1) + " is not in the state written beside it";
        if (rgui::widgetPressed(*b.checks[i]) != g.values.checks[i])
            return "check box " + std::to_string(i + 1) + " is not in the state written beside it";
    }
    if (rgui::labelText(*b.clicksLabel) != "Clicks: " + std::to_string(g.values.clicks))
        return "the label under the buttons does not show the clicks counted";
    if (!rgui::widgetPressed(*b.disabledToggle) || !rgui::widgetPressed(*b.disabledCheck))
        return "a disabled toggle button or check box changed";
    // The text is examined byte by byte, one byte to a character, so its size is also the number
    // of characters.
    const std::string text = rgui::textFieldText(*b.textField);
    const int length = static_cast<int>(text.size());
    const int cursor = rgui::textFieldCursor(*b.textField);
    const int scroll = rgui::textFieldScroll(*b.textField);
    if (length > TextFieldMaxLength) return "the text field holds " + std::to_string(length) + " characters";
    // The cast matters where char is signed: a letter such as 0x84 would otherwise be negative and
    // count as a control code.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32) return "the text field holds the control code " + std::to_string(c);
    // The cursor counts from 1 and may stand just behind the last character: a text of 3
    // characters allows 1 to 4.
    if (cursor < 1 || cursor > length + 1) return "the text field's cursor " + range(cursor, 1, length + 1);
    // `scroll` is the number of characters hidden on the left. At scroll 5 with 40 visible cells
    // the cursor has to lie between 6 and 45.
    if (scroll < 0 || cursor <= scroll || cursor > scroll + TextFieldVisibleCells)
        return "the text field's cursor " + std::to_string(cursor) + " is not in view at scroll " +
               std::to_string(scroll);
    return {};
}

std::string checkValuesPage(const Gallery& g, bool handled) {
    const ValuesPage& v = g.valueWidgets;
    const GalleryValues& values = g.values;
    // The highest value is the one whose page ends at ScrollMax: with a maximum of 100 and a page
    // of 10 it would be 91, showing 91 to 100.
    const int scrollTop = ScrollMax - ScrollPage + 1;
    // -1 marks a slider with no value written beside it; its range is still checked. This works
    // for kept values that are not negative.
    const std::pair<const Widget*, int> sliders[] = {{v.horizontalSlider, values.horizontalSlider},
                                                     {v.verticalSlider, values.verticalSlider},
                                                     {v.disabledHorizontalSlider, -1},
                                                     {v.disabledVerticalSlider, -1}};
    for (const auto& [slider, shown] : sliders) {
        const int value = rgui::sliderGetValue(*slider);
        if (value < SliderMin || value > SliderMax) return "a slider's value " + range(value, SliderMin, SliderMax);
        if (handled && shown >= 0 && value != shown)
            return "a slider shows " + std::to_string(shown) + " at value " + std::to_string(value);
    }
    const std::pair<const Widget*, int> bars[] = {{v.horizontalBar, values.horizontalScroll},
                                                  {v.verticalBar, values.verticalScroll},
                                                  {v.disabledHorizontalBar, -1},
                                                  {v.disabledVerticalBar, -1}};
    for (const auto& [bar, shown] : bars) {
        const int value = rgui::scrollBarGetValue(*bar);
        if (value < ScrollMin || value > scrollTop) return "a scroll bar's value " + range(value, ScrollMin, scrollTop);
        if (handled && shown >= 0 && value != shown)
            return "a scroll bar shows " + std::to_string(shown) + " at value " + std::to_string(value);
    }
    // Holds both ways: the real picture must be loaded, and the view for the missing file must
    // still be without one.
    if (!rgui::imageViewHasPicture(*v.picture) || rgui::imageViewHasPicture(*v.missingPicture))
        return "an image view lost its picture, or the missing file's placeholder found one";
    return {};
}

std::string checkListsPage(const Gallery& g, bool handled) {
    const ListsPage& l = g.lists;
    // Entry 0 of the list is not a row, hence the minus one. A selection of 0 is accepted below
    // besides the entry numbers.
    const int entries = static_cast<int>(g.words.size()) - 1;
    const int selected = rgui::listBoxGetSelection(*l.listBox);
    if (selected < 0 || selected > entries) return "the list box selects " + range(selected, 0, entries);
    if (handled && selected != g.values.listSelection)
        return "the list box selects " + std::to_string(selected) + " but " + std::to_string(g.values.listSelection) +
               " is shown";
    const int firstRow = rgui::listBoxFirstRow(*l.listBox);
    // Whole rows that fit in the box: if FontHeight were 16, a box 86 pixels high would give (86 -
    // 6) / 16 = 5.
    const int boxRows = (l.listBox->height - 6) / rgui::FontHeight;
    // The last row may not scroll up past the bottom of the box: 12 entries in 5 rows allow a top
    // row of 1 to 8. With 3 entries the sum is -1, and max() keeps row 1 as the one position
    // allowed.
    if (firstRow < 1 || firstRow > std::max(1, entries - boxRows + 1))
        return "the list box's top row " + range(firstRow, 1, entries - boxRows + 1);

    const Widget& view = *l.listView;
    const int lines = static_cast<int>(g.text.size()) - 1;
    // The same arithmetic as for the list box, now in both directions: rows limit the vertical
    // position, and columns set against the longest line limit the horizontal one.
    const int rows = (view.height - 21) / rgui::FontHeight;
    const int columns = (view.width - 21) / 8;
    const int longest = rgui::longestEntry(&g.text);
    const int row = rgui::listViewFirstRow(view);
    const int column = rgui::listViewFirstColumn(view);
    if (row < 1 || row > std::max(1, lines - rows + 1))
        return "the list view's top row " + range(row, 1, lines - rows + 1);
    if (column < 1 || column > std::max(1, longest - columns + 1))
        return "the list view's first column " + range(column, 1, longest - columns + 1);
    // The position shown is kept in the page itself and not in the gallery's values, so both parts
    // are compared with `l`.
    if (handled && (row != l.shownRow || column != l.shownColumn))
        return "the list view's position is not the one shown";
    return {};
}

// Each drop-down chooses one of its entries and shows it beside it; an open
// one holds the root's pointer and nothing else does; each spin box's number
// lies within its bounds and is the one written beside it.
std::string checkChoicesPage(const Gallery& g, bool handled) {
    const ChoicesPage& c = g.choices;
    const std::pair<const Widget*, int> dropDowns[] = {
        {c.category, g.values.category}, {c.month, g.values.month}, {c.disabledDropDown, -1}};
    // Remembers the one open drop-down so that the root's pointer grab can be compared after the
    // loop.
    const Widget* open = nullptr;
    for (const auto& [dropDown, shown] : dropDowns) {
        const int choice = rgui::dropDownGetChoice(*dropDown);
        // An empty text counts as a missing entry, which catches a choice beyond the list's end as
        // well as one below 1.
        if (choice < 1 || rgui::dropDownChosenTextUtf8(*dropDown).empty())
            return "a drop-down chooses entry " + std::to_string(choice) + ", which its list lacks";
        if (handled && shown >= 0 && choice != shown)
            return "a drop-down chooses " + std::to_string(choice) + " but " + std::to_string(shown) + " is shown";
        if (rgui::dropDownIsOpen(*dropDown)) {
            if (open) return "two drop-downs are open at once";
            if (dropDown->state != rgui::WidgetActive) return "a drop-down that is not active is open";
            open = dropDown;
        }
    }
    // With no drop-down open this compares with null, so a grab left behind after closing is
    // reported too.
    if (g.root->pointerGrab != open) return "the root's pointer is held by another widget than the open drop-down";
    // The mark for "nothing shown" is -1000 here and not -1, so that a kept number of -1 is still
    // compared. Neither kept number may ever need to be -1000.
    const std::tuple<const Widget*, int, int, int> spinBoxes[] = {
        {c.count, CountMin, CountMax, g.values.count},
        {c.temperature, TemperatureMin, TemperatureMax, g.values.temperature},
        {c.disabledSpinBox, CountMin, CountMax, -1000}};
    for (const auto& [spinBox, low, high, shown] : spinBoxes) {
        const int value = rgui::spinBoxGetValue(*spinBox);
        if (value < low || value > high) return "a spin box's number " + range(value, low, high);
        if (handled && shown != -1000 && value != shown)
            return "a spin box holds " + std::to_string(value) + " but " + std::to_string(shown) + " is shown";
    }
    return {};
}

// The chosen option, the shown tab and the progress are the ones the page
// keeps; only the shown tab's widgets are shown, and the disabled group
// and bar never change.
std::string checkGroupsPage(const Gallery& g, bool handled) {
    const GroupsPage& p = g.groups;
    // Options count from 0, unlike the entries of lists and drop-downs: three options allow 0 to
    // 2.
    const int chosen = rgui::radioGroupChosen(*p.category);
    if (chosen < 0 || chosen >= rgui::radioGroupCount(*p.category))
        return "the radio group chooses " + range(chosen, 0, rgui::radioGroupCount(*p.category) - 1);
    if (handled && chosen != g.values.radioCategory)
        return "the radio group chooses " + std::to_string(chosen) + " but " + std::to_string(g.values.radioCategory) +
               " is kept";
    if (rgui::radioGroupChosen(*p.disabledCategory) != 0) return "the disabled radio group changed";
    const int shown = rgui::tabsShownPage(*p.tabs);
    if (handled && shown != g.values.shownTab)
        return "the tabs show page " + std::to_string(shown) + " but " + std::to_string(g.values.shownTab) +
               " is kept";
    const Widget* pageWidgets[] = {p.street, p.onlyMobile, p.note};
    for (int page = 0; page < 3; ++page) {
        // A page's widget should be visible when its page is the shown one and the tabs themselves
        // are active; if the tabs are not, all three have to be hidden. Comparing the two truth
        // values catches a widget wrongly shown and one wrongly hidden.
        const bool wanted = page == shown && p.tabs->state == rgui::WidgetActive;
        if ((pageWidgets[page]->state != rgui::WidgetHidden) != wanted)
            return "a widget of tab page " + std::to_string(page) + " is in state " +
                   std::to_string(pageWidgets[page]->state) + " while page " + std::to_string(shown) + " shows";
    }
    if (handled && rgui::widgetPressed(*p.onlyMobile) != g.values.onlyMobile)
        return "the check box on the tabs' second page is not in the state kept";
    // Compared on every pass, also the one that ends the gallery, so the bar and the kept number
    // have to change together.
    if (rgui::progressBarValue(*p.progress) != g.values.progress)
        return "the progress bar shows " + std::to_string(rgui::progressBarValue(*p.progress)) + " but " +
               std::to_string(g.values.progress) + " is kept";
    // 60 is the value expected from creation onwards; a different starting value in the gallery
    // has to be repeated here.
    if (rgui::progressBarValue(*p.disabledProgress) != 60) return "the disabled progress bar changed";
    return {};
}

// The notes hold no more than their maximum, the caret and the anchor stand
// in the text, and the row shown at the top is a row of it; the read-only
// and the disabled areas keep their texts.
std::string checkTextPage(const Gallery& g) {
    const TextPage& t = g.textPage;
    // Counts characters in UTF-8 by skipping continuation bytes, those of the form 10xxxxxx.
    // "Größe" is 7 bytes long but counts as 5, the unit in which the limit, the caret and the
    // anchor are compared.
    const auto characters = [](const Widget& area) {
        std::size_t count = 0;
        for (const char byte : rgui::textAreaTextUtf8(area))
            if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
        return count;
    };
    if (characters(*t.notes) > static_cast<std::size_t>(NotesMaxLength))
        return "the notes hold " + std::to_string(characters(*t.notes)) + " characters";
    for (const Widget* area : {t.notes, t.readOnly, t.disabled}) {
        const std::size_t length = characters(*area);
        // Positions count from 0, and one equal to the length is allowed: it stands behind the
        // last character.
        if (rgui::textAreaCaret(*area) > length || rgui::textAreaAnchor(*area) > length)
            return "a text area's caret or anchor is outside its text";
        const int first = rgui::textAreaFirstRow(*area);
        if (first < 0 || first >= rgui::textAreaRowCount(*area))
            return "a text area's top row " + range(first, 0, rgui::textAreaRowCount(*area) - 1);
    }
    if (rgui::textAreaTextUtf8(*t.readOnly) != rgui::asChars(ReadOnlyNotes))
        return "the read-only text area's text changed";
    if (rgui::textAreaTextUtf8(*t.disabled) != rgui::asChars(DisabledNotes))
        return "the disabled text area's text changed";
    return {};
}

}  // namespace

// Starts nothing: gallery_ stays empty until run() calls startProgram().
GalleryFuzzDriver::GalleryFuzzDriver(rgui::HeadlessBackend& display) : display_(display) {}

GalleryFuzzDriver::~GalleryFuzzDriver() = default;

// Serves as the first start and as every restart. The message box goes first because it was opened
// on the gallery's root, which is destroyed further down.
bool GalleryFuzzDriver::startProgram() {
    if (message_) {
        // Gone with the program, and the frame that waited behind it.
        message_.reset();
        // The saved picture is dropped without comparing it, since the page under the box is about
        // to go as well.
        underMessage_.reset();
        while (!display_.scriptFinished()) {
            rgui::pollMouse();
            rgui::pollKey();
        }
    }
    // Ends the old gallery before the new one is built. The assignment below would by itself
    // construct the new one first, and two would exist for a moment.
    gallery_.reset();
    ++counts_.programStarts;
    // This setting lives outside the gallery and so survives it. It is cleared before the scheme
    // is applied, or one start could influence the next.
    rgui::SchemeSetByProgram = 0;
    rgui::guiApplyScheme();
    gallery_ = std::make_unique<Gallery>();
    running_ = galleryShowPage(*gallery_, PageButtons);
    return running_;
}

// Gathers the places the decoder's pointer can jump to from the current layout. The points are
// copies, so run() has to fetch them again whenever the layout changes.
std::vector<rgui::fuzzing::Point> GalleryFuzzDriver::hotspots() const {
    std::vector<rgui::fuzzing::Point> points;
    const auto around = [&](const Widget& w) {
        // For a widget at 20, 40 of size 96 x 28 the six points are the centre 68, 54, the corner
        // pixels 20, 40 and 115, 67, the places 22, 65 and 113, 42 just inside the other corners,
        // and 19, 54, one pixel outside the left edge.
        points.push_back({w.x + w.width / 2, w.y + w.height / 2});
        points.push_back({w.x, w.y});
        points.push_back({w.x + w.width - 1, w.y + w.height - 1});
        points.push_back({w.x + 2, w.y + w.height - 3});
        points.push_back({w.x + w.width - 3, w.y + 2});
        points.push_back({w.x - 1, w.y + w.height / 2});
    };
    // Takes hidden and disabled widgets too, so input also lands where nothing should react.
    for (const Widget* w = gallery_->root->firstWidget; w; w = w->next) {
        around(*w);
        // A composite's arrows and bars lie inside it.
        if (w->group && w->group->childRoot)
            for (const Widget* child = w->group->childRoot->firstWidget; child; child = child->next)
                around(*child);
    }
    if (message_)
        for (const Widget* button : message_->buttons)
            if (button) around(*button);
    // Items are added whether or not their drop-down is open, so the pointer can reach one as soon
    // as it opens.
    for (const rgui::Menu* menu = gallery_->root->firstMenu; menu; menu = menu->next) {
        points.push_back({menu->x + menu->titleWidth / 2, 2});
        for (const rgui::MenuItem* item = menu->firstItem; item; item = item->next)
            points.push_back({item->x + item->width / 2, item->y + item->height / 2});
    }
    return points;
}

std::string GalleryFuzzDriver::check() const {
    // A pass that ends the gallery leaves its reports unanswered.
    const bool handled = running_;
    const Gallery& g = *gallery_;
    // Comes first because everything after it reads through the root.
    if (!g.root) return "the gallery has no root";
    if (g.page < 1 || g.page > PageCount) return "the gallery shows page " + std::to_string(g.page);
    if (g.values.stepper < StepperMin || g.values.stepper > StepperMax)
        return "the arrow buttons' number " + range(g.values.stepper, StepperMin, StepperMax);
    // All four checks run before the first result is looked at; the earliest in the list is the
    // one reported. The page checks below rely on checkPageWidgets having passed: it has shown
    // that the current page's widgets exist and belong to the root.
    for (std::string problem : {checkReports(*g.root, "the root"), checkPageWidgets(g), checkMenus(g), checkTooltip(g)})
        if (!problem.empty()) return problem;
    switch (g.page) {
        case PageButtons: return checkButtonsPage(g, handled);
        case PageValues: return checkValuesPage(g, handled);
        case PageLists: return checkListsPage(g, handled);
        case PageChoices: return checkChoicesPage(g, handled);
        case PageGroups: return checkGroupsPage(g, handled);
        case PageText: return checkTextPage(g);
        default: return {};
    }
}

// Runs one round of the gallery's loop: queue the frame, let guiUpdate read it, let the gallery
// answer the reports, then pause. The values copied beforehand serve the counters, which record
// what the input managed to change.
std::string GalleryFuzzDriver::pass(rgui::InputFrame frame) {
    const GalleryValues before = gallery_->values;
    const int pageBefore = gallery_->page;
    // The field exists just while its page is on show, hence the empty text otherwise.
    const std::string textBefore =
        gallery_->buttons.textField ? rgui::textFieldText(*gallery_->buttons.textField) : std::string();
    const int rowBefore = gallery_->lists.shownRow, columnBefore = gallery_->lists.shownColumn;

    display_.queue(std::move(frame));
    rgui::guiUpdate(*gallery_->root, 0, 1);
    running_ = galleryHandle(*gallery_);
    rgui::sleepMs(10);

    const Gallery& g = *gallery_;
    ++counts_.passes;
    // The page is clamped because check() has not yet judged it: a wrong number must not index
    // outside the counters before it can be reported.
    ++counts_.passesOn[static_cast<std::size_t>(std::clamp(g.page, 0, PageCount))];
    if (g.page != pageBefore) ++counts_.pageSwitches;
    if (g.values.showDisabled != before.showDisabled) ++counts_.disabledToggles;
    if (g.values.stepper != before.stepper || g.values.horizontalSlider != before.horizontalSlider ||
        g.values.verticalSlider != before.verticalSlider || g.values.horizontalScroll != before.horizontalScroll ||
        g.values.verticalScroll != before.verticalScroll)
        ++counts_.valueChanges;
    // Counted only if the page stayed the same, so a position that differs because of a page
    // switch is not taken for scrolling.
    if (g.page == pageBefore && (g.values.listSelection != before.listSelection || g.lists.shownRow != rowBefore ||
                                 g.lists.shownColumn != columnBefore))
        ++counts_.listChanges;
    if (g.buttons.textField && g.page == pageBefore && rgui::textFieldText(*g.buttons.textField) != textBefore)
        ++counts_.textEdits;
    return check();
}

// The box ends by itself once no input will come any more, so one frame
// always waits behind the one it reads: the frames reach it a pass late.
std::string GalleryFuzzDriver::messagePass(rgui::InputFrame frame) {
    display_.queue(std::move(frame));
    // Reads the frame queued one pass earlier; the one just added stays behind it. The gallery's
    // own handling does not run here, so its values stand still while the box is up.
    const int choice = rgui::messageBoxStep(*message_);
    ++counts_.passes;
    const int buttons = static_cast<int>(message_->buttons.size());
    // With two buttons the answers allowed are -1 to 2: 0 keeps the box open, 1 and 2 name a
    // button, and -1 ends it without counting as answered.
    if (choice < -1 || choice > buttons)
        return "the message box answered " + std::to_string(choice) + " with " + std::to_string(buttons) + " buttons";
    if (choice == 0) return {};
    if (choice > 0) ++counts_.messagesAnswered;
    // The box has to be closed before the screen is compared with the picture saved when it
    // opened.
    rgui::messageBoxClose(*message_);
    message_.reset();
    if (!(rgui::screenImage() == *underMessage_)) return "the message box did not put back the page under it";
    underMessage_.reset();
    // The frame still waiting is dropped with the box.
    while (!display_.scriptFinished()) {
        rgui::pollMouse();
        rgui::pollKey();
    }
    return check();
}

// Performs a step's action and returns a problem or an empty string. Typing the long text alters
// `frame`, which the caller plays afterwards; the menu actions play passes of their own first.
std::string GalleryFuzzDriver::act(int action, rgui::InputFrame& frame) {
    const int kind = action % ActionKinds;
    // Tested before the message box is considered, so a restart also works while one is up;
    // startProgram() clears it away.
    if (kind == Restart) {
        if (!startProgram()) return "the gallery did not start again";
        return check();
    }
    // While the box is up the menus are out of reach; keys still come.
    if (message_ && kind != TypeLongText) return {};
    // The screen is saved before the box opens, since afterwards the picture would contain the
    // box. The extra frame, at the pointer's present place with no button down, is the one
    // messagePass() needs waiting in the queue.
    if (kind == ShowMessage) {
        // What the "Ansicht" menu's item shows, opened here so that the
        // frames that follow reach the box one by one.
        underMessage_ = std::make_unique<rgui::Image>(rgui::screenImage());
        message_ = rgui::messageBoxOpen(*gallery_->root, "Meldung", GalleryMessageText, {"OK", "Abbrechen"});
        if (!message_) return "the message box did not open";
        display_.queue({gallery_->root->mouseX, gallery_->root->mouseY, 0, {}, {}});
        return {};
    }
    // Adds 70 keys behind any the frame already holds, ten beyond the field's limit. The literal
    // is in two parts because a hex escape takes in every hex digit after it, and the letter e
    // would join \xE1; together they hold the 8 characters that i % 8 runs through.
    if (kind == TypeLongText) {
        // More than the text field holds, umlauts and all.
        for (int i = 0; i < TextFieldMaxLength + 10; ++i)
            frame.keys.emplace_back(1,
                                    "Gr\x94\xE1"
                                    "e \x84\x81"[i % 8]);
        return {};
    }
    // Item 0 stands for no menu action; kinds without a meaning leave it so and return below.
    // ChooseFirstPage + 2 becomes item 3 of the page menu.
    int menuNumber = MenuPage, itemNumber = 0;
    if (kind >= ChooseFirstPage && kind < ChooseFirstPage + PageCount) itemNumber = kind - ChooseFirstPage + 1;
    if (kind == ChooseQuit) itemNumber = ItemQuit;
    if (kind == ChooseShowDisabled) menuNumber = MenuView, itemNumber = ItemShowDisabled;
    if (kind == ChooseDisabledMenu) menuNumber = MenuHelp, itemNumber = 1;
    if (itemNumber == 0) return {};

    // As a user chooses: press the title, hold it until the drop-down
    // opens, slide to the item, let go there.
    // The decoded frame follows afterwards.
    const rgui::Menu* menu = gallery_->root->firstMenu;
    while (menu && menu->number != menuNumber)
        menu = menu->next;
    const rgui::MenuItem* item = menu ? menu->firstItem : nullptr;
    while (item && item->number != itemNumber)
        item = item->next;
    // A missing menu ends up here too, because `item` is then null. It counts as a problem, so a
    // renumbered menu does not quietly turn the action into nothing.
    if (!item) return "the gallery's menu " + std::to_string(menuNumber) + " lacks item " + std::to_string(itemNumber);
    // The coordinates are copied now, so the passes below do not depend on the menu pointers.
    const int titleX = menu->x + 4, itemX = item->x + 20, itemY = item->y + item->height / 2;
    // The first frame brings the pointer to the title with the button up, so that the second is a
    // fresh press even if the decoded input had left a button down.
    const rgui::InputFrame steps[] = {{titleX, 4, 0, {}, {}},
                                      {titleX, 4, rgui::MouseLeftBit, {}, {}},
                                      {titleX, 4, rgui::MouseLeftBit, {}, {}},
                                      {itemX, itemY, rgui::MouseLeftBit, {}, {}},
                                      {itemX, itemY, 0, {}, {}}};
    for (const rgui::InputFrame& step : steps) {
        if (std::string problem = pass(step); !problem.empty()) return problem;
        // Choosing the quit item ends the gallery in the middle of the sequence; run() then skips
        // the decoded frame and starts again.
        if (!running_) break;
    }
    return {};
}

// Plays one whole input and returns an empty string, or the problem with the number of the step it
// came from.
std::string GalleryFuzzDriver::run(std::span<const std::uint8_t> bytes) {
    // Input left over from an earlier run must not reach this one.
    while (!display_.scriptFinished()) {
        rgui::pollMouse();
        rgui::pollKey();
    }
    if (!startProgram()) return "the gallery did not start";
    // Each page and each start lays the widgets out anew.
    const auto layouts = [this] { return counts_.pageSwitches + counts_.programStarts; };
    long long hotspotsOf = layouts();
    rgui::fuzzing::FrameDecoder decoder(bytes, hotspots());

    // Checks the fresh gallery before any input; a problem here is reported as frame 0.
    std::string problem = check();
    while (!decoder.done() && problem.empty()) {
        rgui::fuzzing::FuzzStep step = decoder.next();
        // Noted before act(), which may itself open the box; comparing afterwards shows whether it
        // appeared or went during this step.
        const bool messageWasUp = message_ != nullptr;
        if (step.action != 0) problem = act(step.action, step.frame);
        // Skipped if the action ended the gallery: the decoded frame is then dropped, and the next
        // step meets a new start.
        if (problem.empty() && running_)
            problem = message_ ? messagePass(std::move(step.frame)) : pass(std::move(step.frame));
        if (problem.empty() && !running_) {
            // The user starts the gallery again.
            if (!startProgram()) return "the gallery did not start again";
            problem = check();
        }
        if (layouts() != hotspotsOf || messageWasUp != (message_ != nullptr)) {
            hotspotsOf = layouts();
            decoder.setHotspots(hotspots());
        }
    }
    // The box goes before the gallery whose root it was opened on. A frame still queued for it is
    // drained at the start of the next run.
    message_.reset();
    gallery_.reset();
    // The number counts decoded steps and not passes: a menu action plays up to five passes within
    // a single step.
    if (!problem.empty()) return "frame " + std::to_string(decoder.framesDecoded()) + ": " + problem;
    return {};
}

}  // namespace gallery::fuzzing
