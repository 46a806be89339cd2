/*
 * Drives message boxes on a headless display and checks their answers, the text they draw and the
 * screen they leave behind. A box is run either step by step, with messageBoxOpen, messageBoxStep
 * and messageBoxClose, or in one call to messageBox, which runs its own frames. In both ways a
 * Player queues the input first and the box then consumes it. Answers are button numbers counted
 * from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rgui/display/image.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/message_box.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;
using testing::textAt;

class MessageBoxTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
        // A program's button right under the box's middle.
        under = buttonCreate(*root, 156, 172, 200, 40, "Darunter");
        widgetShow(*under);
    }
    OwnedRoot root;
    // Plain pointer into the tree below root; the fixture never frees it itself.
    Widget* under = nullptr;
};

TEST_F(MessageBoxTest, ShowsTitleTextAndButtonsAndIsChosenByMouse) {
    // Taken with the program's button already shown, so the comparison at the end proves that
    // closing the box brings back what it covered.
    const Image before = screenImage();
    auto box = messageBoxOpen(*root, "Frage", "Wirklich beenden?\nDas Spiel geht verloren.", {"Ja", "Nein"});
    ASSERT_TRUE(box);
    ASSERT_EQ(box->buttons.size(), 2u);
    const PixelRect& a = box->area;
    EXPECT_EQ(textAt(a.x + 8, a.y + 6, 5, SchemeButtonText), "Frage");
    EXPECT_EQ(textAt(a.x + 12, a.y + 3 + FontHeight + 6 + 12, 17, SchemeText), "Wirklich beenden?");
    EXPECT_EQ(textAt(a.x + 12, a.y + 3 + FontHeight + 6 + 12 + FontHeight, 24, SchemeText), "Das Spiel geht verloren.");

    // A click on "Nein"; the program's button under the box hears nothing.
    Player player(display());
    player.click(*box->buttons[1]);
    // Zero means no choice yet, so the loop keeps stepping until the queued click has been
    // handled. buttons[1] is the second button and therefore answers 2.
    int result = 0;
    while ((result = messageBoxStep(*box)) == 0) {
    }
    EXPECT_EQ(result, 2);
    EXPECT_EQ(root->clickedWidget, nullptr);
    EXPECT_EQ(widgetPressed(*under), 0);
    messageBoxClose(*box);
    EXPECT_TRUE(before == screenImage());
}

TEST_F(MessageBoxTest, RunsItsOwnFramesAndAnswersTheKeyboard) {
    const std::string right = testing::RightArrow, left = testing::LeftArrow;
    // The mark starts on the first of three buttons. Right twice moves it 1, 2, 3, while Left from
    // 1 wraps round to 3.
    const struct {
        const char* what;
        std::vector<std::string> keys;
        int choice;
    } cases[] = {
        {"Enter chooses the first button", {testing::Enter}, 1},
        {"Space chooses the marked button", {right, " "}, 2},
        {"Right moves the mark", {right, right, testing::Enter}, 3},
        {"Left wraps round", {left, testing::Enter}, 3},
        {"Tab moves the mark", {testing::Tab, testing::Enter}, 2},
        {"Escape chooses the last button", {testing::Escape}, 3},
        {"other keys do nothing", {"x", "1", testing::Enter}, 1},
        {"the close button ends it with 0", {testing::CloseButton}, 0},
        {"used-up input ends it with 0", {right}, 0},
    };
    const Image before = screenImage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Player player(display());
        for (const std::string& key : c.keys) player.press(key);
        EXPECT_EQ(messageBox(*root, u8"Größe", u8"Welche Größe?", {u8"Klein", u8"Mittel", u8"Groß"}), c.choice);
        // All queued keys must have been read, so a case cannot pass by answering too early.
        EXPECT_TRUE(display().scriptFinished());
        EXPECT_TRUE(before == screenImage());
    }
}

TEST_F(MessageBoxTest, TheCloseButtonAsksToQuitWhereTheRootAllowsIt) {
    for (int allowed : {0, 1}) {
        // The root outlives each pass, so the flag is cleared to keep one pass from deciding the
        // next.
        root->quitRequested = 0;
        guiUpdate(*root, 0, allowed);
        Player player(display());
        player.press(testing::CloseButton);
        EXPECT_EQ(messageBox(*root, "Hinweis", "Gespeichert."), 0);
        EXPECT_EQ(root->quitRequested, allowed);
    }
}

TEST_F(MessageBoxTest, LongAndManyTextsStayOnTheScreen) {
    std::string text;
    // Forty lines of 100 characters, with a 300-character title and 20 buttons, exceed what the
    // box may show: the buttons are cut to MaxMessageButtons and the width stays within 512.
    for (int i = 0; i < 40; ++i) text += std::string(100, 'x') + "\n";
    std::vector<std::string> buttons(20, "Knopf");
    auto box = messageBoxOpen(*root, std::string(300, 'T'), text, buttons);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->buttons.size(), static_cast<std::size_t>(MaxMessageButtons));
    EXPECT_LE(box->area.width, 512);
    EXPECT_GE(box->area.x, 0);
    messageBoxClose(*box);
    // No buttons: one "OK".
    auto plain = messageBoxOpen(*root, "", "", {});
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->buttons.size(), 1u);
    EXPECT_EQ(plain->buttons[0]->caption, "OK");
}

}  // namespace
}  // namespace rgui
