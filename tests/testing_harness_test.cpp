/*
 * Tests the test harness itself: a Player queues input frames on the headless display, and the
 * tests either take them off by hand with drain or let the Player or guiUpdate feed them to
 * widgets. What comes out is compared as frames, as text read back from pixels, or as PNG
 * pictures. The fixture makes a fresh root for each test, while frames stay queued on the display
 * until something polls them.
 */
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <rgui/display/png_file.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::Enter;
using testing::LeftArrow;
using testing::Player;

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
    // Has to be constructed while a test runs, because the folder takes its name from the current
    // test's info, which is null outside one.
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("rgui-harness-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        // A run that was killed never reached the destructor, so its leftovers go first; an old
        // picture could otherwise pass for one written by this run.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class Harness : public testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }
    // Undoes SetUp in reverse order, so the widget tree is gone before the base class takes its
    // part down.
    void TearDown() override {
        root.reset();
        HeadlessTest::TearDown();
    }
    // Empties the display's queue without any widget seeing the input. The mouse is polled once
    // for each frame, then the keys until an empty string says that this frame has no more. The
    // outer loop ends because polling uses the frames up.
    std::vector<InputFrame> drain() {
        std::vector<InputFrame> frames;
        while (display().framesLeft() > 0) {
            const MouseState mouse = pollMouse();
            InputFrame frame{mouse.x, mouse.y, mouse.buttons, {}, {}};
            for (std::string key = pollKey(); !key.empty(); key = pollKey())
                frame.keys.push_back(key);
            frames.push_back(frame);
        }
        return frames;
    }

    OwnedRoot root;
};

TEST_F(Harness, PointerStepsQueueOneFrameEach) {
    Widget* ok = buttonCreate(*root, 100, 100, 60, 20, "OK");
    Player player(display());
    // Pressing at a place takes two frames, a move and a press, and the drag takes one. Releasing
    // on the button first drags to its middle, (100 + 60 / 2, 100 + 20 / 2) = (130, 110), then
    // lets go. The click adds move, press and release, which makes 2 + 1 + 2 + 3 = 8 frames.
    player.pressButton(10, 20).dragTo(30, 40).releaseButton(*ok).click(*ok);
    const std::vector<InputFrame> expected{
        {10, 20, 0, {}, {}},           {10, 20, MouseLeftBit, {}, {}}, {30, 40, MouseLeftBit, {}, {}},
        {130, 110, MouseLeftBit, {}, {}}, {130, 110, 0, {}, {}},        {130, 110, 0, {}, {}},
        {130, 110, MouseLeftBit, {}, {}}, {130, 110, 0, {}, {}},
    };
    EXPECT_EQ(drain(), expected);
}

TEST_F(Harness, TypedTextKeepsExtendedKeysWhole) {
    Player player(display());
    // "12" is split into two keys of one frame each, while LeftArrow stays a single key although
    // it sits in the same list. keys() differs from type() in putting all its keys into one frame.
    player.type({"12", LeftArrow, "\xFF"}).press(Enter).keys({"a", "b"});
    const std::vector<std::vector<std::string>> expected{{"1"}, {"2"}, {LeftArrow}, {"\xFF"}, {Enter}, {"a", "b"}};
    std::vector<std::vector<std::string>> typed;
    for (const InputFrame& frame : drain())
        typed.push_back(frame.keys);
    EXPECT_EQ(typed, expected);
}

// Typed and pasted text in UTF-8 gives the keys the window gives: a byte
// for each character of code page 437, a character key for any other.
TEST_F(Harness, AnyCharacterIsTypedAndPastedAsTheWindowGivesIt) {
    const auto character = [](std::string_view utf8) {
        return std::string{ExtendedKeyPrefix, scan::Character}.append(utf8);
    };
    Player player(display());
    // "é" has a place in code page 437 and arrives as the byte 0x82, while "ł" has none and
    // becomes a character key. The carriage return arrives as Enter when typed, but the pasted
    // line break is dropped, and the whole paste lands in one frame.
    player.type(u8"ł é€\r😀\xFF").type({"1", character("ж")}).paste(u8"a\r\nλ");
    const std::vector<std::vector<std::string>> expected{
        {character("ł")}, {" "}, {"\x82"}, {character("€")}, {Enter}, {character("😀")},
        {character("\uFFFD")},  // the broken byte
        {"1"}, {character("ж")}, {"a", character("λ")}};
    std::vector<std::vector<std::string>> typed;
    for (const InputFrame& frame : drain())
        typed.push_back(frame.keys);
    EXPECT_EQ(typed, expected);
}

