/*
 * Plays the number game on a headless screen with input decoded from bytes and judges each pass by
 * comparing the game before and after it. run() starts a game, then for each decoded step may
 * restart it or add typed text, queues the frame, lets the game make one pass and gives the
 * earlier state to checkPass(). The screen is read from the widget states alone, so what is shown
 * gets checked against the numbers the game holds. Each start takes the next seed, and run() goes
 * back to seed 0 and removes the save file, so that a run does not depend on earlier ones.
 */
#include "fuzz/game_fuzz_driver.hpp"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

#include <rgui/display/display.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include "game/number_text.hpp"
#include "game/save_file.hpp"

namespace numberguess::fuzzing {
namespace {

using rgui::Widget;
using rgui::WidgetActive;
using rgui::WidgetDisabled;
using rgui::WidgetHidden;

constexpr int GuessMaxLength = 40;
// Wider than the longest text: with 40 characters the cursor stands at 41 at most, which is in
// view without scrolling.
constexpr int GuessVisibleCells = 55;
constexpr int LevelStep = 200;

// The driver's own actions, chosen by FuzzStep::action: a restart for one
// action value in sixteen, so that a game gets far between restarts, and
// otherwise one of the texts.
constexpr int RestartShare = 16;
// Also true for 0, which stands for no action, so run() rules out 0 before asking.
bool isRestart(int action) { return action % RestartShare == 0; }
// Chosen by the action modulo TypedTextCount, which therefore has to stay last.
enum TypedText {
    TypeSecret,
    TypeBelowSecret,
    TypeAboveSecret,
    TypeAboveBound,
    TypeTooLongText,
    TypeSecretWithJunk,
    TypeSecretInHex,
    TypedTextCount
};

// Widget states in the order of GameWidgets; -1 allows active or disabled.
constexpr int ActiveOrDisabled = -1;
// The states are matched by position, so their order must follow allWidgets(). Position 5, the
// save button, is the one that may be either active or disabled while playing or solved.
struct ScreenPattern {
    Screen screen;
    std::array<int, 8> states;
};
constexpr std::array<ScreenPattern, 4> ScreenPatterns{{
    {Screen::Offer,
     {WidgetHidden, WidgetHidden, WidgetHidden, WidgetHidden, WidgetHidden, WidgetHidden, WidgetActive, WidgetActive}},
    {Screen::Playing,
     {WidgetActive, WidgetActive, WidgetHidden, WidgetHidden, WidgetHidden, ActiveOrDisabled, WidgetHidden,
      WidgetHidden}},
    {Screen::Solved,
     {WidgetDisabled, WidgetDisabled, WidgetActive, WidgetActive, WidgetHidden, ActiveOrDisabled, WidgetHidden,
      WidgetHidden}},
    {Screen::Lost,
     {WidgetHidden, WidgetHidden, WidgetHidden, WidgetActive, WidgetActive, WidgetHidden, WidgetHidden, WidgetHidden}},
}};

std::array<Widget*, 8> allWidgets(const GameWidgets& w) {
    return {w.guessField,  w.okButton,   w.nextLevelButton, w.quitButton,
            w.againButton, w.saveButton, w.newGameButton,   w.continueButton};
}

// The part of a GameState that must follow exact rules from pass to pass. The guess text is left
// out because typing changes it freely; checks that care about it look at it separately.
struct Numbers {
    int totalMoves, levelMoves, points, level, secretNumber, upperBound;
    bool operator==(const Numbers&) const = default;
};

Numbers numbersOf(const GameState& s) {
    // Filled by position, and all are ints, so a swapped pair would compile unnoticed.
    return {s.totalMoves, s.levelMoves, s.points, s.level, s.secretNumber, s.upperBound};
}

std::string describe(const GameState& s) {
    return "{moves " + std::to_string(s.totalMoves) + "/" + std::to_string(s.levelMoves) + ", points " +
           std::to_string(s.points) + ", level " + std::to_string(s.level) + ", secret " +
           std::to_string(s.secretNumber) + ", bound " + std::to_string(s.upperBound) + "}";
}

// Without a bound of at least 1 the only secret there can be is 1.
bool secretInRange(const GameState& s) { return s.secretNumber >= 1 && s.secretNumber <= std::max(s.upperBound, 1); }

// What "Nochmal!" must lead to after a lost game. The secret is drawn anew, so only its range can
// be checked.
bool isRestartOf(const GameState& s) {
    return s.points == PointsPerLevel && s.level == 1 && s.upperBound == 200 && s.levelMoves == 0 &&
           s.totalMoves == 0 && s.guessText.empty() && secretInRange(s);
}

bool isNewGame(const GameState& s) {
    // A new program is measured against a default GameState, so these starting values are not
    // repeated here.
    const GameState fresh;
    return s.points == fresh.points && s.level == fresh.level && s.upperBound == fresh.upperBound &&
           s.levelMoves == 0 && s.totalMoves == 0 && s.guessText.empty() && secretInRange(s);
}

// True if the change is exactly one counted guess: both move counts up by one, one point paid, and
// level, secret and bound untouched. With 10 points a wrong guess must leave 9; pointsChange is
// the reward for a right one.
bool isJudgedGuess(const GameState& before, const GameState& after, int pointsChange) {
    Numbers expected = numbersOf(before);
    expected.totalMoves = saturatingAdd(before.totalMoves, 1);
    expected.levelMoves = saturatingAdd(before.levelMoves, 1);
    expected.points = saturatingAdd(before.points, -1);
    // Added after the point is paid, as a separate step: close to the largest int the sum
    // saturates, and the other order would end one lower.
    if (pointsChange > 0) expected.points = saturatingAdd(expected.points, pointsChange);
    return numbersOf(after) == expected;
}

// From level 1 with bound 200 the next is level 2 with bound 400. Points and total moves carry
// over, while the level's own moves start again at 0.
bool isNextLevel(const GameState& before, const GameState& after) {
    return after.upperBound == saturatingAdd(before.upperBound, LevelStep) &&
           after.level == saturatingAdd(before.level, 1) && after.levelMoves == 0 &&
           after.totalMoves == before.totalMoves && after.points == before.points && after.guessText.empty() &&
           secretInRange(after);
}

}  // namespace

// Returns the screen whose pattern fits all eight widgets, or Unknown if a single widget is off in
// each pattern. checkPass() reports Unknown as a broken rule.
Screen screenOf(const GameWidgets& widgets) {
    const std::array<Widget*, 8> all = allWidgets(widgets);
    for (const ScreenPattern& pattern : ScreenPatterns) {
        bool matches = true;
        for (std::size_t i = 0; i < all.size() && matches; ++i) {
            const int state = all[i]->state;
            const int wanted = pattern.states[i];
            matches = wanted == ActiveOrDisabled ? state == WidgetActive || state == WidgetDisabled : state == wanted;
        }
        if (matches) return pattern.screen;
    }
    return Screen::Unknown;
}

const char* screenName(Screen screen) {
    switch (screen) {
        case Screen::Offer: return "offer";
        case Screen::Playing: return "playing";
        case Screen::Solved: return "solved";
        case Screen::Lost: return "lost";
        default: return "unknown";
    }
}

// saveFile_ is built from the member directory_, since the parameter has been moved from by then;
// directory_ must therefore be declared before saveFile_.
GameFuzzDriver::GameFuzzDriver(rgui::HeadlessBackend& display, std::filesystem::path directory)
    : display_(display), directory_(std::move(directory)), saveFile_(directory_ / SaveFileName) {}

GameFuzzDriver::~GameFuzzDriver() = default;

bool GameFuzzDriver::startProgram() {
    // Destroys the old game first; the assignment below alone would build the new one while the
    // old still existed.
    game_.reset();
    ++counts_.programStarts;
    game_ = std::make_unique<Game>(RandomSource(seed_++), saveFile_);
    return game_->start();
}

// Gives five points for each widget: its centre, its first and last pixel, and two just outside.
// With x 100 and width 80, 179 is still inside and 180 is not, which tests the edges of hit
// testing.
std::vector<rgui::fuzzing::Point> GameFuzzDriver::hotspots() const {
    std::vector<rgui::fuzzing::Point> points;
    for (const Widget* w : allWidgets(game_->widgets())) {
        points.push_back({w->x + w->width / 2, w->y + w->height / 2});
        points.push_back({w->x, w->y});
        points.push_back({w->x + w->width - 1, w->y + w->height - 1});
        points.push_back({w->x - 1, w->y + w->height / 2});
        points.push_back({w->x + w->width, w->y + w->height});
    }
    // Cells of the guess field, where a press places the cursor.
    const Widget& field = *game_->widgets().guessField;
    // Every sixth cell from 0 to 54, ten points in all.
    for (int cell = 0; cell < GuessVisibleCells; cell += 6)
        points.push_back({field.x + 3 + 8 * cell, field.y + 5});
    return points;
}

// Appends the keys to those the frame already has. The texts lie around the values where the
// judgement changes, since random bytes would seldom hit the secret.
void GameFuzzDriver::typeText(int action, rgui::InputFrame& frame) {
    const GameState& s = game_->state();
    std::string text;
    switch (action % TypedTextCount) {
        case TypeSecret: text = formatNumber(s.secretNumber); break;
        case TypeBelowSecret: text = formatNumber(saturatingAdd(s.secretNumber, -1)); break;
        case TypeAboveSecret: text = formatNumber(saturatingAdd(s.secretNumber, 1)); break;
        case TypeAboveBound: text = formatNumber(saturatingAdd(s.upperBound, 1)); break;
        // 45 nines, five more than the field may hold, to test that the rest is refused.
        case TypeTooLongText: text = std::string(GuessMaxLength + 5, '9'); break;
        case TypeSecretWithJunk: text = std::string(" ").append(formatNumber(s.secretNumber)).append("xyz"); break;
        default: {
            char hex[16];
            std::snprintf(hex, sizeof hex, "&H%X", static_cast<unsigned>(s.secretNumber));
            text = hex;
            break;
        }
    }
    // Emptied first, and for every other action value confirmed with Enter,
    // so that a typed secret is judged as such more often than not.
    const Widget& field = *game_->widgets().guessField;
    const int length = static_cast<int>(rgui::textFieldText(field).size());
    // The cursor counts from 1 and stands at length + 1 behind the last character. In a text of 3
    // with the cursor at 2, two presses bring it to 4, from where three backspaces empty the
    // field.
    for (int i = rgui::textFieldCursor(field); i <= length; ++i)
        frame.keys.push_back(std::string{rgui::ExtendedKeyPrefix, rgui::scan::Right});
    for (int i = 0; i < length; ++i)
        frame.keys.emplace_back(1, rgui::KeyBackspace);
    for (const char c : text)
        frame.keys.emplace_back(1, c);
    // The quotient changes after every seven values: 1 to 6 press Enter, 7 to 13 do not, 14
    // onwards do again.
    if (action / TypedTextCount % 2 == 0) frame.keys.emplace_back(1, rgui::KeyEnter);
}

// The save file on disk decides which screen is right: with one the game must offer to continue it
// and still hold the default numbers, without one it must be playing a new game.
std::string GameFuzzDriver::checkAfterStart() const {
    const Screen screen = screenOf(game_->widgets());
    const GameState& s = game_->state();
    if (saveFileExists(saveFile_)) {
        if (screen != Screen::Offer)
            return std::string("a start with a save shows the ") + screenName(screen) + " screen";
        if (!(numbersOf(s) == numbersOf(GameState{}))) return "the offer screen holds " + describe(s);
        return {};
    }
    if (screen != Screen::Playing)
        return std::string("a start without a save shows the ") + screenName(screen) + " screen";
    if (!isNewGame(s)) return "a new program plays " + describe(s);
    return {};
}

std::string GameFuzzDriver::checkGuessField() const {
    const Widget& field = *game_->widgets().guessField;
    const std::string text = rgui::textFieldText(field);
    const int cursor = rgui::textFieldCursor(field);
    const int scroll = rgui::textFieldScroll(field);
    const int length = static_cast<int>(text.size());
    if (length > GuessMaxLength) return "the guess field holds " + std::to_string(length) + " characters";
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32) return "the guess field holds the control code " + std::to_string(c);
    if (cursor < 1 || cursor > length + 1)
        return "the guess field's cursor " + std::to_string(cursor) + " is outside its text of " +
               std::to_string(length);
    // In view are the cells scroll + 1 to scroll + 55, so at scroll 0 a cursor from 1 to 55
    // passes.
    if (scroll < 0 || cursor < scroll + 1 || cursor > scroll + GuessVisibleCells)
        return "the guess field's cursor " + std::to_string(cursor) + " is not in view at scroll " +
               std::to_string(scroll);
    return {};
}

