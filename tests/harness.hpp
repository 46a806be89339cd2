#pragma once

// Test helpers on the headless display: a fixture that opens a screen with a
// virtual clock, a Player that scripts mouse and key frames the way a person
// uses the program, and whole-screen comparison with reviewed reference images.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include <rgui/display/display.hpp>
#include <rgui/display/headless_backend.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui::testing {

// Opens the headless screen before each test and closes it after.
class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest();
    void SetUp() override;
    void TearDown() override;

    // The toolkit's default scheme applied to a cleared screen.
    void applyDefaultScheme();

    HeadlessBackend& display() { return *display_; }

private:
    std::unique_ptr<HeadlessBackend> backend_;  // until SetUp() hands it to the display service
    HeadlessBackend* display_;
};

// Keys as the display service delivers them.
inline const std::string Enter(1, KeyEnter);
inline const std::string Backspace(1, KeyBackspace);
inline const std::string Escape(1, KeyEscape);
inline std::string extendedKey(char scanCode) { return std::string{ExtendedKeyPrefix, scanCode}; }
inline const std::string LeftArrow = extendedKey(scan::Left);
inline const std::string RightArrow = extendedKey(scan::Right);
inline const std::string Delete = extendedKey(scan::Delete);
inline const std::string CloseButton = extendedKey(scan::CloseWindow);

// Queues input frames on the headless display; each poll consumes one.
class Player {
public:
    explicit Player(HeadlessBackend& display) : display_(display) {}

    Player& moveTo(int x, int y);
    // Move there, press the left button, release it: three frames.
    Player& click(int x, int y);
    Player& click(const Widget& widget);
    Player& pressButton();    // left button down where the pointer is
    Player& releaseButton();  // left button up
    // One frame per character, typed where the pointer is.
    Player& type(std::string_view text);
    Player& press(const std::string& key);
    // Frames in which nothing changes.
    Player& idle(int frames = 1);

private:
    void frame(std::string key = {});

    HeadlessBackend& display_;
    int x_ = -1;
    int y_ = -1;
    int buttons_ = 0;
};

// Compares the whole screen with tests/reference/<name>.png (alpha ignored).
// On a difference, writes <name>.actual.png and <name>.diff.png beside the
// reference and fails. With RGUI_UPDATE_REFERENCES=1 in the
// environment, writes the reference instead (review it before committing).
::testing::AssertionResult screenMatchesReference(const std::string& name);

// Reads `length` characters of text drawn in `colour` with its first cell at
// (x, y): each cell whose pixels of that colour are exactly a glyph of the
// font gives that character (the lowest code where glyphs look alike),
// any other cell gives '?'.
std::string textAt(int x, int y, int length, Colour colour);

// The centre of a widget, where a player would click it.
inline int centreX(const Widget& widget) { return widget.x + widget.width / 2; }
inline int centreY(const Widget& widget) { return widget.y + widget.height / 2; }

}  // namespace rgui::testing
