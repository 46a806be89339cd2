#pragma once

// The number-guessing game on the toolkit: its eight widgets, its four
// screens (offer of a saved game, playing, solved, lost), the rules that
// judge a guess and the main loop that ties them together.

#include <filesystem>

#include <rgui/gui/gui.hpp>
#include "game/game_state.hpp"

namespace numberguess {

// The face of the game's own look, shown where the user asked the system
// for no other colours.
inline constexpr rgui::Colour GameBackground = 0xFF64C819;

struct GameWidgets {
    rgui::Widget* guessField = nullptr;
    rgui::Widget* okButton = nullptr;
    rgui::Widget* nextLevelButton = nullptr;
    rgui::Widget* quitButton = nullptr;
    rgui::Widget* againButton = nullptr;
    rgui::Widget* saveButton = nullptr;
    rgui::Widget* newGameButton = nullptr;
    rgui::Widget* continueButton = nullptr;
};

class Game {
public:
    // The game draws its secrets from `random` and keeps its saved game in `saveFile`.
    Game(RandomSource random, std::filesystem::path saveFile);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Sets the look, builds the widgets and shows the first screen, on a
    // screen that is already open. False when memory is short.
    bool start();
    // One pass of the main loop. False once the game is over: the quit
    // button was clicked or the window's close button used.
    bool runPass();
    // Runs passes until the game is over.
    void run();

    const GameState& state() const { return state_; }
    GameState& state() { return state_; }
    const GameWidgets& widgets() const { return widgets_; }
    rgui::GuiRoot& root() { return *root_; }

    // The rules, as the main loop calls them.
    void evaluateGuess();
    void nextLevel();
    void restart();
    void drawStatus();

private:
    bool createWidgets();
    void showOffer();
    void newSecret();
    bool secretIsGuessable() const;
    void enterPlaying();
    void showPlayControls();
    void showLostScreen();
    void continueSavedGame();
    void startNewGame();
    void save();

    RandomSource random_;
    std::filesystem::path saveFile_;
    GameState state_;
    rgui::OwnedRoot root_;
    GameWidgets widgets_;
    // Whether "Speichern fehlgeschlagen!" was drawn since the last save that worked.
    bool saveFailureShown_ = false;
};

}  // namespace numberguess
