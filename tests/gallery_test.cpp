#include <gtest/gtest.h>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include "demo/gallery_screen.hpp"
#include "tests/harness.hpp"

namespace gallery {
namespace {

using rgui::testing::Enter;
using rgui::testing::Player;
using rgui::testing::textAt;

class Gallery : public rgui::testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(rgui::guiCreateRoot());
        screen = galleryCreate(*root);
    }
    bool play() {
        bool running = true;
        while (running && display().framesLeft() > 0) {
            rgui::guiUpdate(*root, 0, 1);
            running = galleryHandle(screen, *root);
        }
        return running;
    }

    rgui::OwnedRoot root;
    GalleryScreen screen;
    Player player{display()};
};

TEST_F(Gallery, ShowsEveryWidgetAndTheWholeCodePage) { EXPECT_TRUE(rgui::testing::screenMatchesReference("gallery")); }

TEST_F(Gallery, ButtonsAndTextFieldWorkAsShown) {
    player.click(*screen.activeButton).click(*screen.activeButton);
    player.click(*screen.textField).type("!").press(Enter);
    ASSERT_TRUE(play());
    EXPECT_EQ(textAt(8, 280, 11, 0x00000000), "Geklickt: 2");
    EXPECT_EQ(rgui::textFieldText(*screen.textField),
              "Gr\x94\xE1"
              "e!");
    EXPECT_EQ(textAt(8, 300, 6, 0x00000000),
              "Gr\x94\xE1"
              "e!");
    player.click(*screen.disabledButton).click(*screen.quitButton);
    EXPECT_FALSE(play());
}

}  // namespace
}  // namespace gallery
