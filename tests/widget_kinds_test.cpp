// What every widget kind promises at the screen's edges, as one table over
// the kinds: a new kind joins by adding a row.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <rgui/display/image.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>
#include <rgui/gui/widgets/drop_down.hpp>
#include <rgui/gui/widgets/spin_box.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;

const StringList Entries{"", "Eins", "Zwei", "Drei", "Vier"};

// A widget kind as the table drives it: its constructor at a place, and
// what the kind itself changes about a shown widget, besides the state and
// the pressed flag that every kind has.
struct Kind {
    const char* name;
    Widget* (*create)(GuiRoot& root, int x, int y);
    void (*change)(Widget& widget);
};

void noChange(Widget&) {}

const Kind Kinds[] = {
    {"push button", [](GuiRoot& root, int x, int y) { return buttonCreate(root, x, y, 100, 40, "Rand"); }, noChange},
    {"text field", [](GuiRoot& root, int x, int y) { return textFieldCreate(root, x, y, 6, 20, "57", 0, 0, 0); },
     [](Widget& field) { textFieldSetText(field, "123456789"); }},
    {"toggle button",
     [](GuiRoot& root, int x, int y) { return toggleButtonCreate(root, x, y, 120, 30, 1, "Aus", "An"); }, noChange},
    {"check box", [](GuiRoot& root, int x, int y) { return checkBoxCreate(root, x, y, 1, "Ton"); }, noChange},
    {"arrow button", [](GuiRoot& root, int x, int y) { return arrowButtonCreate(root, x, y, ArrowRight); }, noChange},
    {"small arrow button", [](GuiRoot& root, int x, int y) { return smallArrowButtonCreate(root, x, y, ArrowDown); },
     noChange},
    {"horizontal slider", [](GuiRoot& root, int x, int y) { return sliderCreate(root, x, y, 111, 0, 10, 10, 0); },
     [](Widget& slider) {
         sliderSetValue(slider, 3);
         sliderSetThumb(slider, 50);
     }},
    {"vertical slider", [](GuiRoot& root, int x, int y) { return sliderCreate(root, x, y, 111, 0, 10, 10, 1); },
     [](Widget& slider) {
         sliderSetValue(slider, 3);
         sliderSetThumb(slider, 50);
     }},
    {"horizontal scroll bar",
     [](GuiRoot& root, int x, int y) { return scrollBarCreate(root, x, y, 100, 1, 20, 1, 5, 0); },
     [](Widget& bar) { scrollBarSetValue(bar, 12); }},
    {"vertical scroll bar",
     [](GuiRoot& root, int x, int y) { return scrollBarCreate(root, x, y, 100, 1, 20, 1, 5, 1); },
     [](Widget& bar) { scrollBarSetThumb(bar, 30); }},
    {"list box", [](GuiRoot& root, int x, int y) { return listBoxCreate(root, x, y, 6, 3, &Entries); },
     [](Widget& box) { listBoxSelect(box, 2); }},
    {"list view", [](GuiRoot& root, int x, int y) { return listViewCreate(root, x, y, 6, 3, &Entries); },
     [](Widget& view) { listViewScrollTo(view, 2); }},
    {"label", [](GuiRoot& root, int x, int y) { return labelCreate(root, x, y, "Menge:"); },
     [](Widget& label) { labelSetText(label, label.caption == "Menge:" ? "Anzahl der Dinge:" : "Menge:"); }},
    {"drop-down", [](GuiRoot& root, int x, int y) { return dropDownCreate(root, x, y, 6, &Entries); },
     [](Widget& dropDown) {
         dropDownChoose(dropDown, dropDownGetChoice(dropDown) % 4 + 1);
         dropDownOpen(dropDown);
     }},
    {"spin box", [](GuiRoot& root, int x, int y) { return spinBoxCreate(root, x, y, 4, 0, 99, 5, 1); },
     [](Widget& spinBox) { spinBoxSetValue(spinBox, spinBoxGetValue(spinBox) + 11); }},
};

struct Place {
    int x, y;
};

class WidgetKinds : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }

    // Shows the widget, changes it, presses it, disables it, changes it
    // again, releases it and hides it; `afterEachStep` looks at the screen
    // between the steps.
    template <typename Check>
    void exercise(const Kind& kind, Widget& widget, Check afterEachStep) {
        widgetShow(widget);
        afterEachStep("shown");
        kind.change(widget);
        afterEachStep("changed");
        widgetSetPressed(widget, 1);
        afterEachStep("pressed");
        widgetDisable(widget);
        afterEachStep("disabled");
        kind.change(widget);
        afterEachStep("changed while disabled");
        widgetSetPressed(widget, 0);
        afterEachStep("released");
        widgetHide(widget);
    }

    OwnedRoot root;
};

// Far off the screen, at the ends of the int range, a widget draws nothing
// in any look, and its sums of coordinates do not overflow (the sanitizer
// build turns an overflow into a failure).
TEST_F(WidgetKinds, FarAwayWidgetsDrawNothing) {
    const Place places[] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX - 3, 10}, {10, INT_MAX - 3},
                            {INT_MIN + 1, 10},  {10, INT_MIN + 1},  {INT_MAX - 7, 10}};
    const Image before = screenImage();
    for (const Kind& kind : Kinds)
        for (const Place& place : places) {
            SCOPED_TRACE(::testing::Message() << kind.name << " at " << place.x << ", " << place.y);
            Widget* widget = kind.create(*root, place.x, place.y);
            ASSERT_NE(widget, nullptr);
            exercise(kind, *widget, [&](const char* step) { EXPECT_TRUE(before == screenImage()) << step; });
            EXPECT_TRUE(before == screenImage()) << "hidden";
        }
}