TEST_F(Harness, TypingIntoAFieldAndReadingItBack) {
    Widget* field = textFieldCreate(*root, 20, 40, 10, 40, "", 0, InputAny, 0);
    widgetShow(*field);
    Player player(display());
    player.click(*field).type({"13", LeftArrow, "2"}).press(Enter);
    player.run(*root, 10);
    EXPECT_EQ(textFieldText(*field), "123");
    // Reads the characters back from the pixels, so it also proves that the field was drawn. The
    // offsets skip the 3-pixel edge and centre a 16-pixel row in the field's height.
    EXPECT_EQ(testing::textAt(field->x + 3, field->y + (field->height - 16) / 2, 3, SchemeText), "123");
}

// Three cells, each 8 pixels wide, reach 24 pixels to the right of INT_MAX - 10, so plain int sums
// would overflow here. One blank is expected for each cell asked for.
TEST_F(Harness, TextReadNearTheEndsOfTheIntRangeIsBlank) {
    // Cells off the screen hold no pixel of the colour: blank, however far.
    EXPECT_EQ(testing::textAt(INT_MAX - 10, INT_MAX - 4, 3, SchemeText), "   ");
    EXPECT_EQ(testing::textAt(INT_MIN, INT_MIN, 2, SchemeText), "  ");
}

TEST_F(Harness, HoldingCountsFramesByThePace) {
    Player plain(display());
    plain.holdFor(0.5);
    EXPECT_EQ(display().framesLeft(), 50u);
    // Both players share the display, so the first one's 50 frames have to go before the second
    // count.
    drain();

    Player timed(display(), testing::compositePace());
    timed.pressButton(5, 5).holdFor(0.25);
    // A quarter of a second is 8 frames at 32 a second, and each of the 10 player frames counts
    // twice on the display.
    EXPECT_EQ(display().framesLeft(), 2u * (2 + 8));  // move, press, 8 held frames
    EXPECT_EQ(timed.clock(), 100 + 10.0 / 32);
}

TEST_F(Harness, RunReportsEachFrameWithTheClockItsWidgetsSaw) {
    Widget* ok = buttonCreate(*root, 100, 100, 60, 20, "OK");
    widgetShow(*ok);
    Player player(display(), testing::Pace{1, 0.25, 10, 0, 0.25});
    player.click(*ok).idle();
    const auto frames = player.run(*root);
    ASSERT_EQ(frames.size(), 4u);
    // The clock rises by 0.25 a frame from 10, so move, press, release and idle see 10.25, 10.5,
    // 10.75 and 11. The click is reported in the release frame and is gone in the next.
    EXPECT_EQ(frames[0].clock, 10.25);
    EXPECT_EQ(frames[3].clock, 11.0);
    EXPECT_EQ(frames[2].clicked, ok);
    EXPECT_EQ(frames[3].clicked, nullptr);
}

