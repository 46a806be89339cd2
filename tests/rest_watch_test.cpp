// When the display service lets a pause wait for input: only once a program
// has read no input, shown no change and read no clock for a while, and
// never after a pass that did any of these. The headless backend counts the
// pauses offered as such waits; its clock moves by the pauses asked for
// either way.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <rgui/display/display.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include "demo/gallery_screen.hpp"
#include "game/game.hpp"
#include "game/save_file.hpp"
#include <rgui/testing/gtest.hpp>

namespace {

using rgui::testing::Player;

constexpr int PassMs = 10;
// Quiet passes of PassMs after which the pauses wait for input.
constexpr int QuietPasses = rgui::QuietBeforeInputWaitMs / PassMs;

class RestWatch : public rgui::testing::HeadlessTest {
protected:
    // A program's pass that reads its input and pauses, and whether its
    // pause was offered as a wait for input.
    bool pass(const std::function<void()>& work = {}) {
        rgui::pollMouse();
        rgui::pollKey();
        if (work) work();
        rgui::sleepMs(PassMs);
        return display().lastPauseWaitedForInput();
    }
    // Quiet passes until one waits; how many that took (at most `limit`).
    int passesUntilWaiting(int limit = 10 * QuietPasses) {
        for (int passes = 1; passes <= limit; ++passes)
            if (pass()) return passes;
        return limit + 1;
    }
};

TEST_F(RestWatch, PausesWaitOnlyAfterHalfASecondWithoutInputChangeOrClock) {
    pass();  // the first picture is shown
    for (int i = 1; i <= QuietPasses; ++i)
        ASSERT_FALSE(pass()) << "pass " << i;
    EXPECT_TRUE(pass());
    EXPECT_TRUE(pass());
    EXPECT_EQ(display().inputWaitCount(), 2);
    // The virtual clock moved by the pauses asked for, waits included.
    EXPECT_DOUBLE_EQ(display().timerSeconds(), (QuietPasses + 3) * PassMs / 1000.0);
}

TEST_F(RestWatch, AnyInputAChangeShownOrAClockReadEndsTheWaiting) {
    struct Case {
        const char* what;
        std::function<void(rgui::HeadlessBackend&)> happen;
    };
    const Case cases[] = {
        {"the pointer moves", [](rgui::HeadlessBackend& display) { display.queue({{50, 60, 0, {}, {}}}); }},
        {"a button goes down", [](rgui::HeadlessBackend& display) { display.queue({{-1, -1, rgui::MouseLeftBit, {}, {}}}); }},
        {"a key", [](rgui::HeadlessBackend& display) { display.queue({{-1, -1, 0, {"7"}, {}}}); }},
        {"the wheel turns",
         [](rgui::HeadlessBackend& display) { display.queue({{-1, -1, 0, {}, {}, 0, 1}}); }},
        {"the window's close button",
         [](rgui::HeadlessBackend& display) { display.queue({{-1, -1, 0, {rgui::testing::CloseButton}, {}}}); }},
        {"a change is drawn", [](rgui::HeadlessBackend&) { rgui::drawPixel(3, 4, 0xFF123456u); }},
        {"a change is drawn inside a lock", [](rgui::HeadlessBackend&) {
             rgui::lockScreen();
             rgui::drawPixel(3, 4, 0xFF654321u);
             rgui::unlockScreen();
         }},
        {"the clock is read", [](rgui::HeadlessBackend&) { (void)rgui::timerSeconds(); }},
    };
    pass();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(passesUntilWaiting(), QuietPasses + 1);
        c.happen(display());
        EXPECT_FALSE(pass());
        // Put back what the case changed (itself no quiet pass), so that
        // the next case starts the same.
        rgui::drawPixel(3, 4, 0xFF000000u);
        display().queue({{-1, -1, 0, {}, {}}});
        pass();
    }
}

