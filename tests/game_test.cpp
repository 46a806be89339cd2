/*
 * Plays the number-guessing game on a headless display and checks its state, widgets, drawn text,
 * save file and accessibility output. A test queues input on the player, and play() then hands it
 * to Game::runPass pass by pass; queued input has no effect before that. start() builds the game
 * on a save path inside a directory of the test's own, so a save written before start() leads to
 * the offer screen and one written by the game can be read back. Tests set the secret number
 * directly to make verdicts predictable, and compare states() with the four screen constants to
 * tell which screen is up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <rgui/display/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include "game/game.hpp"
#include "game/save_file.hpp"
#include <rgui/testing/gtest.hpp>

namespace numberguess {
namespace {

using rgui::Widget;
using rgui::WidgetActive;
using rgui::WidgetDisabled;
using rgui::WidgetHidden;
using rgui::testing::CloseButton;
using rgui::testing::Enter;
using rgui::testing::Player;
using rgui::testing::textAt;

constexpr rgui::Colour Black = 0xFF000000;

// Holds one game at a time together with its save file and the player that feeds it. References
// taken from start() or widgets() go stale as soon as the game is replaced or reset.
class GameTest : public rgui::testing::HeadlessTest {
protected:
    // The process id and the test's name make the directory unique, so tests running side by side
    // in several processes cannot see each other's saves.
    void SetUp() override {
        HeadlessTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        directory =
            std::filesystem::temp_directory_path() / ("numberguess-" + std::to_string(::getpid()) + "-" + info->name());
        // Clears what an aborted run with the same process id may have left. A leftover save would
        // bring up the offer screen in tests that expect to start playing.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        saveFile = directory / SaveFileName;
    }
    // The game is destroyed first, while its save directory and the base class's display are still
    // there.
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(directory);
        HeadlessTest::TearDown();
    }

    // Replaces the current game with one of the same seed and save path, so calling it again acts
    // like a program restart. It checks with EXPECT because an ASSERT needs a function returning
    // void, and this one returns the game.
    Game& start() {
        game = std::make_unique<Game>(RandomSource(20261215), saveFile);
        EXPECT_TRUE(game->start());
        return *game;
    }
    // Runs main-loop passes until the script is used up; false once the game is over.
    bool play() {
        bool running = true;
        // A pass that ends the game stops the loop at once and leaves the remaining frames queued,
        // which the quit tests count. With no frames queued, no pass runs and the result is true.
        while (running && display().framesLeft() > 0)
            running = game->runPass();
        return running;
    }
    // Clicks the field, types the guess and confirms it with Enter.
    void guess(const std::string& text) {
        // The game must have been started, since the field is looked up while the click is queued.
        // A failed ASSERT leaves only this helper; the calling test goes on.
        player.click(*widgets().guessField).type(text).press(Enter);
        ASSERT_TRUE(play());
    }
    const GameWidgets& widgets() { return game->widgets(); }
    // The order of this list is the order of the screen constants below. A widget added or moved
    // here has to be added or moved in all four of them.
    std::vector<int> states() {
        const GameWidgets& w = widgets();
        std::vector<int> result;
        for (Widget* widget : {w.guessField, w.okButton, w.nextLevelButton, w.quitButton, w.againButton, w.saveButton,
                               w.newGameButton, w.continueButton})
            result.push_back(widget->state);
        return result;
    }
    // Reads in binary mode so that the \r\n line ends arrive unchanged. A file that cannot be
    // opened gives an empty string, not an error.
    std::string saveFileBytes() {
        std::ifstream in(saveFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a following start() looks for it. Earlier content is replaced.
    void writeSaveFile(const std::string& bytes) { std::ofstream(saveFile, std::ios::binary) << bytes; }
    // Reads just as many characters as the caller expects, starting where verdicts are drawn.
    // Anything standing behind them goes unnoticed.
    static std::string verdict(std::size_t length) { return textAt(30, 180, static_cast<int>(length), Black); }

    std::filesystem::path directory;
    std::filesystem::path saveFile;
    std::unique_ptr<Game> game;
    Player player{display()};
};

// The four screens as states() lists them: guess field, OK, next level, quit, again, save, new
// game, continue.
const std::vector<int> PlayingScreen{WidgetActive, WidgetActive, WidgetHidden, WidgetHidden,
                                     WidgetHidden, WidgetActive, WidgetHidden, WidgetHidden};
// The field and OK stay in view but disabled, so a solved level takes no further guess. Saving is
// still possible here.
const std::vector<int> SolvedScreen{WidgetDisabled, WidgetDisabled, WidgetActive, WidgetActive,
                                    WidgetHidden,   WidgetActive,   WidgetHidden, WidgetHidden};
// Save is hidden along with the field, so a lost game cannot be stored.
const std::vector<int> LostScreen{WidgetHidden, WidgetHidden, WidgetHidden, WidgetActive,
                                  WidgetActive, WidgetHidden, WidgetHidden, WidgetHidden};
const std::vector<int> OfferScreen{WidgetHidden, WidgetHidden, WidgetHidden, WidgetHidden,
                                   WidgetHidden, WidgetHidden, WidgetActive, WidgetActive};

// The secret is checked only for its range although the seed is fixed, so the test does not depend
// on the exact sequence of the random source.
TEST_F(GameTest, StartsOnThePlayingScreenWithoutASave) {
    Game& g = start();
    EXPECT_EQ(states(), PlayingScreen);
    EXPECT_EQ(g.state().upperBound, 200);
    EXPECT_EQ(g.state().level, 1);
    EXPECT_EQ(g.state().points, 12);
    EXPECT_GE(g.state().secretNumber, 1);
    EXPECT_LE(g.state().secretNumber, 200);
    EXPECT_EQ(textAt(320, 10, 7, Black), "Level:1");
    EXPECT_EQ(textAt(400, 10, 9, Black), "Punkte:12");
    EXPECT_EQ(textAt(30, 60, 30, Black), "Errate eine Zahl von 1 bis 200");
    EXPECT_TRUE(rgui::testing::screenMatchesReference("game_playing"));
}

// The cases run in order on one game, and the points carry over. Starting from 12, six wrong
// guesses cost one point each and leave 6; the right one costs a point too and earns 8, giving 6 -
// 1 + 8 = 13. Out-of-range guesses are charged like any other. &H39 is hexadecimal for 3 * 16 + 9
// = 57, the secret. 200.5 counts as above 200 and is not cut down to it, and 1e999, too large for
// a double, is treated as out of range.
TEST_F(GameTest, GuessesAreJudged) {
    struct Case {
        std::string typed;
        std::string verdict;
        int points;
    };
    Game& g = start();
    g.state().secretNumber = 57;
    for (const Case& c : std::vector<Case>{
             {"30", "30 ist zu klein!", 11},
             {"80", "80 ist zu hoch!", 10},
             {"250", "Lesen Hilft wirklich!! 'Eine Zahl von 1 bis 200 ...'", 9},
             {"abc", "abc ist zu klein!", 8},
             {"200.5", "Lesen Hilft wirklich!! 'Eine Zahl von 1 bis 200 ...'", 7},
             {"1e999", "Lesen Hilft wirklich!! 'Eine Zahl von 1 bis 200 ...'", 6},
             {"&H39", "&H39 ist richtig!", 13},
         }) {
        guess(c.typed);
        EXPECT_EQ(verdict(c.verdict.size()), c.verdict);
        EXPECT_EQ(g.state().points, c.points) << c.typed;
        // A judged guess empties the field, which is why guess() can type the next one without
        // deleting anything first.
        EXPECT_EQ(rgui::textFieldText(*widgets().guessField), "");
    }
    EXPECT_EQ(g.state().levelMoves, 7);
    EXPECT_EQ(g.state().totalMoves, 7);
}

TEST_F(GameTest, SolvingAndTheNextLevel) {
    Game& g = start();
    g.state().secretNumber = 57;
    guess("80");
    // The blank in front and the letters behind do not keep this from counting as 57, yet the
    // verdict repeats the text exactly as typed.
    guess(" 57xyz");
    EXPECT_EQ(states(), SolvedScreen);
    // Two guesses at a point each and the reward of 8 for the right one: 12 - 2 + 8 = 18.
    EXPECT_EQ(g.state().points, 12 - 2 + 8);
    EXPECT_EQ(verdict(19), " 57xyz ist richtig!");
    EXPECT_TRUE(rgui::testing::screenMatchesReference("game_solved"));

    player.click(*widgets().nextLevelButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), PlayingScreen);
    // The new level restarts its own move count but keeps the total and the points, and it widens
    // the range from 200 to 400.
    EXPECT_EQ(g.state().level, 2);
    EXPECT_EQ(g.state().upperBound, 400);
    EXPECT_EQ(g.state().levelMoves, 0);
    EXPECT_EQ(g.state().totalMoves, 2);
    EXPECT_EQ(g.state().points, 18);
    EXPECT_TRUE(g.state().guessText.empty());
    EXPECT_EQ(textAt(30, 60, 30, Black), "Errate eine Zahl von 1 bis 400");
}

// The game's own look where nothing is asked; the toolkit's dark and higher
// contrast schemes where they are, at start and live.
TEST_F(GameTest, TheGameFollowsTheSystemsColours) {
    struct Wish {
        const char* name;
        bool dark;
        bool moreContrast;
    };
    for (const Wish& wish : {Wish{"dark", true, false}, Wish{"contrast_light", false, true},
                             Wish{"contrast_dark", true, true}}) {
        rgui::Appearance appearance;
        appearance.prefersDark = wish.dark;
        appearance.prefersMoreContrast = wish.moreContrast;
        const std::string playing = std::string("game_playing_") + wish.name;
        const std::string solved = std::string("game_solved_") + wish.name;

        display().setAppearance(appearance);
        // The appearance is set before the game is built, so this half covers the colours chosen
        // at start.
        Game& started = start();
        EXPECT_TRUE(rgui::testing::screenMatchesReference(playing));
        started.state().secretNumber = 57;
        guess("80");
        guess(" 57xyz");
        EXPECT_TRUE(rgui::testing::screenMatchesReference(solved));

        display().setAppearance({});
        // This destroys the game behind the reference above. The new one starts without any wish
        // and runs a pass first, so the change below reaches a game already in progress.
        Game& live = start();
        player.idle();
        ASSERT_TRUE(play());
        display().setAppearance(appearance);
        // The new appearance is taken up during a pass, so one frame has to run before the screen
        // is compared.
        player.idle();
        ASSERT_TRUE(play());
        EXPECT_TRUE(rgui::testing::screenMatchesReference(playing)) << "live";
        live.state().secretNumber = 57;
        guess("80");
        guess(" 57xyz");
        EXPECT_TRUE(rgui::testing::screenMatchesReference(solved)) << "live";
        // The wish is withdrawn on the solved screen, which must then match the plain picture with
        // nothing of the other scheme left in it.
        display().setAppearance({});
        player.idle();
        ASSERT_TRUE(play());
        EXPECT_TRUE(rgui::testing::screenMatchesReference("game_solved")) << "and back";
    }
}

// After OK is clicked no widget has the focus, so the later \"5\" and Enter are not a second
// guess: the move count stays at 1.
TEST_F(GameTest, OkButtonJudgesAndTakesTheFocusFromTheField) {
    Game& g = start();
    g.state().secretNumber = 57;
    player.click(*widgets().guessField).type("60").click(*widgets().okButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(verdict(15), "60 ist zu hoch!");
    EXPECT_EQ(g.root().focusWidget, nullptr);
    player.type("5").press(Enter);  // typed without focus: nothing reaches the field
    ASSERT_TRUE(play());
    EXPECT_EQ(rgui::textFieldText(*widgets().guessField), "");
    EXPECT_EQ(g.state().levelMoves, 1);
}

TEST_F(GameTest, EmptyGuessOnlyDrawsKeineEingabe) {
    Game& g = start();
    g.state().secretNumber = 57;
    guess("99");
    // A copy, because state() gives access to the live state and would show the new values in both
    // places.
    const GameState before = g.state();
    player.click(*widgets().guessField).press(Enter);
    ASSERT_TRUE(play());
    EXPECT_EQ(g.state().points, before.points);
    EXPECT_EQ(g.state().totalMoves, before.totalMoves);
    // Drawn over the previous verdict, which is not erased: its last
    // character still stands behind the shorter text.
    EXPECT_NE(verdict(15), "99 ist zu hoch!");
    // Characters are 8 pixels wide. \"Keine Eingabe!\" fills the first 14 places, so the fifteenth
    // of \"99 ist zu hoch!\" still stands at x = 30 + 8 * 14 = 142.
    EXPECT_EQ(textAt(30 + 8 * 14, 180, 1, Black), "!");
}

TEST_F(GameTest, LosingAndRestarting) {
    Game& g = start();
    g.state().secretNumber = 57;
    // One point left means the next wrong guess loses, with no need to play the others away.
    g.state().points = 1;
    guess("1");
    EXPECT_EQ(g.state().points, 0);
    // The guess only brings the points to 0; the lost screen comes up in the pass after it and so
    // needs a further frame.
    player.idle();
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), LostScreen);
    EXPECT_EQ(textAt(175, 150, 18, Black), "Du hast Verloren!!");
    EXPECT_TRUE(rgui::testing::screenMatchesReference("game_lost"));

    player.click(*widgets().againButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), PlayingScreen);
    // A restart after losing gives 8 points, not the 12 of a freshly started program.
    EXPECT_EQ(g.state().points, 8);
    EXPECT_EQ(g.state().level, 1);
    EXPECT_EQ(g.state().totalMoves, 0);
    EXPECT_EQ(g.state().upperBound, 200);
}

TEST_F(GameTest, KeysTypedAfterLosingAreNeverJudged) {
    // The key right after the losing Enter still reaches the field, in the
    // pass before the lost screen hides it; an Enter there must not judge it.
    struct Case {
        const char* typedAfterLosing;
        int secret;
    };
    // The first case types the secret itself, which would earn points if judged; the second types
    // a wrong number, which would add a move. Points of 0 and a total of 1 rule out both.
    for (const Case c : {Case{"5", 5}, Case{"9", 5}}) {
        Game& g = start();
        g.state().secretNumber = c.secret;
        g.state().points = 1;
        guess("1");
        player.type(c.typedAfterLosing).press(Enter).idle();
        ASSERT_TRUE(play());
        EXPECT_EQ(states(), LostScreen) << c.typedAfterLosing;
        EXPECT_EQ(g.state().points, 0) << c.typedAfterLosing;
        EXPECT_EQ(g.state().totalMoves, 1) << c.typedAfterLosing;
        EXPECT_TRUE(rgui::testing::screenMatchesReference("game_lost")) << c.typedAfterLosing;

        player.click(*widgets().againButton);
        ASSERT_TRUE(play());
        EXPECT_EQ(states(), PlayingScreen);
        // The key that slipped into the field must not turn up in the next game.
        EXPECT_EQ(rgui::textFieldText(*widgets().guessField), "");
    }
}

TEST_F(GameTest, ClickEndingAsTheLostScreenAppearsIsVoid) {
    Game& g = start();
    g.state().secretNumber = 57;
    g.state().points = 1;
    player.click(*widgets().guessField).type("1");
    ASSERT_TRUE(play());
    // Enter with the last point in the frame the save button is pressed; its
    // release comes in the pass that shows the lost screen.
    const Widget& save = *widgets().saveButton;
    // Queued by hand so that the mouse button goes down and Enter arrives in one and the same
    // frame.
    display().queue({rgui::testing::centreX(save), rgui::testing::centreY(save), rgui::MouseLeftBit, {Enter}, {}});
    // The player itself holds no button, so its next frame at the same spot is the release.
    player.moveTo(rgui::testing::centreX(save), rgui::testing::centreY(save)).idle();
    ASSERT_TRUE(play());
    EXPECT_EQ(g.state().points, 0);
    EXPECT_EQ(states(), LostScreen);
    // Had the click counted, the game would have been saved with no points left.
    EXPECT_FALSE(std::filesystem::exists(saveFile));
    EXPECT_TRUE(rgui::testing::screenMatchesReference("game_lost"));
}

// The screen as it was, with "Keine Eingabe!" drawn on top in the default colour.
rgui::Image withNoInputText(const rgui::Image& before) {
    // Draws on a copy and leaves the caller's picture alone. Comparing the whole screen with the
    // result shows that Enter changed nothing but this text.
    rgui::Image expected = before;
    rgui::drawText(expected, 30, 180, "Keine Eingabe!", rgui::foregroundColour());
    return expected;
}

TEST_F(GameTest, EnterWithoutAGuessFieldToJudgeOnlyDrawsKeineEingabe) {
    // The lines of a save are, in order: total moves, moves in the level, points, level, secret
    // number, upper bound.
    writeSaveFile("10\r\n3\r\n14\r\n2\r\n321\r\n400\r\n");
    Game& g = start();
    const rgui::Image offer = rgui::screenImage();
    player.press(Enter).idle();
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), OfferScreen);
    EXPECT_TRUE(rgui::screenImage() == withNoInputText(offer));
    // Enter must neither continue the saved game nor start a new one, which would delete the file.
    EXPECT_TRUE(saveFileExists(saveFile));

    player.click(*widgets().continueButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(g.state().totalMoves, 10);
    guess("321");
    const GameState solved = g.state();
    const rgui::Image solvedScreen = rgui::screenImage();
    // Two presses draw the same text in the same place, so the expected picture is that of a
    // single one.
    player.press(Enter).press(Enter).idle();
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), SolvedScreen);
    EXPECT_EQ(g.state().points, solved.points);
    EXPECT_EQ(g.state().totalMoves, solved.totalMoves);
    EXPECT_EQ(g.state().level, solved.level);
    EXPECT_TRUE(rgui::screenImage() == withNoInputText(solvedScreen));
}

// A secret is kept only from 1 up to the saved bound. With a bound of 400, the values 0, -7 and
// 401 are replaced, while 1 and 400 at the two ends survive. A file that stops after two lines
// still supplies its two move counts; the bound stays at 200.
TEST_F(GameTest, SavedSecretThatNoGuessCanHitIsDrawnAnew) {
    struct Case {
        const char* save;
        int upperBound;
        int keptSecret;  // 0: drawn anew
    };
    for (const Case c : {
             Case{"10\r\n3\r\n", 200, 0},  // short file: the secret was never loaded
             Case{"10\r\n3\r\n14\r\n2\r\n0\r\n400\r\n", 400, 0},
             Case{"10\r\n3\r\n14\r\n2\r\n-7\r\n400\r\n", 400, 0},
             Case{"10\r\n3\r\n14\r\n2\r\n401\r\n400\r\n", 400, 0},
             Case{"10\r\n3\r\n14\r\n2\r\n400\r\n400\r\n", 400, 400},
             Case{"10\r\n3\r\n14\r\n2\r\n1\r\n400\r\n", 400, 1},
         }) {
        // Also overwrites the save that the previous case made, so each round begins with its own
        // file.
        writeSaveFile(c.save);
        Game& g = start();
        player.click(*widgets().continueButton);
        ASSERT_TRUE(play());
        const GameState& s = g.state();
        EXPECT_EQ(s.totalMoves, 10) << c.save;
        EXPECT_EQ(s.levelMoves, 3) << c.save;
        EXPECT_EQ(s.upperBound, c.upperBound) << c.save;
        EXPECT_GE(s.secretNumber, 1) << c.save;
        EXPECT_LE(s.secretNumber, c.upperBound) << c.save;
        if (c.keptSecret != 0) {
            EXPECT_EQ(s.secretNumber, c.keptSecret) << c.save;
        }

        // The next save keeps the secret the game is played with, and the game can be won.
        const int secret = s.secretNumber;
        player.click(*widgets().saveButton);
        ASSERT_TRUE(play());
        // Read back with the game's own loader into a separate state, so the comparison cannot
        // pick up values still held by the running game.
        GameState saved;
        ASSERT_EQ(loadGame(saved, saveFile), LoadResult::Loaded);
        EXPECT_EQ(saved.secretNumber, secret) << c.save;
        guess(std::to_string(secret));
        EXPECT_EQ(states(), SolvedScreen) << c.save;
    }
}

// The guess itself costs the last point, so the count touches 0 before the reward: 1 - 1 + 8 = 8.
// A loss decided between the two steps would be wrong.
TEST_F(GameTest, RightGuessWithTheLastPointIsNotLost) {
    Game& g = start();
    g.state().secretNumber = 57;
    g.state().points = 1;
    guess("57");
    // Losing would show only in a later pass, so a few more are run before the screen is checked.
    player.idle(2);
    ASSERT_TRUE(play());
    EXPECT_EQ(g.state().points, 8);
    EXPECT_EQ(states(), SolvedScreen);
}

TEST_F(GameTest, SavingWritesTheStateAndDisablesTheButton) {
    Game& g = start();
    // Six different numbers, so two fields swapped in the file would show. The state holds the
    // bound first and the total of moves fifth; the file has them last and first.
    g.state() = GameState{400, 2, 14, 3, 10, 321, ""};
    player.click(*widgets().saveButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(saveFileBytes(), "10\r\n3\r\n14\r\n2\r\n321\r\n400\r\n");
    EXPECT_EQ(widgets().saveButton->state, WidgetDisabled);
}

TEST_F(GameTest, FailedSaveSaysSoAndKeepsTheButton) {
    std::filesystem::create_directory(saveFile);  // a directory cannot be replaced by the save
    // Built by hand instead of through start(), as the save path must lie in a folder that does
    // not exist. Saving does not create that folder, and so it fails.
    game = std::make_unique<Game>(RandomSource(1), directory / "missing" / SaveFileName);
    ASSERT_TRUE(game->start());
    player.click(*widgets().saveButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(widgets().saveButton->state, WidgetActive);
    EXPECT_EQ(textAt(30, 40, 25, Black), "Speichern fehlgeschlagen!");
    EXPECT_EQ(textAt(30, 60, 30, Black), "Errate eine Zahl von 1 bis 200");

    // Once the folder is there, saving again works, and the failure goes.
    std::filesystem::create_directory(directory / "missing");
    player.click(*widgets().saveButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(widgets().saveButton->state, WidgetDisabled);
    EXPECT_TRUE(std::filesystem::is_regular_file(directory / "missing" / SaveFileName));
    // Blanks where the message stood show that it was erased. The prompt 20 pixels below must come
    // through that untouched.
    EXPECT_EQ(textAt(30, 40, 25, Black), std::string(25, ' '));
    EXPECT_EQ(textAt(30, 60, 30, Black), "Errate eine Zahl von 1 bis 200");
}

TEST_F(GameTest, OfferContinuesTheSavedGameAndKeepsTheFile) {
    writeSaveFile("10\r\n3\r\n14\r\n2\r\n321\r\n400\r\n");
    Game& g = start();
    EXPECT_EQ(states(), OfferScreen);
    EXPECT_EQ(textAt(30, 20, 42, Black), "Es wurde ein Gespeichertes Spiel gefunden!");
    EXPECT_TRUE(rgui::testing::screenMatchesReference("game_offer"));

    player.click(*widgets().continueButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), PlayingScreen);
    const GameState& s = g.state();
    // Compares all six numbers at once, in the order in which the file lists them.
    EXPECT_EQ((std::vector<int>{s.totalMoves, s.levelMoves, s.points, s.level, s.secretNumber, s.upperBound}),
              (std::vector<int>{10, 3, 14, 2, 321, 400}));
    EXPECT_EQ(textAt(400, 10, 9, Black), "Punkte:14");
    EXPECT_TRUE(std::filesystem::exists(saveFile));
}

TEST_F(GameTest, NewGameFromTheOfferDeletesTheSave) {
    writeSaveFile("10\r\n3\r\n14\r\n2\r\n321\r\n400\r\n");
    Game& g = start();
    player.click(*widgets().newGameButton);
    ASSERT_TRUE(play());
    EXPECT_FALSE(std::filesystem::exists(saveFile));
    EXPECT_EQ(states(), PlayingScreen);
    // 12 points and not the 14 of the save: nothing of the saved game is carried over.
    EXPECT_EQ(g.state().points, 12);
    EXPECT_GE(g.state().secretNumber, 1);
}

TEST_F(GameTest, SaveThatVanishedBeforeContinuingGivesAFreshGame) {
    // A single line is enough for the offer to appear.
    writeSaveFile("1\r\n");
    Game& g = start();
    // The file goes after the offer is up and before the click, so loading fails. The player then
    // gets the same start as without a save.
    std::filesystem::remove(saveFile);
    player.click(*widgets().continueButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), PlayingScreen);
    EXPECT_GE(g.state().secretNumber, 1);
    EXPECT_EQ(g.state().points, 12);
}

TEST_F(GameTest, SavedGameWithoutPointsIsLostAtOnce) {
    writeSaveFile("5\r\n5\r\n0\r\n1\r\n50\r\n200\r\n");
    start();
    // The idle frame gives the game the pass in which it notices that no points are left.
    player.click(*widgets().continueButton).idle();
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), LostScreen);
}

// Values beyond the int range are held at its end, 2147483647, and counting stops there instead of
// wrapping round to negative numbers. The secret of -5 is outside the range and is drawn anew.
TEST_F(GameTest, ExtremeSavedValuesStaySafe) {
    writeSaveFile("99999999999\r\n2147483647\r\n2147483647\r\n2147483647\r\n-5\r\n1e999\r\n");
    Game& g = start();
    player.click(*widgets().continueButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(g.state().upperBound, 2147483647);
    // Eighteen hexadecimal digits exceed any 64-bit integer, and the guess is still judged as out
    // of range. The move count cannot rise further, while the points drop by one to 2147483646.
    guess("&HFFFFFFFFFFFFFFFFFF");
    EXPECT_EQ(g.state().levelMoves, 2147483647);
    EXPECT_EQ(g.state().points, 2147483646);
    EXPECT_EQ(verdict(23), "Lesen Hilft wirklich!! ");
    g.state().secretNumber = 1;
    guess("1");
    player.click(*widgets().nextLevelButton);
    ASSERT_TRUE(play());
    // Neither the bound nor the level has room to grow, so the next level is played with the same
    // values.
    EXPECT_EQ(g.state().upperBound, 2147483647);
    EXPECT_EQ(g.state().level, 2147483647);
}

TEST_F(GameTest, QuitButtonEndsTheGame) {
    Game& g = start();
    g.state().secretNumber = 57;
    guess("57");
    // The three idle frames are there to be left over: each pass run after the click would use one
    // up.
    player.click(*widgets().quitButton).idle(3);
    EXPECT_FALSE(play());
    EXPECT_EQ(display().framesLeft(), 3u);  // ended at once, in the pass of the click
}

TEST_F(GameTest, CloseButtonEndsTheGameAfterThePass) {
    start();
    player.press(CloseButton).idle(3);
    EXPECT_FALSE(play());
    EXPECT_EQ(display().framesLeft(), 3u);
}

TEST_F(GameTest, PlayedSavedAndRestartedWithTheKeyboardAlone) {
    const std::string tab = rgui::testing::Tab;
    const std::string shiftTab = rgui::testing::ShiftTab;
    Game& g = start();
    g.state().secretNumber = 57;
    // Tab reaches the field; typing and Enter judge as always.
    player.press(tab).type("80").press(Enter);
    ASSERT_TRUE(play());
    EXPECT_EQ(verdict(15), "80 ist zu hoch!");
    EXPECT_EQ(rgui::guiFocusWidget(game->root()), widgets().guessField);
    player.type("57").press(Enter);
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), SolvedScreen);
    // From the disabled field Tab reaches the next-level button; Space presses it.
    player.press(tab).press(" ");
    ASSERT_TRUE(play());
    EXPECT_EQ(g.state().level, 2);
    EXPECT_EQ(states(), PlayingScreen);
    // Round to the field again, then Shift+Tab to "Speichern!", and Space saves.
    player.press(tab).press(tab);
    ASSERT_TRUE(play());
    EXPECT_EQ(rgui::guiFocusWidget(game->root()), widgets().guessField);
    player.press(shiftTab);
    ASSERT_TRUE(play());
    EXPECT_EQ(rgui::guiFocusWidget(game->root()), widgets().saveButton);
    player.press(" ");
    ASSERT_TRUE(play());
    EXPECT_EQ(widgets().saveButton->state, WidgetDisabled);
    const std::string saved = saveFileBytes();
    EXPECT_FALSE(saved.empty());

    // Started again: the offer's buttons by Tab, Space continues.
    game.reset();
    // The earlier reference belongs to a destroyed game, so from here on only this one may be
    // used.
    Game& again = start();
    EXPECT_EQ(states(), OfferScreen);
    player.press(tab).press(tab).press(" ");
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), PlayingScreen);
    EXPECT_EQ(again.state().level, 2);
    // The guesses 80 and 57 from before the save are still counted.
    EXPECT_EQ(again.state().totalMoves, 2);
}

TEST_F(GameTest, TheLostScreenByKeyboard) {
    Game& g = start();
    g.state().secretNumber = 57;
    g.state().points = 1;
    player.press(rgui::testing::Tab).type("10").press(Enter).idle();
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), LostScreen);
    // The hidden field passes the focus on: "Beenden" first, then "Nochmal!".
    player.press(rgui::testing::Tab).press(rgui::testing::Tab).press(" ");
    // Space on \"Beenden\" would have ended the game and made play() false, so this also shows
    // that the focus had moved past it.
    ASSERT_TRUE(play());
    EXPECT_EQ(states(), PlayingScreen);
    EXPECT_EQ(g.state().points, 8);
    EXPECT_EQ(g.state().totalMoves, 0);
}

// What a screen reader hears: the controls of each screen by their names,
// and every line the game draws to tell what happened.
TEST_F(GameTest, ScreenReadersHearTheControlsVerdictsAndStatus) {
    using rgui::AccessRole;
    namespace access = rgui::access;
    // Gives each control as its role and name, with a mark if it is disabled. Hidden widgets are
    // not in the tree, so the list also tells which screen a reader is on.
    const auto names = [] {
        std::vector<std::string> shown;
        for (const rgui::AccessNode& node : rgui::accessTree().nodes)
            shown.push_back(std::string(rgui::accessRoleName(node.role)) + " " + node.name +
                            (node.has(access::Enabled) ? "" : " (disabled)"));
        return shown;
    };
    Game& g = start();
    g.state().secretNumber = 57;
    // The prompt is announced by start() itself, before any pass. The tree of controls needs the
    // idle pass below.
    EXPECT_EQ(display().announcements(), (std::vector<std::string>{"Errate eine Zahl von 1 bis 200"}));
    player.idle();
    ASSERT_TRUE(play());
    EXPECT_EQ(names(), (std::vector<std::string>{"text field Deine Zahl", "push button OK", "push button Speichern!"}));

    // Announcements pile up on the display, so they are cleared before each step to leave only
    // that step's own.
    display().clearAnnouncements();
    guess("30");
    EXPECT_EQ(display().announcements(), (std::vector<std::string>{"30 ist zu klein!", "Punkte:11", "Level:1"}));
    // The screen the pass changed is described in the next pass.
    player.idle();
    ASSERT_TRUE(play());
    const rgui::AccessNode* field = rgui::accessTree().find(AccessRole::TextField, "Deine Zahl");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text, "");

    // A reader presses OK through its action, after typing into the field.
    display().clearAnnouncements();
    player.click(*widgets().guessField).type("57");
    ASSERT_TRUE(play());
    // The action waits until a pass takes it up, and the changed screen is described in a later
    // one, hence two idle frames.
    rgui::postAccessAction({widgets().okButton->accessId, rgui::AccessActionKind::Press, 0});
    player.idle(2);
    ASSERT_TRUE(play());
    // The guess 30 had left 11 points, so the right one makes 11 - 1 + 8 = 18.
    EXPECT_EQ(display().announcements(), (std::vector<std::string>{"57 ist richtig!", "Punkte:18", "Level:1"}));
    // The UTF-8 name is split after \\xA4 because the c that follows is a hexadecimal digit and
    // would otherwise be read as part of the escape.
    EXPECT_EQ(names(), (std::vector<std::string>{"text field Deine Zahl (disabled)", "push button OK (disabled)",
                                                 "push button N\xC3\xA4" "chstes Level -->", "push button Beenden",
                                                 "push button Speichern!"}));

    display().clearAnnouncements();
    player.click(*widgets().nextLevelButton);
    ASSERT_TRUE(play());
    EXPECT_EQ(display().announcements(), (std::vector<std::string>{"Level:2", "Errate eine Zahl von 1 bis 400"}));

    // Losing is told once, though the lost screen is drawn in every pass.
    display().clearAnnouncements();
    // Setting the points directly announces nothing; the 0 is heard once the guess has taken the
    // last one.
    g.state().points = 1;
    guess("1");
    player.idle(3);
    ASSERT_TRUE(play());
    EXPECT_EQ(display().announcements(),
              (std::vector<std::string>{"1 ist zu klein!", "Punkte:0", "Level:2", "Du hast Verloren!!"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"push button Beenden", "push button Nochmal!"}));
}

TEST_F(GameTest, TheOfferOfASavedGameIsAnnounced) {
    Game& saved = start();
    saved.state().secretNumber = 57;
    // The save is made by the game itself and outlives it, so the second start() finds a file the
    // game really writes.
    player.click(*widgets().saveButton);
    ASSERT_TRUE(play());
    game.reset();
    // Announcements belong to the display and survive the game, so those of the first one have to
    // be dropped here.
    display().clearAnnouncements();
    start();
    EXPECT_EQ(display().announcements(),
              (std::vector<std::string>{"Es wurde ein Gespeichertes Spiel gefunden!",
                                        "Wollen sie das Letze Spiel fortsetzen?"}));
    player.idle();
    ASSERT_TRUE(play());
    EXPECT_NE(rgui::accessTree().find(rgui::AccessRole::PushButton, "Letzes Spiel Fortsetzen!"), nullptr);
    EXPECT_NE(rgui::accessTree().find(rgui::AccessRole::PushButton, "Neues Spiel!"), nullptr);
}

}  // namespace
}  // namespace numberguess
