// A change of the system's colours while the program runs: the screen ends
// as a fresh start in the new scheme would have drawn it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <rgui/display/appearance.hpp>
#include <rgui/display/image.hpp>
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

Appearance wish(bool dark, bool moreContrast) {
    Appearance appearance;
    appearance.prefersDark = dark;
    appearance.prefersMoreContrast = moreContrast;
    return appearance;
}

const StringList Words{"", "Apfel", "Birne", "Kirsche", "Pflaume", "Quitte", "Traube"};

// Where two pictures differ, for the message of a failed comparison.
std::string difference(const Image& a, const Image& b) {
    // The loops go by the size of a, so b must be at least as large. The first place is the
    // topmost, then the leftmost; without a difference it stays (-1, -1).
    int count = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (count++ == 0) firstX = x, firstY = y;
            }
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(firstX) + ", " +
           std::to_string(firstY) + ")";
}

class SchemeChange : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        display().setAppearance({});
        applyDefaultScheme();
    }
    void TearDown() override {
        // The scheme is global, and tests here fix it, install a chooser or set colours
        // themselves. Without a reset that would carry over into the next test of the process.
        display().setAppearance({});
        guiFollowSystemScheme();
        HeadlessTest::TearDown();
    }

    // A screen of every kind: shown, disabled, pressed, hidden after being
    // shown, never shown, with the focus mark, a menu bar and the program's
    // own text, settled by a few frames.
    void buildScreen() {
        root_.reset(guiCreateRoot());
        GuiRoot& root = *root_;
        // Belongs to no widget, so redrawing the widgets alone would leave it in the old colours.
        drawText(10, 300, "Vom Programm gezeichnet");
        widgetShow(*buttonCreate(root, 10, 30, 120, 30, "Aktiv"));
        widgetDisable(*buttonCreate(root, 140, 30, 120, 30, "Gesperrt"));
        // The string is split after the escape because c is a hexadecimal digit and would be read
        // as part of it.
        Widget* pressed = buttonCreate(root, 270, 30, 120, 30, "Gedr\x81""ckt");
        widgetShow(*pressed);
        widgetSetPressed(*pressed, 1);
        Widget* gone = buttonCreate(root, 400, 30, 100, 30, "Weg");
        // Shown and hidden again, so that it has covered a piece of the screen and put it back;
        // the label below is created without being shown.
        widgetShow(*gone);
        widgetHide(*gone);
        labelCreate(root, 10, 320, "Nie gezeigt");
        widgetShow(*toggleButtonCreate(root, 10, 70, 100, 26, 1, "Aus", "An"));
        widgetDisable(*toggleButtonCreate(root, 120, 70, 100, 26, 0, "Aus", "An"));
        widgetShow(*checkBoxCreate(root, 230, 72, 1, "Fett"));
        widgetDisable(*checkBoxCreate(root, 330, 72, 0, "Kursiv"));
        widgetShow(*labelCreate(root, 10, 104, "Beschriftung"));
        Widget* field = textFieldCreate(root, 10, 124, 20, 30, "Text", 0, InputAny, 0);
        widgetShow(*field);
        widgetDisable(*textFieldCreate(root, 200, 124, 12, 30, "Gesperrt", 0, InputAny, 0));
        Widget* list = listBoxCreate(root, 10, 160, 12, 4, &Words);
        widgetShow(*list);
        listBoxSelect(*list, 2);
        widgetShow(*listViewCreate(root, 150, 160, 12, 4, &Words));
        widgetShow(*sliderCreate(root, 300, 160, 150, 0, 10, 4, 0));
        widgetShow(*scrollBarCreate(root, 300, 190, 150, 1, 100, 30, 10, 0));
        widgetShow(*arrowButtonCreate(root, 300, 220, ArrowUp));
        widgetDisable(*arrowButtonCreate(root, 330, 220, ArrowDown));
        menuSet(root, 1, 0, MenuEnabled, "Datei");
        menuSet(root, 1, 1, MenuEnabled | MenuChecked, "Neu");
        menuSet(root, 2, 0, 0, "Hilfe");
        menuBarShow(root);
        guiSetFocus(root, field, 1);
        frames(2);
    }

    void frames(int count) {
        Player player(display());
        player.idle(count);
        player.run(*root_);
    }

    // The screen as a fresh start with `appearance` from the beginning draws it.
    Image freshStart(const Appearance& appearance) {
        // The old widgets go first, then the colours change, then the screen is built, so nothing
        // has to be converted: this gives the reference picture. The root and the screen stay in
        // place, and tests go on from there.
        root_.reset();
        display().setAppearance(appearance);
        applyDefaultScheme();
        buildScreen();
        return screenImage();
    }

    OwnedRoot root_;
};

