#include "game/game.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <rgui/display/accessibility.hpp>
#include <rgui/display/display.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include "game/number_text.hpp"
#include "game/save_file.hpp"

namespace numberguess {
namespace {

using rgui::Widget;

// German texts in code page 437 ("\x84" is ä, "\x81" ü).
constexpr const char* OfferFoundText = "Es wurde ein Gespeichertes Spiel gefunden!";
constexpr const char* OfferQuestionText = "Wollen sie das Letze Spiel fortsetzen?";
constexpr const char* NoInputText = "Keine Eingabe!";
constexpr const char* LostText = "Du hast Verloren!!";
constexpr const char* SaveFailedText = "Speichern fehlgeschlagen!";
constexpr const char* MovesWord = " Z\x81ge gebraucht!";

constexpr int GuessFieldCells = 55;
constexpr int GuessMaxLength = 40;
constexpr int LevelStep = 200;

// The game's own green look where the user asked for nothing; the toolkit's
// dark, higher-contrast or forced colours where they did.
rgui::Scheme gameScheme(const rgui::Appearance& wish) {
    if (wish != rgui::Appearance{}) return rgui::schemeForAppearance(wish);
    const int step = rgui::SchemeShadeStep;
    rgui::Scheme s;
    s.face = GameBackground;
    s.text = 0xFF000000;
    s.accent = 0xFFFF4B4B;
    s.buttonText = 0xFF000000;
    s.selection = 0xFF004080;
    s.selectionText = 0x00FFFFFF;
    s.field = 0x00FFFFFF;
    s.fieldText = s.text;
    s.fieldFocused = rgui::shadeColour(s.accent, 2 * step);
    s.fieldDisabledText = rgui::shadeColour(s.face, -step);
    s.disabledText = rgui::shadeColour(s.face, -(step / 2));
    s.menuFace = 0xFFAFC6E7;
    s.menuText = 0xFF000000;
    s.menuHighlight = 0xFF7997DF;
    s.menuHighlightText = s.menuText;
    s.menuDisabledText = 0xFFCDC9C9;
    s.focus = 0x00000000;
    s.textSelection = rgui::shadeColour(s.selection, step);
    s.textSelectionText = s.text;
    return s;
}

void setGameScheme() {
    rgui::guiFollowSystemScheme(gameScheme);
    rgui::guiApplyScheme();
}

// Erases a status line with a run of full blocks in the face colour.
// Only as many blocks as can reach the screen are drawn: a huge count from a
// loaded game then costs nothing and the picture is the same.
void eraseLine(int x, int y, long long blocks) {
    const long long reachScreen = std::max(0LL, (rgui::ScreenWidth - static_cast<long long>(x) + 7) / 8);
    const long long count = std::min(blocks, reachScreen);
    if (count < 1) return;
    rgui::drawText(x, y, std::string(static_cast<std::size_t>(count), '\xDB'), rgui::SchemeFace);
}

// Has screen readers speak a line the game draws (code page 437).
void announceLine(std::string_view line) { rgui::announce(rgui::asUtf8(rgui::codePage437ToUtf8(line))); }

std::string rangeLine(const GameState& s) { return "Errate eine Zahl von 1 bis " + formatNumber(s.upperBound); }

// The line that judges the latest guess; empty when there is none.
std::string verdictLine(const GameState& s) {
    if (s.guessText.empty()) return {};
    const double guess = numericValue(s.guessText);
    const long long bound = s.upperBound;
    if (guess > s.upperBound)
        return "Lesen Hilft wirklich!! 'Eine Zahl von 1 bis " + formatNumber(s.upperBound) + " ...'";
    if (guess < s.secretNumber) return s.guessText + " ist zu klein!";
    if (guess > s.secretNumber && guess < bound + 1) return s.guessText + " ist zu hoch!";
    if (guess == s.secretNumber) return s.guessText + " ist richtig!";
    return {};
}

// Holds back what is drawn until the whole screen is redrawn, so a change of
// screen shows at once and not widget by widget.
class ScreenUpdate {
public:
    ScreenUpdate() { rgui::lockScreen(); }
    ~ScreenUpdate() { rgui::unlockScreen(); }
    ScreenUpdate(const ScreenUpdate&) = delete;
    ScreenUpdate& operator=(const ScreenUpdate&) = delete;
};

}  // namespace

Game::Game(RandomSource random, std::filesystem::path saveFile)
    : random_(std::move(random)), saveFile_(std::move(saveFile)) {}

Game::~Game() = default;

bool Game::start() {
    setGameScheme();
    root_.reset(rgui::guiCreateRoot());
    if (!root_ || !createWidgets()) return false;
    if (saveFileExists(saveFile_)) {
        showOffer();
    } else {
        newSecret();
        enterPlaying();
    }
    return true;
}

bool Game::createWidgets() {
    rgui::GuiRoot& root = *root_;
    GameWidgets& w = widgets_;
    // Creation order decides which widget wins where two overlap.
    w.guessField = rgui::textFieldCreate(root, 30, 85, GuessFieldCells, GuessMaxLength, "", 0, rgui::InputAny, 1);
    w.okButton = rgui::buttonCreate(root, 30, 130, 447, 40, "OK");
    w.nextLevelButton = rgui::buttonCreate(root, 30, 280, 447, 40,
                                           "N\x84"
                                           "chstes Level -->");
    w.quitButton = rgui::buttonCreate(root, 30, 330, 447, 40, "Beenden");
    w.againButton = rgui::buttonCreate(root, 30, 200, 447, 40, "Nochmal!");
    w.saveButton = rgui::buttonCreate(root, 30, 5, 100, 30, "Speichern!");
    w.newGameButton = rgui::buttonCreate(root, 30, 100, 447, 40, "Neues Spiel!");
    w.continueButton = rgui::buttonCreate(root, 30, 150, 447, 40, "Letzes Spiel Fortsetzen!");
    // The field has no caption of its own to be read by.
    if (w.guessField) rgui::widgetSetAccessibleName(*w.guessField, u8"Deine Zahl");
    return w.guessField && w.okButton && w.nextLevelButton && w.quitButton && w.againButton && w.saveButton &&
           w.newGameButton && w.continueButton;
}

void Game::showOffer() {
    const ScreenUpdate update;
    GameWidgets& w = widgets_;
    for (Widget* widget : {w.nextLevelButton, w.quitButton, w.againButton, w.saveButton, w.okButton, w.guessField})
        rgui::widgetHide(*widget);
    rgui::widgetShow(*w.newGameButton);
    rgui::widgetShow(*w.continueButton);
    rgui::drawText(30, 20, OfferFoundText);
    rgui::drawText(30, 50, OfferQuestionText);
    announceLine(OfferFoundText);
    announceLine(OfferQuestionText);
}

void Game::newSecret() { state_.secretNumber = drawSecret(random_, state_.upperBound); }

bool Game::secretIsGuessable() const { return state_.secretNumber >= 1 && state_.secretNumber <= state_.upperBound; }

void Game::enterPlaying() {
    const ScreenUpdate update;
    GameWidgets& w = widgets_;
    for (Widget* widget : {w.newGameButton, w.continueButton, w.nextLevelButton, w.quitButton, w.againButton})
        rgui::widgetHide(*widget);
    rgui::widgetShow(*w.saveButton);
    rgui::widgetShow(*w.okButton);
    rgui::widgetShow(*w.guessField);
    drawStatus();
    announceLine(rangeLine(state_));
}

void Game::showPlayControls() {
    rgui::widgetShow(*widgets_.okButton);
    rgui::widgetShow(*widgets_.guessField);
    rgui::widgetShow(*widgets_.saveButton);
}

void Game::showLostScreen() {
    GameWidgets& w = widgets_;
    const ScreenUpdate update;
    // The screen is drawn anew in every pass; it is told once, on the way in.
    if (w.againButton->state == rgui::WidgetHidden) announceLine(LostText);
    for (Widget* widget : {w.saveButton, w.okButton, w.nextLevelButton, w.guessField})
        rgui::widgetHide(*widget);
    rgui::clearScreen();
    rgui::widgetShow(*w.quitButton);
    rgui::widgetShow(*w.againButton);
    rgui::drawText(175, 150, LostText);
}

void Game::continueSavedGame() {
    const ScreenUpdate update;
    rgui::clearScreen();
    // The file was there at start-up; should it have gone or turned
    // unreadable since, a new game with a fresh secret is played instead of
    // one whose secret stayed 0 and could never be guessed. The same goes
    // for a secret that no guess from 1 to the bound can hit: a short file
    // leaves it at 0, and the next save would keep it that way.
    const bool loaded = loadGame(state_, saveFile_) == LoadResult::Loaded;
    if (!loaded || !secretIsGuessable()) newSecret();
    enterPlaying();
}

void Game::startNewGame() {
    const ScreenUpdate update;
    deleteSaveFile(saveFile_);
    rgui::clearScreen();
    newSecret();
    enterPlaying();
}

void Game::save() {
    // Under the save button, above the range line: covers no other text.
    constexpr int FailureX = 30, FailureY = 40;
    if (saveGame(state_, saveFile_)) {
        // A failure said earlier is no longer true.
        if (saveFailureShown_) eraseLine(FailureX, FailureY, std::string_view(SaveFailedText).size());
        saveFailureShown_ = false;
        rgui::widgetDisable(*widgets_.saveButton);
        return;
    }
    rgui::drawText(FailureX, FailureY, SaveFailedText);
    saveFailureShown_ = true;
    announceLine(SaveFailedText);
}

void Game::evaluateGuess() {
    const ScreenUpdate update;
    GameWidgets& w = widgets_;
    // Only a field the player can see and edit holds a guess. On the offer
    // and solved screens the text is empty, so Enter there just says so; the
    // field hidden by the lost screen may still hold keys typed in the pass
    // before it was hidden, and they are never judged.
    state_.guessText = w.guessField->state == rgui::WidgetActive ? rgui::textFieldText(*w.guessField) : "";
    if (state_.guessText.empty()) {
        // The lost screen is drawn anew in every pass and would wipe the
        // text at once: it stays as it is.
        if (state_.points > 0) {
            rgui::drawText(30, 180, NoInputText);
            announceLine(NoInputText);
        }
        return;
    }
    state_.levelMoves = saturatingAdd(state_.levelMoves, 1);
    state_.totalMoves = saturatingAdd(state_.totalMoves, 1);
    state_.points = saturatingAdd(state_.points, -1);
    rgui::textFieldSetText(*w.guessField, "");
    const double guess = numericValue(state_.guessText);
    rgui::clearScreen();
    if (guess == state_.secretNumber) {
        state_.points = saturatingAdd(state_.points, PointsPerLevel);
        rgui::widgetShow(*w.nextLevelButton);
        rgui::widgetShow(*w.quitButton);
        rgui::widgetDisable(*w.okButton);
        rgui::widgetDisable(*w.guessField);
        rgui::widgetShow(*w.saveButton);
    } else {
        showPlayControls();
    }
    drawStatus();
    announceLine(verdictLine(state_));
    announceLine("Punkte:" + formatNumber(state_.points));
    announceLine("Level:" + formatNumber(state_.level));
}

void Game::nextLevel() {
    const ScreenUpdate update;
    GameWidgets& w = widgets_;
    state_.upperBound = saturatingAdd(state_.upperBound, LevelStep);
    newSecret();
    state_.level = saturatingAdd(state_.level, 1);
    state_.guessText.clear();
    state_.levelMoves = 0;
    rgui::clearScreen();
    rgui::widgetHide(*w.nextLevelButton);
    rgui::widgetHide(*w.quitButton);
    rgui::widgetShow(*w.okButton);
    rgui::widgetShow(*w.guessField);
    rgui::widgetShow(*w.saveButton);
    drawStatus();
    announceLine("Level:" + formatNumber(state_.level));
    announceLine(rangeLine(state_));
}

void Game::restart() {
    const ScreenUpdate update;
    GameWidgets& w = widgets_;
    state_.levelMoves = 0;
    state_.totalMoves = 0;
    state_.level = 1;
    state_.points = PointsPerLevel;
    state_.upperBound = 200;
    newSecret();
    state_.guessText.clear();
    rgui::textFieldSetText(*w.guessField, "");
    rgui::clearScreen();
    rgui::widgetShow(*w.saveButton);
    rgui::widgetShow(*w.guessField);
    rgui::widgetShow(*w.okButton);
    rgui::widgetHide(*w.againButton);
    rgui::widgetHide(*w.nextLevelButton);
    rgui::widgetHide(*w.quitButton);
    drawStatus();
    announceLine(rangeLine(state_));
}

void Game::drawStatus() {
    const ScreenUpdate update;
    const GameState& s = state_;
    const long long bound = s.upperBound;
    eraseLine(30, 225, s.levelMoves + 41LL);
    eraseLine(30, 240, s.totalMoves + 41LL);
    eraseLine(320, 10, s.level + 6LL);
    eraseLine(400, 10, s.points + 7LL);
    eraseLine(30, 60, bound + 32);
    eraseLine(30, 180, bound + 14);

    rgui::drawText(30, 225, "In diesem Level haben Sie " + formatNumber(s.levelMoves) + MovesWord);
    rgui::drawText(30, 240, "Insgesamt haben Sie " + formatNumber(s.totalMoves) + MovesWord);
    rgui::drawText(320, 10, "Level:" + formatNumber(s.level));
    rgui::drawText(400, 10, "Punkte:" + formatNumber(s.points));
    rgui::drawText(30, 60, rangeLine(s));
    const std::string verdict = verdictLine(s);
    if (!verdict.empty()) rgui::drawText(30, 180, verdict);
}

bool Game::runPass() {
    rgui::GuiRoot& root = *root_;
    const GameWidgets& w = widgets_;
    rgui::guiUpdate(root, 0, 1);
    if (state_.points <= 0) showLostScreen();
    if (root.key == std::string(1, rgui::KeyEnter)) evaluateGuess();
    // The frame update reported its click before this pass changed screens;
    // a widget that is no longer active (hidden by the lost screen, disabled
    // by a right guess) does not act on it.
    if (Widget* clicked = root.clickedWidget; clicked && clicked->state == rgui::WidgetActive) {
        if (clicked == w.continueButton) {
            continueSavedGame();
        } else if (clicked == w.newGameButton) {
            startNewGame();
        } else if (clicked == w.quitButton) {
            return false;
        } else if (clicked == w.saveButton) {
            save();
        } else if (clicked == w.againButton) {
            restart();
        } else if (clicked == w.okButton) {
            evaluateGuess();
        } else if (clicked == w.nextLevelButton) {
            nextLevel();
        }
    }
    rgui::sleepMs(10);
    return root.quitRequested == 0;
}

void Game::run() {
    while (runPass()) {
    }
}

}  // namespace numberguess