// Checks first what must hold on any screen, then whether the step from the old screen and numbers
// to the new ones is allowed. Needs the state from just before the pass, and runs before any
// restart, as it reads the current game.
std::string GameFuzzDriver::checkPass(const GameState& before, Screen screenBefore, bool saveActiveBefore) const {
    const GameWidgets& w = game_->widgets();
    const GameState& s = game_->state();
    const Screen screen = screenOf(w);
    const std::string change = std::string(screenName(screenBefore)) + " to " + screenName(screen) + ", " +
                               describe(before) + " to " + describe(s);
    if (screen == Screen::Unknown) return "the widgets show no known screen (" + change + ")";
    if (std::string problem = checkGuessField(); !problem.empty()) return problem;

    const std::array<Widget*, 8> all = allWidgets(w);
    const rgui::GuiRoot& root = game_->root();
    // The root may name no widget at all; only a pointer to something else is wrong.
    for (const Widget* reported : {root.focusWidget, root.clickedWidget, root.pressWidget})
        if (reported && std::find(all.begin(), all.end(), reported) == all.end())
            return "the root names a widget that is not the game's";

    // The offer screen is exempt because no game is being played there yet.
    if (screen != Screen::Offer && !secretInRange(s)) return "the secret cannot be guessed (" + change + ")";
    if (screen == Screen::Lost && s.points > 0) return "the lost screen shows with points left (" + change + ")";
    // A save button going from active to disabled is the sign of a save, so the file is read back
    // and compared with the game.
    if (saveActiveBefore && w.saveButton->state == WidgetDisabled) {
        GameState saved;
        if (loadGame(saved, saveFile_) != LoadResult::Loaded || !(numbersOf(saved) == numbersOf(s)))
            return "the save file does not hold the game just saved (" + change + ")";
    }

    const Numbers was = numbersOf(before);
    const Numbers now = numbersOf(s);
    // Stays false unless a case below accepts the change, so any transition not listed is
    // reported.
    bool sound = false;
    // A last point lost on a wrong guess may leave the playing screen up for that pass. The next
    // pass then starts with 0 points and must show the lost screen with the same numbers.
    if (before.points <= 0 && screenBefore != Screen::Offer) {
        // The lost screen comes first in the pass and is final until "Nochmal!".
        sound = (screen == Screen::Lost && now == was) ||
                (screenBefore == Screen::Lost && screen == Screen::Playing && isRestartOf(s));
    } else {
        switch (screenBefore) {
            case Screen::Offer:
                if (screen == Screen::Offer) {
                    sound = now == was;
                } else if (screen == Screen::Playing) {
                    GameState loaded;
                    // The file is looked at after the pass: if it still loads, the game must have
                    // continued it, otherwise it must be a new one.
                    if (saveFileExists(saveFile_) && loadGame(loaded, saveFile_) == LoadResult::Loaded) {
                        // Continued: everything as loaded, the secret too when it can be guessed.
                        Numbers expected = numbersOf(loaded);
                        // A loaded secret of 500 under a bound of 200 could never be guessed, so
                        // the game's own secret is accepted instead, provided it lies in 1 to 200.
                        if (!secretInRange(loaded)) expected.secretNumber = s.secretNumber;
                        sound = now == expected && secretInRange(s);
                    } else {
                        sound = isNewGame(s);
                    }
                }
                break;
            case Screen::Playing:
                // Enter and a click on "OK" in one pass judge the guess and
                // then the emptied field, which only clears the verdict.
                if (screen == Screen::Playing)
                    sound = now == was || (isJudgedGuess(before, s, 0) &&
                                           (s.guessText.empty() || numericValue(s.guessText) != s.secretNumber));
                else if (screen == Screen::Solved)
                    sound = isJudgedGuess(before, s, PointsPerLevel) && numericValue(s.guessText) == s.secretNumber;
                break;
            // Staying here, as after saving, must change no number; leaving is only possible to
            // the next level.
            case Screen::Solved:
                if (screen == Screen::Solved) sound = now == was;
                if (screen == Screen::Playing) sound = isNextLevel(before, s);
                break;
            default: break;
        }
    }
    if (!sound) return "unsound change from " + change;
    return {};
}