TEST_F(RestWatch, AHeldButtonKeepsThePausesShortAlthoughNothingChanges) {
    pass();
    ASSERT_LE(passesUntilWaiting(), QuietPasses + 1);
    for (int i = 0; i < 3 * QuietPasses; ++i)
        display().queue({{50, 60, rgui::MouseLeftBit, {}, {}}});
    for (int i = 0; i < 3 * QuietPasses; ++i)
        ASSERT_FALSE(pass()) << "pass " << i;
}

TEST_F(RestWatch, AWheelTurnedStepByStepIsInputInEveryPass) {
    pass();
    ASSERT_LE(passesUntilWaiting(), QuietPasses + 1);
    for (int i = 0; i < 3 * QuietPasses; ++i)
        display().queue({{50, 60, 0, {}, {}, 0, 1}});
    pass();  // the pointer arrives
    for (int i = 1; i < 3 * QuietPasses; ++i)
        ASSERT_FALSE(pass()) << "pass " << i;
}

TEST_F(RestWatch, RedrawingTheSamePictureAndEmptyPollsDoNotCount) {
    const auto rebuild = [] {
        rgui::lockScreen();
        rgui::setColours(0xFFFFFFFFu, 0xFF203040u);
        rgui::clearScreen();
        rgui::fillBox(10, 10, 200, 40, 0xFF808080u);
        rgui::drawText(20, 20, "unchanged", 0xFF000000u);
        rgui::unlockScreen();
    };
    pass(rebuild);
    int passes = 0;
    while (!pass(rebuild) && passes <= QuietPasses)
        ++passes;
    EXPECT_EQ(passes, QuietPasses);
    // A pointer that stays where it is, polled again and again, is no input.
    display().queue({{70, 80, 0, {}, {}}});
    pass(rebuild);
    for (int i = 0; i < 2 * QuietPasses; ++i)
        display().queue({{70, 80, 0, {}, {}}});
    EXPECT_EQ(passesUntilWaiting(), QuietPasses + 1);
}

// The game's and the gallery's own loops, on each of their screens.
class ProgramWaits : public rgui::testing::HeadlessTest {
protected:
    void TearDown() override {
        game.reset();
        gallery.root.reset();
        if (!directory.empty()) std::filesystem::remove_all(directory);
        HeadlessTest::TearDown();
    }
    // Starts the game in a directory of its own; with a save file when
    // `points` is given (secret 77, bound 200).
    numberguess::Game& startGame(int points = -1) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        directory = std::filesystem::temp_directory_path() /
                    ("numberguess-wait-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        const std::filesystem::path save = directory / numberguess::SaveFileName;
        if (points >= 0) std::ofstream(save, std::ios::binary) << "0\r\n0\r\n" << points << "\r\n1\r\n77\r\n200\r\n";
        game = std::make_unique<numberguess::Game>(numberguess::RandomSource(20261216), save);
        EXPECT_TRUE(game->start());
        return *game;
    }
    // Runs the game's passes until the script is used up.
    void playGame() {
        while (display().framesLeft() > 0)
            ASSERT_TRUE(game->runPass());
    }
    // Passes of the game without input until its pauses wait for input; how
    // many that took, or `limit` + 1.
    int gamePassesUntilWaiting(int limit = 200) {
        const int waitsBefore = display().inputWaitCount();
        for (int passes = 1; passes <= limit; ++passes) {
            if (!game->runPass()) return limit + 1;
            if (display().inputWaitCount() > waitsBefore) return passes;
        }
        return limit + 1;
    }
    void runGallery() {
        while (display().framesLeft() > 0) {
            rgui::guiUpdate(*gallery.root, 0, 1);
            ASSERT_TRUE(gallery::galleryHandle(gallery));
            rgui::sleepMs(PassMs);
        }
    }
    int galleryPassesUntilWaiting(int limit = 200) {
        const int waitsBefore = display().inputWaitCount();
        for (int passes = 1; passes <= limit; ++passes) {
            rgui::guiUpdate(*gallery.root, 0, 1);
            if (!gallery::galleryHandle(gallery)) return limit + 1;
            rgui::sleepMs(PassMs);
            if (display().inputWaitCount() > waitsBefore) return passes;
        }
        return limit + 1;
    }