TEST_F(SchemeChange, ALiveChangeDrawsWhatAFreshStartDraws) {
    const std::vector<Appearance> wishes{wish(true, false), wish(false, true), wish(true, true), {}};
    // Four wishes in both roles, less the four equal pairs, make twelve changes.
    for (const Appearance& from : wishes)
        for (const Appearance& to : wishes) {
            if (from == to) continue;
            // The reference is taken first because freshStart replaces the root and the screen.
            // The second call sets up the starting scheme, and the live change then has a single
            // frame to take effect.
            const Image expected = freshStart(to);
            freshStart(from);
            display().setAppearance(to);
            frames(1);
            const Image live = screenImage();
            EXPECT_TRUE(live == expected) << "dark " << from.prefersDark << ", contrast " << from.prefersMoreContrast
                                          << " to dark " << to.prefersDark << ", contrast " << to.prefersMoreContrast
                                          << ": " << difference(live, expected);
        }
}

TEST_F(SchemeChange, WhatLiesUnderHiddenWidgetsFollowsToo) {
    // Hidden widgets put back what they keep: shown and hidden again after
    // the change, they leave the new scheme's screen.
    const Image expected = freshStart(wish(true, true));
    freshStart({});
    display().setAppearance(wish(true, true));
    frames(1);
    // The button "Weg" was hidden under the old scheme. If what it keeps of the screen had stayed
    // in the old colours, hiding it again would leave a patch that differs from expected.
    for (Widget* widget = root_->firstWidget; widget; widget = widget->next)
        if (widget->state == WidgetHidden) {
            widgetShow(*widget);
            widgetHide(*widget);
        }
    EXPECT_TRUE(screenImage() == expected) << difference(screenImage(), expected);
}

TEST_F(SchemeChange, AnOpenMessageBoxAndThePageUnderItFollow) {
    // The box steps while frames are to come (it ends when input runs out).
    const auto openBox = [this] {
        Player(display()).idle(4);
        return messageBoxOpen(*root_, "Meldung", "Zwei\nZeilen", {"OK", "Abbrechen"});
    };
    freshStart(wish(true, false));
    // Opens, steps and closes the box entirely in the dark scheme for the picture with the box;
    // the frame run afterwards gives the page without it.
    const Image expectedOpen = [&] {
        auto box = openBox();
        messageBoxStep(*box);
        Image picture = screenImage();
        messageBoxClose(*box);
        return picture;
    }();
    frames(1);
    const Image expectedClosed = screenImage();

    freshStart({});
    // The first step runs in the default scheme, and the change falls between two steps while the
    // box is open. The box covers part of the page, so the page is compared again after closing.
    auto box = openBox();
    messageBoxStep(*box);
    display().setAppearance(wish(true, false));
    messageBoxStep(*box);
    EXPECT_TRUE(screenImage() == expectedOpen) << difference(screenImage(), expectedOpen);
    messageBoxClose(*box);
    frames(1);
    EXPECT_TRUE(screenImage() == expectedClosed) << difference(screenImage(), expectedClosed);
}

TEST_F(SchemeChange, AFixedSchemeIgnoresTheSystemAndAnOfferedOneIsChosenBack) {
    freshStart({});
    const Image lightPicture = screenImage();
    guiFixScheme(defaultScheme());
    display().setAppearance(wish(true, false));
    // This frame would recolour the screen if the system were still followed.
    frames(1);
    EXPECT_TRUE(screenImage() == lightPicture);

    // The program's chooser: its own face for every wish.
    guiFollowSystemScheme([](const Appearance& appearance) {
        // The dark wish ignored before is still in force, so the chooser receives it without a new
        // setAppearance. Only the face is replaced, which is why the text colour still equals the
        // dark scheme's.
        Scheme scheme = schemeForAppearance(appearance);
        scheme.face = 0xFF405060;
        return scheme;
    });
    frames(1);
    EXPECT_EQ(SchemeFace, 0xFF405060u);
    EXPECT_EQ(SchemeText, darkScheme().text);
    EXPECT_EQ(readPixel(500, 370), 0xFF405060u);
}

TEST_F(SchemeChange, AProgramsOwnColoursStayWhereItSetThem) {
    // The long-standing way: colours set and kept, whatever the system asks.
    SchemeSetByProgram = 1;
    SchemeFace = 0xFF64C819;
    guiApplyScheme();
    display().setAppearance(wish(true, true));
    // freshStart will not do here, since it calls applyDefaultScheme, and this test is about
    // colours the program has set.
    buildScreen();
    frames(1);
    EXPECT_EQ(SchemeFace, 0xFF64C819u);
    EXPECT_EQ(readPixel(500, 370), 0xFF64C819u);
}

TEST_F(SchemeChange, FollowingTheSystemLetsTheProgramRest) {
    freshStart({});
    // Each pass updates the gui and pauses 10 ms, so 100 passes make at least one second of the
    // display's clock. The result tells whether the last pause was offered as a wait for input.
    const auto restingPasses = [this](int passes) {
        for (int i = 0; i < passes; ++i) {
            guiUpdate(*root_, 0, 0);
            sleepMs(10);
        }
        return display().lastPauseWaitedForInput();
    };
    EXPECT_TRUE(restingPasses(100));
    const int presents = display().presentCount();
    display().setAppearance(wish(true, false));
    EXPECT_FALSE(restingPasses(1));  // the change is drawn at once
    EXPECT_GT(display().presentCount(), presents);
    // The screen comes to rest again, so following the system must not draw a change or read the
    // clock in every pass.
    EXPECT_TRUE(restingPasses(100));
}

}  // namespace
}  // namespace rgui