// Stops at the first broken rule, since later passes would only report its consequences.
std::string GameFuzzDriver::run(std::span<const std::uint8_t> bytes) {
    // Takes the place of an exception: a file that is not there is the usual case.
    std::error_code ignored;
    std::filesystem::remove(saveFile_, ignored);
    std::filesystem::remove(saveTempPath(saveFile_), ignored);
    // Input left over from an earlier run must not reach this one.
    while (!display_.scriptFinished()) {
        rgui::pollMouse();
        rgui::pollKey();
    }
    seed_ = 0;

    if (!startProgram()) return "the game did not start";
    if (std::string problem = checkAfterStart(); !problem.empty()) return problem;
    // The points are computed once, from the first game's widgets, and kept across restarts.
    rgui::fuzzing::FrameDecoder decoder(bytes, hotspots());

    std::string problem;
    while (!decoder.done() && problem.empty()) {
        rgui::fuzzing::FuzzStep step = decoder.next();
        // A restart, at 16 or 32 for example, does not use up the step: its frame is still played,
        // by the new game.
        if (step.action != 0 && isRestart(step.action)) {
            if (!startProgram()) return "the game did not start again";
            problem = checkAfterStart();
            if (!problem.empty()) break;
        } else if (step.action != 0) {
            typeText(step.action, step.frame);
        }
        // A copy, because runPass() changes the state that checkPass() must compare with. It is
        // taken after a possible restart, so the change between two programs is not judged as one
        // pass.
        const GameState before = game_->state();
        const Screen screenBefore = screenOf(game_->widgets());
        const bool saveActiveBefore = game_->widgets().saveButton->state == WidgetActive;
        const long long judgedBefore = before.totalMoves;
        // Must come before runPass(), which then finds the frame as its input.
        display_.queue(std::move(step.frame));
        const bool goesOn = game_->runPass();
        ++counts_.passes;
        ++counts_.passesOn[static_cast<std::size_t>(screenOf(game_->widgets()))];
        if (game_->state().totalMoves != judgedBefore) ++counts_.guessesJudged;
        if (saveActiveBefore && game_->widgets().saveButton->state == WidgetDisabled) ++counts_.saves;
        problem = checkPass(before, screenBefore, saveActiveBefore);
        // The last pass of an ending game has been checked above like the others, and a broken
        // rule there keeps its message instead of being overwritten by the new start.
        if (problem.empty() && !goesOn) {
            // The player starts the program again.
            if (!startProgram()) return "the game did not start again";
            problem = checkAfterStart();
        }
    }
    game_.reset();
    if (!problem.empty()) return "frame " + std::to_string(decoder.framesDecoded()) + ": " + problem;
    return {};
}

}  // namespace numberguess::fuzzing