    // A game pass pauses 1 ms in the frame update and 10 ms of its own; a
    // screen may take a pass or two to settle after the input that led to it.
    static constexpr int GamePassesToQuiet = rgui::QuietBeforeInputWaitMs / 11 + 4;

    std::filesystem::path directory;
    std::unique_ptr<numberguess::Game> game;
    gallery::Gallery gallery;
    Player player{display()};
};

TEST_F(ProgramWaits, EveryScreenOfTheGameWaitsForInputOnceAtRest) {
    // Playing.
    startGame();
    EXPECT_LE(gamePassesUntilWaiting(), GamePassesToQuiet) << "playing";
    // Solved: the saved secret is 77.
    startGame(12);
    EXPECT_LE(gamePassesUntilWaiting(), GamePassesToQuiet) << "offer";
    player.click(*game->widgets().continueButton);
    player.click(*game->widgets().guessField).type("77").press(rgui::testing::Enter);
    playGame();
    EXPECT_LE(gamePassesUntilWaiting(), GamePassesToQuiet) << "solved";
    // Lost: the lost screen is built again in every pass, the same each time.
    startGame(1);
    player.click(*game->widgets().continueButton);
    player.click(*game->widgets().guessField).type("1").press(rgui::testing::Enter);
    playGame();
    ASSERT_LE(game->state().points, 0);
    EXPECT_LE(gamePassesUntilWaiting(), GamePassesToQuiet) << "lost";
}

TEST_F(ProgramWaits, TheGameAnswersAClickAfterWaitingAsBefore) {
    startGame();
    ASSERT_LE(gamePassesUntilWaiting(), GamePassesToQuiet);
    player.click(*game->widgets().guessField).type("5");
    playGame();
    EXPECT_EQ(rgui::textFieldText(*game->widgets().guessField), "5");
    // The pass that read the input paused briefly.
    EXPECT_FALSE(display().lastPauseWaitedForInput());
}

TEST_F(ProgramWaits, EveryGalleryPageAndAnOpenDropDownWaitForInputOnceAtRest) {
    applyDefaultScheme();
    for (int page = gallery::PageButtons; page <= gallery::PageCount; ++page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(gallery::galleryShowPage(gallery, page));
        EXPECT_LE(galleryPassesUntilWaiting(), GamePassesToQuiet);
    }
    // Pressing the title "Seite" opens its drop-down; it stays open after
    // the button is let go there.
    player.moveTo(24, 8).pressButton().idle(2).releaseButton().idle();
    runGallery();
    ASSERT_NE(gallery.root->openMenu, nullptr);
    EXPECT_LE(galleryPassesUntilWaiting(), GamePassesToQuiet);
    EXPECT_NE(gallery.root->openMenu, nullptr);
}

TEST_F(ProgramWaits, AnArrowButtonHeldReadsTheClockSoItsPausesStayShort) {
    applyDefaultScheme();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    rgui::Widget* arrow = rgui::arrowButtonCreate(*root, 100, 100, rgui::ArrowUp);
    rgui::widgetShow(*arrow);
    int steps = 0;
    double secondStepAt = -1;
    const auto frame = [&] {
        rgui::guiUpdate(*root, 0, 1);
        if (root->clickedWidget == arrow && ++steps == 2) secondStepAt = display().timerSeconds();
        rgui::sleepMs(PassMs);
    };
    for (int i = 0; i < 2 * QuietPasses; ++i)
        frame();
    ASSERT_GT(display().inputWaitCount(), 0);
    const int waitsBefore = display().inputWaitCount();
    // Held still for two seconds: the press is the first step, the first
    // repeat follows 0.8 s later, as without any waiting.
    const double pressedAt = display().timerSeconds();
    for (int i = 0; i < 200; ++i)
        display().queue({{105, 105, rgui::MouseLeftBit, {}, {}}});
    while (display().framesLeft() > 0)
        frame();
    EXPECT_EQ(display().inputWaitCount(), waitsBefore);
    EXPECT_NEAR(secondStepAt - pressedAt, 0.8, 0.025);
    EXPECT_GT(steps, 20);
}

}  // namespace