// Reaching past an edge of the screen, a widget draws its on-screen part,
// and hiding it puts back exactly what was there.
TEST_F(WidgetKinds, PartlyOffScreenWidgetsDrawAndRestoreWhatWasThere) {
    const struct {
        int x, y;
        bool showsMostOfIt;  // elsewhere a kind may have nothing but blank margin on the screen
    } places[] = {{480, 370, true}, {505, 378, false}, {-50, -20, false}, {-8, -8, false}};
    fillBox(0, 0, 511, 383, 0xFF102030);
    const Image before = screenImage();
    for (const Kind& kind : Kinds)
        for (const auto& place : places) {
            SCOPED_TRACE(::testing::Message() << kind.name << " at " << place.x << ", " << place.y);
            Widget* widget = kind.create(*root, place.x, place.y);
            ASSERT_NE(widget, nullptr);
            bool drawn = false;
            exercise(kind, *widget, [&](const char*) { drawn = drawn || !(before == screenImage()); });
            EXPECT_TRUE(drawn || !place.showsMostOfIt);
            EXPECT_TRUE(before == screenImage()) << "hidden";
        }
}

// Whether a widget covers a pixel: its rectangle, or for a composite with
// children in its slots, which has no look of its own, one of its children's.
bool covers(const Widget& widget, int x, int y) {
    if (widget.group) {
        bool slotted = false;
        for (const Widget* child : widget.group->children) {
            if (child && covers(*child, x, y)) return true;
            slotted = slotted || child;
        }
        if (slotted) return false;
    }
    return x >= widget.x && x < widget.x + widget.width && y >= widget.y && y < widget.y + widget.height;
}

// Hiding a widget in any look puts back the screen that was under it when it
// was created, whatever was drawn there since, and nothing beside it.
TEST_F(WidgetKinds, HidingPutsBackTheScreenFromCreationTime) {
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        root.reset(guiCreateRoot());
        fillBox(0, 0, 511, 383, 0xFF102030);
        drawText(150, 150, "Hallo, Welt: ein Hintergrund");
        const Image before = screenImage();
        Widget* widget = kind.create(*root, 140, 140);
        ASSERT_NE(widget, nullptr);
        exercise(kind, *widget, [](const char*) {});
        EXPECT_TRUE(before == screenImage()) << "hidden";
        widgetShow(*widget);
        widgetSetPressed(*widget, 1);
        fillBox(0, 0, 511, 383, 0xFF0000FF);  // whatever is drawn meanwhile
        widgetHide(*widget);
        for (int y = 0; y < 384; ++y)
            for (int x = 0; x < 512; ++x) {
                const bool under = covers(*widget, x, y);
                if (readPixel(x, y) != (under ? before.pixel(x, y) : 0xFF0000FFu)) {
                    ADD_FAILURE() << "after hiding, (" << x << ", " << y << ") is not what was "
                                  << (under ? "under the widget at its creation" : "drawn beside it");
                    y = 384;
                    break;
                }
            }
    }
}

// The kinds that keep an on-off value in `pressed` show any nonzero value as
// on, and a click stores 1 or 0, never the value they were given.
TEST_F(WidgetKinds, OnOffKindsShowAnyNonzeroValueAsOnAndClicksStoreOnlyZeroAndOne) {
    const struct {
        const char* name;
        Widget* (*create)(GuiRoot& root, int value);
        bool (*looksOn)();
        bool (*looksOff)();
    } kinds[] = {
        {"check box", [](GuiRoot& root, int value) { return checkBoxCreate(root, 100, 200, value, "F\x81nf"); },
         // The tick of the 12 x 12 box at (102, 202).
         [] {
             return readPixel(105, 208) == SchemeButtonText && readPixel(111, 204) == SchemeButtonText &&
                    readPixel(107, 211) == SchemeButtonText;
         },
         [] { return readPixel(105, 208) != SchemeButtonText; }},
        {"toggle button",
         [](GuiRoot& root, int value) { return toggleButtonCreate(root, 100, 200, 120, 30, value, "Aus", "An"); },
         // The sunken frame's light right edge; raised, it is dark.
         [] { return readPixel(219, 215) == shadeColour(SchemeFace, 32); },
         [] { return readPixel(219, 215) == 0xFF686868u; }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        root.reset(guiCreateRoot());
        clearScreen();
        Widget* five = kind.create(*root, 5);
        widgetShow(*five);
        EXPECT_EQ(widgetPressed(*five), 5);
        EXPECT_TRUE(kind.looksOn());
        testing::Player player(display());
        player.click(*five);
        player.run(*root);
        EXPECT_EQ(widgetPressed(*five), 1);
        EXPECT_TRUE(kind.looksOn());
        player.click(*five);
        player.run(*root);
        EXPECT_EQ(widgetPressed(*five), 0);
        EXPECT_TRUE(kind.looksOff());
    }
}

}  // namespace
}  // namespace rgui
