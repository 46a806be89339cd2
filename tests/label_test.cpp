/*
 * Checks a label's drawing, its text in both encodings, its link to another widget and its place
 * in a layout. Most checks read the screen: a copy taken before the label is shown has to come
 * back once it is hidden, and textAt() reads the characters drawn in between. A label draws only
 * while it is shown, so a change of text made while it is hidden waits for the next widgetShow().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rgui/display/image.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/layout.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;
using testing::textAt;

class Label : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        // A patterned background, so that a restored screen is told from a
        // cleared one.
        for (int y = 0; y < 384; y += 2) drawLine(0, y, 511, y, 0xFF203040);
        root.reset(guiCreateRoot());
    }
    OwnedRoot root;
};

TEST_F(Label, DrawsItsTextAtItsCornerInTheTextColour) {
    const Image before = screenImage();
    Widget* label = labelCreate(*root, 40, 50, u8"Größe:");
    ASSERT_TRUE(label);
    // Six characters of 8 pixels. The UTF-8 text has eight bytes, since ö and ß take two each, so
    // the width follows characters and not bytes.
    EXPECT_EQ(label->width, 48);
    EXPECT_EQ(label->height, FontHeight);
    EXPECT_EQ(label->state, WidgetHidden);
    EXPECT_TRUE(before == screenImage());  // nothing drawn before it is shown
    widgetShow(*label);
    // The literal is split because a hex escape takes every hex digit that follows, and the e
    // would become part of the escape before it.
    EXPECT_EQ(textAt(40, 50, 6, SchemeText), "Gr\x94\xE1" "e:");
    EXPECT_EQ(labelTextUtf8(*label), "Größe:");
    EXPECT_EQ(labelText(*label), "Gr\x94\xE1" "e:");
}

TEST_F(Label, ChangeAndHideRestoreTheScreenUnderIt) {
    const Image before = screenImage();
    Widget* label = labelCreate(*root, 40, 50, "Kurz");
    ASSERT_TRUE(label);
    widgetShow(*label);
    // Longer, then shorter: nothing of a longer text is left behind.
    labelSetText(*label, u8"Ein viel längerer Text");
    // 22 characters, counting ä as one although it takes two bytes.
    EXPECT_EQ(label->width, 8 * 22);
    EXPECT_EQ(labelTextUtf8(*label), "Ein viel längerer Text");
    labelSetText(*label, "ab");
    EXPECT_EQ(textAt(40, 50, 2, SchemeText), "ab");
    widgetHide(*label);
    // The whole screen is compared, so remains of the 22-character text to the right of "ab" would
    // be found here.
    EXPECT_TRUE(before == screenImage());

    // Changed while hidden: stays hidden, and shows the new text when shown.
    labelSetText(*label, "Neu");
    EXPECT_TRUE(before == screenImage());
    widgetShow(*label);
    EXPECT_EQ(textAt(40, 50, 3, SchemeText), "Neu");
    widgetDisable(*label);
    // textAt() accepts only pixels of exactly the given colour, so this also shows that disabling
    // redrew the text in a shade of the face colour.
    EXPECT_EQ(textAt(40, 50, 3, shadeColour(SchemeFace, -(SchemeShadeStep / 2))), "Neu");
    // An empty text leaves a widget of width 0, and hiding that must still leave the background
    // whole.
    labelSetText(*label, "");
    EXPECT_EQ(label->width, 0);
    widgetHide(*label);
    EXPECT_TRUE(before == screenImage());
}

TEST_F(Label, IsNeverClickedAndNamesTheWidgetItLabels) {
    Widget* label = labelCreate(*root, 40, 50, "Menge");
    Widget* button = buttonCreate(*root, 100, 44, 80, 28, "OK");
    ASSERT_TRUE(label && button);
    widgetShow(*label);
    widgetShow(*button);
    EXPECT_EQ(labelFor(*label), nullptr);
    labelSetFor(*label, button);
    EXPECT_EQ(labelFor(*label), button);
    Player player(display());
    // The click goes to the label's centre and queues a move, a press and a release; none of these
    // frames may report a widget.
    player.click(*label);
    const std::vector<testing::ReportedFrame> frames = player.run(*root);
    ASSERT_FALSE(frames.empty());
    for (const auto& frame : frames) EXPECT_EQ(frame.clicked, nullptr);
    EXPECT_EQ(root->focusWidget, nullptr);
}

// A label names widgets of its own root only: once another root is
// destroyed, describing this one would read its freed widget.
TEST_F(Label, NamesNoWidgetOfAnotherRoot) {
    Widget* label = labelCreate(*root, 40, 50, "Menge");
    Widget* button = buttonCreate(*root, 100, 44, 80, 28, "OK");
    widgetShow(*label);
    widgetShow(*button);
    // The label gets a permitted target first, so a refused call shows as the old link kept and
    // not just as no link.
    labelSetFor(*label, button);
    OwnedRoot other(guiCreateRoot());
    Widget* stranger = buttonCreate(*other, 100, 84, 80, 28, "Fremd");
    widgetShow(*stranger);
    labelSetFor(*label, stranger);
    EXPECT_EQ(labelFor(*label), button);
    other.reset();
    const AccessTree tree = guiDescribe(*root);
    // The tree lists the label before the button, in creation order, and the link is the button's
    // id.
    ASSERT_EQ(tree.nodes.size(), 2u);
    EXPECT_EQ(tree.nodes[0].labelFor, tree.nodes[1].id);
}

TEST_F(Label, InAGridCellStandsCentredInTheRow) {
    // The second row starts 36 below the first: 28 for the row and 8 between rows. The label keeps
    // its own height and is centred in the 28.
    const Grid form{.x = 10, .y = 20, .width = 300, .columns = {80, 0}, .rowHeight = 28};
    Widget* label = labelCreate(*root, form.cell(1, 0), u8"Artikel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->x, 10);
    EXPECT_EQ(label->y, 20 + 36 + (28 - FontHeight) / 2);
}

TEST_F(Label, AVeryLongTextIsCut) {
    Widget* label = labelCreate(*root, 0, 0, std::string(MaxLabelChars + 100, 'x'));
    ASSERT_TRUE(label);
    EXPECT_EQ(labelText(*label).size(), static_cast<std::size_t>(MaxLabelChars));
    // The width follows the text that was kept, not the longer one passed in.
    EXPECT_EQ(label->width, 8 * MaxLabelChars);
}

}  // namespace
}  // namespace rgui
