// One way to learn of a change, for every kind that keeps a value, a text
// or a choice: a user's change by mouse, keyboard or a reader's action is
// reported as the root's changedWidget once, in its frame, and the
// program's own setters report nothing. And a layout cell for every kind:
// each kind's cell maker puts the widget into the cell it is given.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/layout.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/image_view.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::Player;

const StringList Entries{"", "Eins", "Zwei", "Drei", "Vier", "Fuenf", "Sechs", "Sieben", "Acht"};
const StringList LongLines{"", "Eine lange Zeile, die nicht in das Fenster passt", "Zwei", "Drei", "Vier", "Fuenf"};

// A kind as the table drives it. Each way of changing it that the kind
// has is filled in; an empty one the kind does not have.
struct ChangingKind {
    const char* name;
    std::function<Widget*(GuiRoot&)> create;
    // Mouse frames that change the widget once.
    std::function<void(Player&, const Widget&)> mouse;
    // A key that changes it once while it holds the focus.
    std::string key;
    // A reader's action that changes it once.
    std::function<AccessAction(const Widget&)> reader;
    // The program's own change.
    std::function<void(Widget&)> setter;
    bool composite = false;  // a list, which polls twice per frame
};

AccessAction press(const Widget& widget, int part = 0) {
    return {accessPartId(widget.accessId, part), AccessActionKind::Press, 0};
}
AccessAction setValue(const Widget& widget, double value) {
    return {widget.accessId, AccessActionKind::SetValue, value};
}

const ChangingKind ChangingKinds[] = {
    {"check box", [](GuiRoot& r) { return checkBoxCreate(r, 20, 20, 0, "Ton"); },
     [](Player& p, const Widget& w) { p.click(w); }, " ", [](const Widget& w) { return press(w); },
     [](Widget& w) { widgetSetPressed(w, 1); }},
    {"toggle button", [](GuiRoot& r) { return toggleButtonCreate(r, 20, 20, 100, 26, 0, "Aus", "An"); },
     [](Player& p, const Widget& w) { p.click(w); }, " ", [](const Widget& w) { return press(w); },
     [](Widget& w) { widgetSetPressed(w, 1); }},
    {"slider", [](GuiRoot& r) { return sliderCreate(r, 20, 20, 111, 0, 10, 5, 0); },
     [](Player& p, const Widget& w) { p.click(w.x + 2, w.y + 10); }, testing::RightArrow,
     [](const Widget& w) { return setValue(w, 7); }, [](Widget& w) { sliderSetValue(w, 2); }},
    {"slider dragged", [](GuiRoot& r) { return sliderCreate(r, 20, 20, 111, 0, 10, 0, 0); },
     [](Player& p, const Widget& w) { p.pressButton(w.x + 5, w.y + 10).dragTo(w.x + 40, w.y + 10).releaseButton(); },
     testing::End, [](const Widget& w) { return setValue(w, 10); }, [](Widget& w) { sliderSetThumb(w, 60); }},
    {"scroll bar", [](GuiRoot& r) { return scrollBarCreate(r, 20, 20, 100, 1, 20, 1, 5, 0); },
     [](Player& p, const Widget& w) { p.click(w.x + w.width - 4, w.y + 7); }, testing::PageDown,
     [](const Widget& w) { return setValue(w, 9); }, [](Widget& w) { scrollBarSetValue(w, 12); }},
    {"text field",
     [](GuiRoot& r) { return textFieldCreate(r, 20, 20, 10, 20, "57", 1, InputAny, 1); },
     {},
     "8",
     {},
     [](Widget& w) { textFieldSetText(w, "123"); }},
    {"text field deleted from",
     [](GuiRoot& r) { return textFieldCreate(r, 20, 20, 10, 20, "57", 1, InputAny, 1); },
     {},
     testing::Delete,
     {},
     [](Widget& w) { textFieldSetText(w, ""); }},
    {"list box", [](GuiRoot& r) { return listBoxCreate(r, 20, 20, 10, 4, &Entries); },
     [](Player& p, const Widget& w) { p.click(w.x + 20, w.y + 3 + FontHeight + 4); }, testing::DownArrow,
     [](const Widget& w) { return press(w, 3); }, [](Widget& w) { listBoxSelect(w, 4); }, true},
    {"list box by End",
     [](GuiRoot& r) { return listBoxCreate(r, 20, 20, 10, 4, &Entries); },
     {},
     testing::End,
     {},
     [](Widget& w) { listBoxScrollTo(w, 8); },
     true},
    {"list view",
     [](GuiRoot& r) { return listViewCreate(r, 20, 20, 10, 3, &LongLines); },
     [](Player& p, const Widget& w) {
         // The down arrow below the vertical bar's track.
         p.click(w.x + w.width - 8, w.y + 3 * FontHeight + 6 - 8);
     },
     testing::DownArrow,
     {},
     [](Widget& w) { listViewScrollTo(w, 3); },
     true},
    {"list view sideways",
     [](GuiRoot& r) { return listViewCreate(r, 20, 20, 10, 3, &LongLines); },
     [](Player& p, const Widget& w) { p.moveTo(testing::centreX(w), testing::centreY(w)).turnWheel(0, 1); },
     testing::RightArrow,
     {},
     [](Widget& w) { listViewSetList(w, &Entries, 2); },
     true},
};

