// Every function that takes a text takes UTF-8 as well: both forms of the same
// text draw the same pixels, kind by kind.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <rgui/display/image.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/message_box.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;

// "Größe Über ½": the same characters, all in code page 437.
const char* const Bytes = "Gr\x94\xE1" "e \x9A" "ber \xAB";
// Both forms hold twelve characters, but this one takes 16 bytes, as ö, ß, Ü and ½ need two each.
// A function that counted bytes as cells would therefore draw a different picture.
const char8_t* const Utf8 = u8"Größe Über ½";

// A message box stays open while its picture is taken.
std::unique_ptr<MessageBoxState> openBox;

// A null widget is recorded as a fatal failure and ends the helper before the dereference.
// ASSERT_TRUE needs a function that returns void.
void show(Widget* widget) {
    ASSERT_TRUE(widget);
    widgetShow(*widget);
}

// One row of the table: two makers that must leave the same picture, one for each form of the
// text.
struct Form {
    const char* kind;
    std::function<void(GuiRoot&)> bytes;
    std::function<void(GuiRoot&)> utf8;
};

class Utf8Forms : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
    }
    // Both pictures of a row start from a cleared screen and a fresh root, so the form of the text
    // is all that may tell them apart.
    Image drawn(const std::function<void(GuiRoot&)>& make) {
        guiApplyScheme();  // clears the screen
        OwnedRoot root(guiCreateRoot());
        make(*root);
        Image picture = screenImage();
        // The box was opened on this call's root, which goes away on return, while openBox is
        // global. It is dropped here, after the picture and before the root.
        openBox.reset();
        return picture;
    }
};

TEST_F(Utf8Forms, DrawTheSamePixelsAsTheByteForms) {
    // The list box shows entries from index 1 on, so the byte list carries an empty entry 0, while
    // stringList() is given the visible text alone. Being static, both lists can be used by the
    // lambdas without a capture and outlive every root.
    static const StringList byteList{"", Bytes};
    static const StringList utf8List = stringList({Utf8});
    const Form forms[] = {
        {"drawText", [](GuiRoot&) { drawText(10, 10, Bytes); }, [](GuiRoot&) { drawText(10, 10, Utf8); }},
        {"group box", [](GuiRoot&) { drawGroupBox(10, 10, 200, 60, Bytes); },
         [](GuiRoot&) { drawGroupBox(10, 10, 200, 60, Utf8); }},
        {"push button", [](GuiRoot& r) { show(buttonCreate(r, 10, 10, 140, 30, Bytes)); },
         [](GuiRoot& r) { show(buttonCreate(r, 10, 10, 140, 30, Utf8)); }},
        {"push button in a rectangle", [](GuiRoot& r) { show(buttonCreate(r, 10, 10, 140, 30, Bytes)); },
         [](GuiRoot& r) { show(buttonCreate(r, PixelRect{10, 10, 140, 30}, Utf8)); }},
        {"toggle button", [](GuiRoot& r) { show(toggleButtonCreate(r, 10, 10, 140, 30, 1, Bytes, Bytes)); },
         [](GuiRoot& r) { show(toggleButtonCreate(r, 10, 10, 140, 30, 1, Utf8, Utf8)); }},
        {"toggle button options", [](GuiRoot& r) { show(toggleButtonCreate(r, 10, 10, 140, 30, 0, Bytes, "")); },
         [](GuiRoot& r) { show(toggleButtonCreate(r, {.x = 10, .y = 10, .width = 140, .height = 30}, Utf8)); }},
        {"check box", [](GuiRoot& r) { show(checkBoxCreate(r, 10, 10, 1, Bytes)); },
         [](GuiRoot& r) { show(checkBoxCreate(r, 10, 10, 1, Utf8)); }},
        {"text field", [](GuiRoot& r) { show(textFieldCreate(r, 10, 10, 20, 30, Bytes, 0, InputAny, 0)); },
         [](GuiRoot& r) { show(textFieldCreate(r, 10, 10, 20, 30, Utf8, 0, InputAny, 0)); }},
        {"text field options", [](GuiRoot& r) { show(textFieldCreate(r, 10, 10, 20, 30, Bytes, 0, InputAny, 0)); },
         [](GuiRoot& r) { show(textFieldCreate(r, {.x = 10, .y = 10, .visibleChars = 20, .maxLength = 30}, Utf8)); }},
        {"text field set",
         [](GuiRoot& r) {
             // The field is created empty and shown before the text arrives, so it is the setter
             // that has to draw the text.
             Widget* field = textFieldCreate(r, 10, 10, 20, 30, "", 0, InputAny, 0);
             show(field);
             textFieldSetText(*field, Bytes);
         },
         [](GuiRoot& r) {
             Widget* field = textFieldCreate(r, 10, 10, 20, 30, "", 0, InputAny, 0);
             show(field);
             textFieldSetText(*field, Utf8);
         }},
        {"label", [](GuiRoot& r) { show(labelCreate(r, 10, 10, Bytes)); },
         [](GuiRoot& r) { show(labelCreate(r, 10, 10, Utf8)); }},
        {"label set",
         [](GuiRoot& r) {
             // The label grows from one character to twelve while it is shown, so the setter has
             // to cope with a new width as well as a new text.
             Widget* label = labelCreate(r, 10, 10, "x");
             show(label);
             labelSetText(*label, Bytes);
         },
         [](GuiRoot& r) {
             Widget* label = labelCreate(r, 10, 10, "x");
             show(label);
             labelSetText(*label, Utf8);
         }},
        {"list box", [](GuiRoot& r) { show(listBoxCreate(r, 10, 10, 14, 3, &byteList)); },
         [](GuiRoot& r) { show(listBoxCreate(r, 10, 10, 14, 3, &utf8List)); }},
        {"menu bar",
         [](GuiRoot& r) {
             // Item 0 is the menu's title in the bar, item 1 the first entry of its drop-down.
             menuSet(r, 1, 0, MenuEnabled, Bytes);
             menuSet(r, 1, 1, MenuEnabled, Bytes);
             menuBarShow(r);
         },
         [](GuiRoot& r) {
             menuSet(r, 1, 0, MenuEnabled, Utf8);
             menuSet(r, 1, 1, MenuEnabled, Utf8);
             menuBarShow(r);
         }},
        {"message box", [](GuiRoot& r) { openBox = messageBoxOpen(r, Bytes, Bytes, {Bytes, "OK"}); },
         [](GuiRoot& r) { openBox = messageBoxOpen(r, Utf8, Utf8, {Utf8, u8"OK"}); }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.kind);
        const Image fromBytes = drawn(form.bytes);
        const Image fromUtf8 = drawn(form.utf8);
        // Two blank pictures would be equal too; for the widget rows, the check in show() rules
        // out that the widget was never made.
        EXPECT_TRUE(fromBytes == fromUtf8);
    }
}

