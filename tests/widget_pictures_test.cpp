// The pictures of the widget reference (docs/widgets.md): every widget kind
// and the menu bar in a typical state on the default scheme, each compared
// with its picture in docs/widgets/. The document shows exactly these files,
// so a change to a kind's look shows up here and in the document together.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/message_box.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

// Margin of plain face around a widget in its picture.
constexpr int Margin = 4;

class WidgetPictures : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root_.reset(guiCreateRoot());
        ASSERT_TRUE(root_);
    }
    void TearDown() override {
        root_.reset();
        HeadlessTest::TearDown();
    }

    // The picture docs/widgets/<name>.png against the rectangle around
    // (x, y, width, height) with the margin.
    static ::testing::AssertionResult pictureMatches(const std::string& name, int x, int y, int width, int height) {
        const PixelRect area{x - Margin, y - Margin, width + 2 * Margin, height + 2 * Margin};
        return testing::asAssertion(testing::compareScreen(std::string(RGUI_WIDGET_PICTURES_DIR) + "/" + name + ".png", area));
    }
    static ::testing::AssertionResult pictureMatches(const std::string& name, const Widget& widget) {
        return pictureMatches(name, widget.x, widget.y, widget.width, widget.height);
    }

    Widget* shown(Widget* widget) {
        EXPECT_NE(widget, nullptr);
        if (widget) widgetShow(*widget);
        return widget;
    }

    GuiRoot& root() { return *root_; }

private:
    OwnedRoot root_;
};

TEST_F(WidgetPictures, PushButton) {
    Widget* button = shown(buttonCreate(root(), 20, 20, 96, 28, "OK"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(pictureMatches("push_button", *button));
}

TEST_F(WidgetPictures, TextFieldWithFocus) {
    Widget* field = shown(textFieldCreate(root(), 20, 20, 16, 30, "Hallo Welt", 0, InputAny, 0));
    ASSERT_TRUE(field);
    // Pressed behind the text: the focus, and the cursor behind the last character.
    Player player(display());
    player.click(field->x + 3 + 8 * 12, field->y + 5);
    player.run(root());
    ASSERT_EQ(textFieldCursor(*field), 11);
    EXPECT_TRUE(pictureMatches("text_field", *field));
}

TEST_F(WidgetPictures, ToggleButtonOn) {
    Widget* toggle = shown(toggleButtonCreate(root(), 20, 20, 96, 28, 1, "Ton aus", "Ton an"));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(pictureMatches("toggle_button", *toggle));
}

TEST_F(WidgetPictures, CheckBoxChecked) {
    Widget* box = shown(checkBoxCreate(root(), 20, 20, 1, "Gitter zeigen"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(pictureMatches("check_box", *box));
}

TEST_F(WidgetPictures, Label) {
    Widget* label = shown(labelCreate(root(), 20, 20, u8"Größe in cm:"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(pictureMatches("label", *label));
}

TEST_F(WidgetPictures, ArrowButtonsBothSizes) {
    // The four directions in the normal size, then in the small size.
    int x = 20;
    for (int direction : {ArrowLeft, ArrowRight, ArrowUp, ArrowDown}) {
        ASSERT_TRUE(shown(arrowButtonCreate(root(), x, 20, direction)));
        x += 20;
    }
    for (int direction : {ArrowLeft, ArrowRight, ArrowUp, ArrowDown}) {
        ASSERT_TRUE(shown(smallArrowButtonCreate(root(), x, 23, direction)));
        x += 14;
    }
    EXPECT_TRUE(pictureMatches("arrow_buttons", 20, 20, x - 4 - 20, 16));
}

TEST_F(WidgetPictures, SliderHorizontalAndVertical) {
    Widget* across = shown(sliderCreate(root(), 20, 20, 120, 0, 10, 7, 0));
    Widget* upright = shown(sliderCreate(root(), 150, 20, 60, 0, 10, 3, 1));
    ASSERT_TRUE(across && upright);
    EXPECT_TRUE(pictureMatches("slider", 20, 20, 152, 60));
}

TEST_F(WidgetPictures, ScrollBarHorizontalAndVertical) {
    // A range of 1 ... 20 with 5 visible at once, at value 6.
    Widget* across = shown(scrollBarCreate(root(), 20, 20, 120, 1, 20, 6, 5, 0));
    Widget* upright = shown(scrollBarCreate(root(), 150, 20, 60, 1, 20, 6, 5, 1));
    ASSERT_TRUE(across && upright);
    EXPECT_TRUE(pictureMatches("scroll_bar", 20, 20, 145, 60));
}

TEST_F(WidgetPictures, ListBoxWithSelection) {
    static const StringList fruit{"", "Apfel", "Birne", "Kirsche", "Pflaume", "Quitte", "Traube", "Zitrone"};
    Widget* box = shown(listBoxCreate(root(), 20, 20, 12, 5, &fruit));
    ASSERT_TRUE(box);
    // A press on the third row selects Kirsche.
    Player player(display(), testing::compositePace());
    player.click(box->x + 20, box->y + 3 + 2 * FontHeight + 4);
    player.run(root());
    ASSERT_EQ(listBoxGetSelection(*box), 3);
    EXPECT_TRUE(pictureMatches("list_box", *box));
}

TEST_F(WidgetPictures, ListViewScrolled) {
    static const StringList lines{"",
                                  "Runde 1: 50 ist zu klein.",
                                  "Runde 2: 75 ist zu gross.",
                                  "Runde 3: 62 ist zu klein.",
                                  "Runde 4: 68 ist zu gross.",
                                  "Runde 5: 65 ist richtig!",
                                  "Punkte: 60"};
    Widget* view = shown(listViewCreate(root(), 20, 20, 18, 4, &lines));
    ASSERT_TRUE(view);
    listViewScrollTo(*view, 2);
    EXPECT_TRUE(pictureMatches("list_view", *view));
}

TEST_F(WidgetPictures, MenuBarWithOpenDropDown) {
    menuSet(root(), 1, 0, MenuEnabled, "Datei");
    menuSet(root(), 1, 1, MenuEnabled, "Neu");
    menuSet(root(), 1, 2, MenuEnabled, "Speichern");
    menuSet(root(), 1, 3, MenuSeparator, "");
    menuSet(root(), 1, 4, MenuEnabled | MenuChecked, "Gitter");
    menuSet(root(), 1, 5, 0, "Drucken");
    menuSet(root(), 1, 6, MenuEnabled, "Beenden");
    menuSet(root(), 2, 0, MenuEnabled, "Hilfe");
    menuBarShow(root());
    // Press "Datei", hold (the drop-down opens) and slide onto "Speichern".
    const Menu* file = root().firstMenu;
    ASSERT_TRUE(file);
    Player player(display());
    player.pressButton(file->x + 8, 6).idle(1).moveTo(file->x + 24, FontHeight + 5 + (FontHeight + 4) + 6);
    player.run(root());
    ASSERT_EQ(root().openMenu, file);
    const int width = std::max(file->x + file->dropWidth, 120);
    EXPECT_TRUE(pictureMatches("menu_bar", Margin, Margin, width, FontHeight + 4 + file->dropHeight));
}

TEST_F(WidgetPictures, MessageBoxWithTwoButtons) {
    auto box = messageBoxOpen(root(), u8"Beenden", u8"Den Spielstand speichern?", {u8"Ja", u8"Nein"});
    ASSERT_TRUE(box);
    EXPECT_TRUE(pictureMatches("message_box", box->area.x, box->area.y, box->area.width, box->area.height));
    messageBoxClose(*box);
}

}  // namespace
}  // namespace rgui