class ChangeReports : public testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }

    // The frames of the script in which the root reported the widget changed.
    int changesReported(Player& player, const Widget& widget) {
        int changes = 0;
        player.run(*root, 0, [&] { changes += root->changedWidget == &widget ? 1 : 0; });
        return changes;
    }

    static testing::Pace paceFor(const ChangingKind& kind) {
        return kind.composite ? testing::compositePace() : testing::Pace{};
    }

    OwnedRoot root;
};

TEST_F(ChangeReports, AUsersChangeIsReportedOnceByMouseKeyAndReader) {
    for (const ChangingKind& kind : ChangingKinds) {
        SCOPED_TRACE(kind.name);
        if (kind.mouse) {
            root.reset(guiCreateRoot());
            Widget* widget = kind.create(*root);
            widgetShow(*widget);
            Player player(display(), paceFor(kind));
            kind.mouse(player, *widget);
            EXPECT_EQ(changesReported(player, *widget), 1) << "by mouse";
        }
        {
            root.reset(guiCreateRoot());
            Widget* widget = kind.create(*root);
            widgetShow(*widget);
            guiSetFocus(*root, widget, 1);
            Player player(display(), paceFor(kind));
            player.idle().press(kind.key).idle();
            EXPECT_EQ(changesReported(player, *widget), 1) << "by key";
        }
        if (kind.reader) {
            root.reset(guiCreateRoot());
            Widget* widget = kind.create(*root);
            widgetShow(*widget);
            (void)guiDescribe(*root);  // gives the widget its id
            root->changedWidget = nullptr;
            EXPECT_TRUE(guiApplyAccessAction(*root, kind.reader(*widget)));
            EXPECT_EQ(root->changedWidget, widget) << "by a reader";
        }
    }
}

TEST_F(ChangeReports, TheProgramsOwnSettersReportNothing) {
    for (const ChangingKind& kind : ChangingKinds) {
        SCOPED_TRACE(kind.name);
        root.reset(guiCreateRoot());
        Widget* widget = kind.create(*root);
        widgetShow(*widget);
        Player player(display(), paceFor(kind));
        player.idle();
        player.run(*root);
        kind.setter(*widget);
        EXPECT_EQ(root->changedWidget, nullptr);
        player.idle(2);
        EXPECT_EQ(changesReported(player, *widget), 0);
    }
}

// A press that changes nothing (the chosen row again, a key at the end of
// the range) reports no change, though it may report a click.
TEST_F(ChangeReports, AnActionThatLeavesTheValueAsItWasReportsNoChange) {
    Widget* list = listBoxCreate(*root, 20, 20, 10, 4, &Entries);
    Widget* slider = sliderCreate(*root, 20, 120, 111, 0, 10, 10, 0);
    Widget* field = textFieldCreate(*root, 20, 160, 10, 20, "", 1, InputDigits, 1);
    for (Widget* widget : {list, slider, field})
        widgetShow(*widget);
    listBoxSelect(*list, 2);
    Player player(display(), testing::compositePace());
    // Selecting scrolled the chosen entry to the top row.
    player.click(list->x + 20, list->y + 6);
    EXPECT_EQ(changesReported(player, *list), 0) << "the chosen row chosen again";
    guiSetFocus(*root, slider, 1);
    player.press(testing::RightArrow).press(testing::End);
    EXPECT_EQ(changesReported(player, *slider), 0) << "at the end already";
    guiSetFocus(*root, field, 1);
    player.type("a").press(testing::Backspace).press(testing::LeftArrow);
    EXPECT_EQ(changesReported(player, *field), 0) << "a letter the digits field refuses, erasing and moving in nothing";
}

// The push button, the arrow button and the label keep no value: a click is
// only a click.
TEST_F(ChangeReports, KindsWithoutAValueNeverReportAChange) {
    Widget* button = buttonCreate(*root, 20, 20, 100, 30, "OK");
    Widget* arrow = arrowButtonCreate(*root, 20, 60, ArrowUp);
    Widget* label = labelCreate(*root, 20, 100, "Menge:");
    for (Widget* widget : {button, arrow, label})
        widgetShow(*widget);
    Player player(display());
    player.click(*button).click(*arrow).click(*label);
    guiSetFocus(*root, button, 1);
    int changes = 0;
    player.run(*root, 0, [&] { changes += root->changedWidget ? 1 : 0; });
    EXPECT_EQ(changes, 0);
}

// The composite's parts report in its own child root; the program sees the
// list box it made, not its body.
TEST_F(ChangeReports, AListReportsItselfNotItsParts) {
    Widget* list = listBoxCreate(*root, 20, 20, 10, 4, &Entries);
    widgetShow(*list);
    Player player(display(), testing::compositePace());
    player.click(list->x + 20, list->y + 6);
    int changes = 0;
    player.run(*root, 0, [&] {
        if (root->changedWidget) {
            ++changes;
            EXPECT_EQ(root->changedWidget, list);
        }
    });
    EXPECT_EQ(changes, 1);
}