// The UTF-8 getters give every character back, those code page 437 lacks
// too; the byte getters give '?' for those.
TEST_F(Utf8Forms, ReadBackFormsGiveUtf8) {
    OwnedRoot root(guiCreateRoot());
    // The euro sign replaces the ½ of the other test because code page 437 has no place for it.
    const char8_t* const euro = u8"Größe Über €";
    Widget* field = textFieldCreate(*root, 10, 10, 20, 30, euro, 0, InputAny, 0);
    Widget* label = labelCreate(*root, 10, 60, euro);
    ASSERT_TRUE(field && label);
    // Only the label is read back from the screen, so only the label is shown; the field is asked
    // through its getters.
    widgetShow(*label);
    // The literal is split behind \xE1 and \x9A because the e and the b that follow are
    // hexadecimal digits and would be taken into the escape.
    EXPECT_EQ(textFieldText(*field), "Gr\x94\xE1" "e \x9A" "ber ?");
    EXPECT_EQ(textFieldTextUtf8(*field), "Größe Über €");
    EXPECT_EQ(labelTextUtf8(*label), "Größe Über €");
    // Twelve cells from the label's corner, one for each character, although the text is longer in
    // bytes.
    EXPECT_EQ(testing::textAtUtf8(10, 60, 12, SchemeText), "Größe Über €");
    setWindowTitle(u8"Größe €");
    EXPECT_EQ(windowTitle(), "Gr\x94\xE1" "e ?");
    EXPECT_EQ(windowTitleUtf8(), "Größe €");
    // The display is handed the full title, not the form with '?' in it.
    EXPECT_EQ(display().title(), "Größe €");
}

}  // namespace
}  // namespace rgui