TEST_F(Harness, ChoosesMenuItemsByTheirCaptions) {
    // Item 0 of a menu number carries the menu's title; the entries count from 1.
    menuSet(*root, 1, 0, MenuEnabled, "File");
    menuSet(*root, 1, 1, MenuEnabled, "New");
    menuSet(*root, 1, 2, MenuSeparator, "");
    menuSet(*root, 1, 3, MenuEnabled, "Quit");
    menuSet(*root, 2, 0, MenuEnabled, "View");
    menuSet(*root, 2, 1, MenuEnabled, "Grid");
    menuBarShow(*root);
    Player player(display());
    player.chooseMenuItem(*root, "View", "Grid");
    bool chosen = false;
    while (display().framesLeft() > 0) {
        guiUpdate(*root, 0, 1);
        // The choice is noted while the frames run, since chosenItem is looked at after each
        // update; frames without a choice leave the flag alone.
        if (root->chosenItem) chosen = root->chosenMenuNumber == 2 && root->chosenItemNumber == 1;
    }
    EXPECT_TRUE(chosen);

    try {
        player.chooseMenuItem(*root, "File", "Open");
        ADD_FAILURE() << "an unknown item was chosen";
    } catch (const std::invalid_argument& error) {
        // The message lists what the menu does offer, and the separator between "New" and "Quit"
        // is left out.
        EXPECT_NE(std::string(error.what()).find("\"File\" (\"New\", \"Quit\")"), std::string::npos) << error.what();
    }
    EXPECT_THROW(player.chooseMenuItem(*root, "Edit", "New"), std::invalid_argument);

    // A huge caption is quoted by its beginning only, in the bar's list too.
    const std::string huge(10'000'000, 'x');
    menuSet(*root, 1, 4, MenuEnabled, huge);
    try {
        // The wanted caption differs from the existing one only in its last character, so both are
        // cut to the same 40 letters in the message.
        player.chooseMenuItem(*root, "File", huge + "y");
        ADD_FAILURE() << "an unknown item was chosen";
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        EXPECT_LT(message.size(), 400u);
        EXPECT_NE(message.find("no menu item \"" + std::string(40, 'x') + "...\" under \"File\""), std::string::npos)
            << message;
        EXPECT_NE(message.find("\"Quit\", \"" + std::string(40, 'x') + "...\")"), std::string::npos) << message;
    }
}

TEST_F(Harness, AMissingReferenceFailsAndSaysHowToCreateIt) {
    ScratchFolder folder;
    // The variable may be set in the shell that starts the tests, and this test needs the plain
    // comparison.
    unsetenv("RGUI_UPDATE_REFERENCES");
    const testing::Comparison missing = testing::compareScreen(folder.path() / "none.png");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.message.find("RGUI_UPDATE_REFERENCES=1"), std::string::npos) << missing.message;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "none.png"));
}

TEST_F(Harness, RectanglesCompareAndWriteActualAndDifference) {
    ScratchFolder folder;
    // The corners are inclusive: 10 to 19 is 10 pixels each way, the same square that PixelRect
    // gives as place and size.
    fillBox(10, 10, 19, 19, 0xFF0000FFu);
    const PixelRect square{10, 10, 10, 10};
    ASSERT_TRUE(writePng(screenImage(), (folder.path() / "screen.png").string()));
    Image part(10, 10, 0xFF0000FFu);
    ASSERT_TRUE(writePng(part, (folder.path() / "square.png").string()));

    EXPECT_TRUE(testing::compareScreen(folder.path() / "square.png", square));
    EXPECT_TRUE(testing::compareScreen(folder.path() / "screen.png"));
    EXPECT_FALSE(testing::compareScreen(folder.path() / "square.png", PixelRect{505, 0, 10, 10}));

    // The message gives the pixel's place on the screen, (12, 13), while the pictures count from
    // the rectangle's corner at (10, 10), which makes it (2, 3).
    drawPixel(12, 13, 0xFFFFFFFFu);
    const testing::Comparison changed = testing::compareScreen(folder.path() / "square.png", square);
    EXPECT_FALSE(changed);
    EXPECT_NE(changed.message.find("1 pixels, first at (12, 13)"), std::string::npos) << changed.message;
    const std::optional<Image> actual = readPng((folder.path() / "square.actual.png").string());
    const std::optional<Image> difference = readPng((folder.path() / "square.diff.png").string());
    // Stops the test here if a picture is absent, because the lines below dereference both. The
    // masks then leave the top byte out of the colour comparison.
    ASSERT_TRUE(actual && difference);
    EXPECT_EQ(actual->pixel(2, 3) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(difference->pixel(2, 3) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_NE(difference->pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
}

}  // namespace
}  // namespace rgui