// The focus-lost notice comes without a widget: a list giving up the focus
// to a press elsewhere reports nothing and keeps its choice.
TEST_F(ChangeReports, AListLosingTheFocusToAPressReportsNothing) {
    Widget* list = listBoxCreate(*root, 20, 20, 10, 4, &Entries);
    Widget* button = buttonCreate(*root, 20, 200, 100, 30, "OK");
    widgetShow(*list);
    widgetShow(*button);
    listBoxSelect(*list, 2);
    guiSetFocus(*root, list, 1);
    Player player(display(), testing::compositePace());
    player.click(*button);
    int changes = 0;
    player.run(*root, 0, [&] { changes += root->changedWidget ? 1 : 0; });
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(guiFocusWidget(*root), nullptr);
    EXPECT_EQ(listBoxGetSelection(*list), 2);
}

// --- Layout cells ------------------------------------------------------------

struct CellKind {
    const char* name;
    std::function<Widget*(GuiRoot&, const PixelRect&)> create;
    // The natural height the widget takes, centred in the cell; 0: it fills
    // the cell's height (or as much of it as whole rows fill).
    int naturalHeight;
    bool fillsWidth;
};

const Image Picture(40, 30, 0xFF336699u);

const CellKind CellKinds[] = {
    {"push button", [](GuiRoot& r, const PixelRect& c) { return buttonCreate(r, c, u8"OK"); }, 0, true},
    {"label", [](GuiRoot& r, const PixelRect& c) { return labelCreate(r, c, u8"Menge:"); }, LabelHeight, false},
    {"check box", [](GuiRoot& r, const PixelRect& c) { return checkBoxCreate(r, c, 1, u8"Fett"); }, CheckBoxHeight,
     false},
    {"toggle button",
     [](GuiRoot& r, const PixelRect& c) { return toggleButtonCreate(r, c, 1, u8"Ton aus", u8"Ton an"); }, 0, true},
    {"arrow button", [](GuiRoot& r, const PixelRect& c) { return arrowButtonCreate(r, c, ArrowRight); },
     ArrowButtonHeight, false},
    {"slider", [](GuiRoot& r, const PixelRect& c) { return sliderCreate(r, c, 0, 10, 4); }, SliderHeight, true},
    {"scroll bar", [](GuiRoot& r, const PixelRect& c) { return scrollBarCreate(r, c, 1, 50, 1, 10); }, ScrollBarHeight,
     true},
    {"text field", [](GuiRoot& r, const PixelRect& c) { return textFieldCreate(r, c, u8"Müller"); }, TextFieldHeight,
     false},
    {"list box", [](GuiRoot& r, const PixelRect& c) { return listBoxCreate(r, c, &Entries); }, 0, false},
    {"list view", [](GuiRoot& r, const PixelRect& c) { return listViewCreate(r, c, &Entries); }, 0, false},
    {"image view", [](GuiRoot& r, const PixelRect& c) { return imageViewCreate(r, c, Picture, u8"Blau"); }, 0, true},
};

TEST_F(ChangeReports, EveryKindsCellMakerPutsTheWidgetIntoItsCell) {
    const Grid form{.x = 16, .y = 20, .width = 480, .columns = {120, 0}, .rowHeight = 30};
    const PixelRect cells[] = {form.cell(0, 1), form.cell(2, 0), {30, 100, 300, 150}};
    for (const CellKind& kind : CellKinds)
        for (const PixelRect& cell : cells) {
            SCOPED_TRACE(::testing::Message()
                         << kind.name << " in " << cell.x << "," << cell.y << " " << cell.width << "x" << cell.height);
            root.reset(guiCreateRoot());
            Widget* widget = kind.create(*root, cell);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->x, cell.x);
            EXPECT_LE(widget->x + widget->width, cell.x + cell.width) << "as wide as the cell at most";
            if (kind.fillsWidth) {
                EXPECT_EQ(widget->width, cell.width);
            }
            if (kind.naturalHeight > 0) {
                EXPECT_EQ(widget->height, kind.naturalHeight);
                EXPECT_EQ(widget->y, centredIn(cell, kind.naturalHeight).y) << "centred in the cell's height";
            } else if (cell.height >= 100) {
                // The lists take whole rows: within a row of the bottom.
                EXPECT_EQ(widget->y, cell.y);
                EXPECT_LE(widget->y + widget->height, cell.y + cell.height);
                EXPECT_GT(widget->y + widget->height, cell.y + cell.height - FontHeight);
            }
            if (std::string(kind.name) == "list box" || std::string(kind.name) == "list view") {
                EXPECT_GT(widget->x + widget->width, cell.x + cell.width - 8) << "within a column of the right edge";
            }
        }
}

}  // namespace
}  // namespace rgui
