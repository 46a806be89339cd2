/*
 * Checks that a session recorded through the recording backend replays to the same pictures, and
 * that a replay which strays names the frame and line where it did. record() runs a program on a
 * headless display and closes the screen, which completes the file. replay() comes after it,
 * builds a fresh program from the recording and returns nothing on a match or the message of the
 * divergence. The game, a small button program and the gallery serve as programs. Other tests work
 * on the text form directly or cover refused targets, a full disk and a process that dies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "demo/gallery_screen.hpp"
#include "game/game.hpp"
#include "game/game_recording.hpp"
#include "game/save_file.hpp"
#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/backends/recording.hpp>
#include <rgui/display/display.hpp>
#include <rgui/display/png_file.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/testing.hpp>

namespace rgui {
namespace {

using testing::Enter;
using testing::Player;

// Binary mode keeps the bytes as they are, such as the \r\n of a save file. A file that cannot be
// opened gives an empty text and no error, so a test has to notice that by what it expects.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is closed at the end of the statement and can be read at
// once. What the file held before is replaced.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Splits at the line ends and drops them: "a\nb\n" and "a\nb" both give "a" and "b", so whether
// the last line was ended is lost. Where no line end is found, the count passed to substr() is far
// too large, and substr() cuts it to the rest of the text.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Ends each line, the last one too. A test that wants a text cut off in its last line has to
// remove that line end itself.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// Each test works in a directory of its own: the recording, the save files
// of the recorded and of the replayed game.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name make the directory unique among test programs and
        // tests running at the same time. Leftovers of a run that had the same id are removed
        // before use.
        directory = std::filesystem::temp_directory_path() /
                    ("rgui-recording-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory / "recorded");
        std::filesystem::create_directories(directory / "replayed");
        recordingPath = directory / "session.rec";
    }
    void TearDown() override {
        // The recorder still writes to its file while the screen is being closed, so closing comes
        // before the directory is deleted.
        closeScreen();
        std::filesystem::remove_all(directory);
    }

    // Runs a program pass by pass until its frames are used up or it ends.
    using Pass = std::function<bool()>;
    // Looks for input before each pass, so a program that would run forever stops once the script
    // is used up. A program that ends by itself returns false from its pass and leaves the
    // remaining frames unread.
    static void runUntilFramesEnd(HeadlessBackend& display, const Pass& pass) {
        while (display.framesLeft() > 0 && pass()) {
        }
    }

    // Plays `script` through a recording backend on a headless display and
    // returns the last picture shown. `start` builds the program and
    // returns its pass.
    Image record(const std::vector<InputFrame>& script, const std::vector<RecordingNote>& notes,
                 const std::function<Pass()>& start) {
        auto inner = std::make_unique<HeadlessBackend>();
        // The recorder takes the inner backend over below. This reference stays usable because the
        // recorder lives on as the display's backend until after the last picture has been copied.
        HeadlessBackend& display = *inner;
        display.queue(script);
        std::string failure;
        auto recorder = makeRecordingBackend(std::move(inner), recordingPath.string(), notes, &failure);
        EXPECT_TRUE(recorder) << failure;
        useDisplayBackend(std::move(recorder));
        EXPECT_TRUE(openScreen());
        // start() is called here, after the screen is open, so the program can create widgets and
        // draw while it is being built.
        runUntilFramesEnd(display, start());
        // Copied before the screen closes. A program that showed nothing gives an image of one
        // pixel, which no real picture equals.
        Image last = display.shownPicture() ? *display.shownPicture() : Image(1, 1);
        closeScreen();  // the recording's last line is written now
        return last;
    }

    // Replays the recording; returns its divergence and, through `last`, the
    // last picture shown.
    std::optional<std::string> replay(const std::function<Pass(const Recording&)>& start, Image* last = nullptr) {
        // This replaces the backend that record() used, so the replay reads its input from the
        // recording and does not write a new one.
        HeadlessBackend& display = useHeadlessBackend();
        // The program can only be built once the recording has been read, since its notes may hold
        // what the program needs, such as a seed. Until then this is empty, which is why the call
        // below gets a lambda that looks it up at each pass and not a copy.
        Pass pass;
        const testing::Comparison replayed = testing::replayRecording(
            display, recordingPath,
            [&](const Recording& recording) {
                pass = start(recording);
                return true;
            },
            [&] { return pass(); });
        if (last && display.shownPicture()) *last = *display.shownPicture();
        closeScreen();
        // A comparison that holds means the replay matched to the end; only a failed one has a
        // message worth returning.
        if (replayed) return std::nullopt;
        return replayed.message;
    }

    std::filesystem::path directory;
    std::filesystem::path recordingPath;
};

// --- the game ------------------------------------------------------------------

constexpr std::uint64_t Seed = 20261215;
// Points on the game's screen at which the sessions click: the guess field and the save button.
constexpr int FieldX = 100, FieldY = 95, SaveX = 80, SaveY = 20;

// The game belongs to the fixture and not to record() or replay(), so a test can look at its state
// after either has returned. Both put a new game in its place.
class GameRecordingTest : public RecordingTest {
protected:
    std::vector<InputFrame> session() {
        // Used only as a queue: the player fills it, and the loop below empties it into a script
        // that can be handed to record(). It never becomes the display's backend.
        HeadlessBackend frames;
        Player player(frames);
        // Two guesses, a save, then too-high guesses until the points run out.
        player.click(FieldX, FieldY).type("50").press(Enter).type("\b\b150").press(Enter);
        player.click(SaveX, SaveY).click(FieldX, FieldY);
        // The four backspaces are enough to clear the number typed before, which has at most three
        // digits. The guesses of 999 are repeated until the points are gone.
        for (int i = 0; i < 12; ++i)
            player.type("\b\b\b\b999").press(Enter).idle(2);
        // The window's close button ends the game.
        player.idle(5).press(testing::CloseButton);
        std::vector<InputFrame> script;
        while (frames.framesLeft() > 0) {
            // pollMouse() moves on to the next frame and has to come first; the keys read after it
            // belong to that frame. An empty key says that the frame has no more.
            const MouseState mouse = frames.pollMouse();
            InputFrame frame{mouse.x, mouse.y, mouse.buttons, {}, {}};
            for (std::string key = frames.pollKey(); !key.empty(); key = frames.pollKey())
                frame.keys.push_back(key);
            script.push_back(frame);
        }
        return script;
    }

    Image recordGame(const std::string& saveAtStart = {}) {
        const std::filesystem::path saveFile = directory / "recorded" / numberguess::SaveFileName;
        // The save must be in place before the next line, because the notes are made from the file
        // before the game starts. Without a text no file is written, and the game finds no save.
        if (!saveAtStart.empty()) writeFile(saveFile, saveAtStart);
        return record(session(), numberguess::gameRecordingNotes(Seed, saveFile), [&] {
            // The same seed goes into the notes and into the game. If they differed, the replay
            // would draw other numbers and stray from the recording.
            game = std::make_unique<numberguess::Game>(numberguess::RandomSource(Seed), saveFile);
            EXPECT_TRUE(game->start());
            return [this] { return game->runPass(); };
        });
    }

    std::optional<std::string> replayGame(Image* last = nullptr) {
        const std::filesystem::path saveFile = directory / "replayed" / numberguess::SaveFileName;
        return replay(
            [&](const Recording& recording) -> Pass {
                std::string failure;
                // Takes the seed from the notes and puts the recorded save, if there was one,
                // where the replayed game will look for it. That place is a directory of its own,
                // so the replay cannot pick up the save written while recording.
                const std::optional<std::uint64_t> seed = numberguess::prepareGameReplay(recording, saveFile, failure);
                EXPECT_TRUE(seed) << failure;
                // If the notes could not be used, the test has already failed above; the seed 0
                // just lets it run on without an exception.
                game = std::make_unique<numberguess::Game>(numberguess::RandomSource(seed.value_or(0)), saveFile);
                EXPECT_TRUE(game->start());
                return [this] { return game->runPass(); };
            },
            last);
    }

    void TearDown() override {
        // The game goes before the screen is closed and the directory with its save file is
        // removed.
        game.reset();
        RecordingTest::TearDown();
    }

    std::unique_ptr<numberguess::Game> game;
};

TEST_F(GameRecordingTest, ReplayShowsTheSamePicturesAndEndsTheSame) {
    const Image recorded = recordGame();
    // A copy, because the replay puts a new game in place of this one.
    const numberguess::GameState recordedState = game->state();
    Image replayed(1, 1);
    EXPECT_EQ(replayGame(&replayed), std::nullopt);
    EXPECT_TRUE(replayed == recorded);
    EXPECT_EQ(game->state().totalMoves, recordedState.totalMoves);
    EXPECT_EQ(game->state().points, 0);  // the session ended on the lost screen
    // The save made during the session was made again.
    EXPECT_EQ(fileText(directory / "replayed" / numberguess::SaveFileName),
              fileText(directory / "recorded" / numberguess::SaveFileName));
}

// A paste the guess field takes in one frame is recorded as one run of keys
// and replays as one.
TEST_F(GameRecordingTest, APasteIsRecordedAndReplayedAsOneRun) {
    const std::filesystem::path saveFile = directory / "recorded" / numberguess::SaveFileName;
    HeadlessBackend scripted;
    Player again(scripted);
    again.click(FieldX, FieldY).paste(std::string(45, '9')).press(Enter).idle(2).press(testing::CloseButton);
    std::vector<InputFrame> session;
    while (scripted.framesLeft() > 0) {
        const MouseState mouse = scripted.pollMouse();
        InputFrame frame{mouse.x, mouse.y, mouse.buttons, {}, {}};
        for (std::string key = scripted.pollKey(); !key.empty(); key = scripted.pollKey()) {
            frame.keys.push_back(key);
            for (std::string more = scripted.pollPastedKey(); !more.empty(); more = scripted.pollPastedKey()) {
                // The marks run parallel to the keys. The list grows only when a pasted key
                // arrives, and resize() fills the places before it with false, so the first key of
                // a paste counts as typed and those after it as its continuation.
                frame.keys.push_back(more);
                frame.pasted.resize(frame.keys.size());
                frame.pasted.back() = true;
            }
        }
        session.push_back(frame);
    }
    record(session, numberguess::gameRecordingNotes(Seed, saveFile), [&] {
        game = std::make_unique<numberguess::Game>(numberguess::RandomSource(Seed), saveFile);
        EXPECT_TRUE(game->start());
        return [this] { return game->runPass(); };
    });
    const std::string text = fileText(recordingPath);
    // Every key of the paste was read in its frame (the field kept 40).
    std::string run = "57";
    for (int i = 1; i < 45; ++i)
        run += ",57";
    // 57 is the byte of "9". The space before and the line end after make sure that the 45 codes
    // stand as one word, with nothing added to the run.
    EXPECT_NE(text.find(" " + run + "\n"), std::string::npos) << text;
    Image last(1, 1);
    EXPECT_EQ(replayGame(&last), std::nullopt);
}

// Characters of any script, typed on their own and pasted, are written as
// their code points and read back as the very keys the program received.
TEST_F(RecordingTest, CharactersOfAnyScriptAreRecordedAndReplayedExactly) {
    // Builds the key of a character that has no byte of its own: the prefix of extended keys, the
    // code for characters, then the character in UTF-8.
    const auto character = [](std::string_view utf8) {
        return std::string{ExtendedKeyPrefix, scan::Character}.append(utf8);
    };
    InputFrame typed{1, 2, 0, {character("ł"), "\x82", character("€"), character("😀")}, {}};
    InputFrame pasted{1, 2, 0, {"a", character("ж"), character("λ"), "b"}, {}};
    // The first key of a paste is not marked, only those that follow it. The same rule shows in
    // the text form, where a comma joins a key to the one before it.
    pasted.pasted = {false, true, true, true};
    std::vector<std::string> received;
    const auto readKeys = [&received]() -> Pass {
        // Emptied when the program is built, so the replay fills the list afresh and the second
        // comparison cannot pass on keys left over from the recording.
        received.clear();
        return [&received] {
            pollMouse();
            for (std::string key = pollKey(); !key.empty(); key = pollKey()) {
                received.push_back(key);
                for (std::string more = pollPastedKey(); !more.empty(); more = pollPastedKey())
                    received.push_back("pasted " + more);
            }
            sleepMs(10);
            return true;
        };
    };
    record({typed, pasted, InputFrame{}}, {}, readKeys);
    const std::vector<std::string> expected{character("ł"), "\x82", character("€"), character("😀"),
                                            "a", "pasted " + character("ж"), "pasted " + character("λ"), "pasted b"};
    EXPECT_EQ(received, expected);
    const std::string text = fileText(recordingPath);
    // Keys typed one by one are separated by spaces. "\x82" has a byte in the code page and is
    // written as 130, while the others are written as code points.
    EXPECT_NE(text.find(" U+0142 130 U+20AC U+1F600\n"), std::string::npos) << text;
    // A paste is one word with commas: "a" is 97, "b" is 98, and between them stand the two code
    // points.
    EXPECT_NE(text.find(" 97,U+0436,U+03BB,98\n"), std::string::npos) << text;
    EXPECT_EQ(replay([&](const Recording&) { return readKeys(); }), std::nullopt);
    EXPECT_EQ(received, expected);
}

TEST_F(GameRecordingTest, RecordingBeginsWithItsNotesAndReadsAsAScript) {
    recordGame("3\r\n2\r\n7\r\n1\r\n42\r\n200\r\n");
    const std::string text = fileText(recordingPath);
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_GT(lines.size(), 10u);
    const std::vector<std::string> notes(lines.begin() + 4, lines.begin() + 8);
    EXPECT_EQ(notes, (std::vector<std::string>{"@program numberguess", "@seed 20261215", "@save-file-found yes",
                                               "@save-file 3\\r\\n2\\r\\n7\\r\\n1\\r\\n42\\r\\n200\\r\\n"}));
    // The first poll sees the offer of the saved game, just drawn.
    EXPECT_TRUE(lines[8].starts_with("100 95 0 t=0 picture=")) << lines[8];
    const std::optional<std::vector<InputFrame>> script = parseInputScript(text);
    ASSERT_TRUE(script);
    // A recording can also be used as an input script: the notes are passed over, and each poll
    // gives one frame.
    EXPECT_EQ(script->size(), session().size());
    EXPECT_EQ(replayGame(), std::nullopt);
}

TEST_F(GameRecordingTest, DivergenceNamesTheFirstFrameAndLine) {
    recordGame();
    const std::vector<std::string> lines = linesOf(fileText(recordingPath));
    // Line numbers count from 1; frames from the first line after the notes.
    int firstFrameLine = 1;
    while (lines[static_cast<std::size_t>(firstFrameLine - 1)].starts_with("#") ||
           lines[static_cast<std::size_t>(firstFrameLine - 1)].starts_with("@"))
        ++firstFrameLine;
    auto at = [&](int frame) {
        return "frame " + std::to_string(frame) + " (line " + std::to_string(firstFrameLine + frame - 1) + "): ";
    };
    auto lineOfFrame = [&](int frame) { return firstFrameLine + frame - 1; };
    auto frameWith = [&](const std::string& word) {
        // The index counts from 0 while lines and frames count from 1. Index i is line i + 1, and
        // so frame i + 1 - firstFrameLine + 1. The result 0 means that the word was not found,
        // which the caller checks.
        for (std::size_t i = firstFrameLine - 1; i < lines.size(); ++i)
            if (lines[i].find(word) != std::string::npos) return static_cast<int>(i) - firstFrameLine + 2;
        return 0;
    };
    // Enter is recorded as the byte 13.
    const int firstEnter = frameWith(" 13");
    ASSERT_GT(firstEnter, 0);

    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> damage;
        std::string expected;
    };
    // Each case damages a good recording in one way and names the message that must follow.
    // Changing the key before the first Enter shows up one frame later, because a key is drawn in
    // the pass that reads it and shown at the next poll.
    const std::vector<Case> cases{
        {"a picture of another version",
         [&](std::vector<std::string>& l) {
             // "picture=" has 8 characters, so this overwrites the first four digits of the
             // picture's code and leaves the length of the line unchanged.
             std::string& line = l[static_cast<std::size_t>(lineOfFrame(1) - 1)];
             line.replace(line.find("picture=") + 8, 4, "0000");
         },
         at(1) + "the picture differs from the recording"},
        {"another key typed",
         [&](std::vector<std::string>& l) {
             // The last word of the frame before Enter is the "0" of the guess 50; it becomes 55,
             // the byte of "7", so that the field shows another number.
             std::string& line = l[static_cast<std::size_t>(lineOfFrame(firstEnter - 1) - 1)];
             line.replace(line.rfind(' '), std::string::npos, " 55");
         },
         at(firstEnter) + "the picture differs from the recording"},
        {"a damaged line",
         [&](std::vector<std::string>& l) { l[static_cast<std::size_t>(lineOfFrame(20) - 1)] = "12 x 0"; },
         at(20) + "cannot be read: a frame starts with the pointer's x, y and the buttons"},
        {"a line cut short by a crash",
         [&](std::vector<std::string>& l) {
             // Keeps the lines up to frame 30 and three characters of that one, as when writing
             // stops in the middle.
             l.resize(static_cast<std::size_t>(lineOfFrame(30)));
             l.back().resize(3);
         },
         at(30) + "cannot be read: the recording ends in the middle of this line"},
        {"frames after the game ended",
         [&](std::vector<std::string>& l) {
             // The recording has lines.size() - firstFrameLine + 1 frames, so the first one too
             // many has the number after that, which is where the expected message points.
             l.push_back("1 1 0");
             l.push_back("1 1 0");
         },
         at(static_cast<int>(lines.size()) - firstFrameLine + 2) +
             "the program ended here, but the recording goes on for 2 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> damaged = lines;
        c.damage(damaged);
        std::string text = joinLines(damaged);
        // joinLines() has ended the last line, but a line cut short has no end. The missing line
        // end is what the replay goes by when it calls the line cut.
        if (std::string(c.name) == "a line cut short by a crash") text.pop_back();  // no line end
        writeFile(recordingPath, text);
        const std::optional<std::string> divergence = replayGame();
        ASSERT_TRUE(divergence);
        // Only a part of the message is compared, since it says more than the frame and the
        // reason.
        EXPECT_NE(divergence->find(c.expected), std::string::npos) << *divergence;
    }
}

// --- a divergence's pictures ----------------------------------------------------

// A button that writes `answer` into a label when clicked.
std::function<bool()> answeringProgram(const std::string& answer) {
    // The scheme is global and may have been changed by a test that ran earlier. Recording and
    // replay have to start from the same colours, or their pictures would differ for a reason that
    // has nothing to do with the program.
    SchemeSetByProgram = 0;
    SchemeShadeStep = 96;
    guiApplyScheme();
    // The pass returned below holds this pointer, so the widgets live as long as the pass does.
    // The pointers to the button and the label rely on that.
    std::shared_ptr<GuiRoot> root(guiCreateRoot(), guiDestroyRoot);
    Widget* button = buttonCreate(*root, 20, 20, 100, 30, "OK");
    Widget* label = labelCreate(*root, 20, 70, "");
    widgetShow(*button);
    widgetShow(*label);
    return [root, button, label, answer] {
        guiUpdate(*root, 0, 1);
        if (root->clickedWidget == button) labelSetText(*label, answer);
        sleepMs(10);
        return true;
    };
}

TEST_F(RecordingTest, ADivergenceWritesBothPicturesWithTheDifferenceMarked) {
    // The pointer stands on the button, presses it in frame 2 and lets it go in frame 3. The times
    // lie 0.25 apart, so the t=100.75 expected in the message belongs to frame 4.
    const std::vector<InputFrame> script{{30, 30, 0, {}, 100.0}, {30, 30, 1, {}, 100.25}, {30, 30, 0, {}, 100.5},
                                         {30, 30, 0, {}, 100.75}, {30, 30, 0, {}, 101.0}};
    record(script, {}, [] { return answeringProgram("Eins"); });
    const std::optional<std::string> divergence =
        replay([](const Recording&) { return answeringProgram("Zwei"); });
    ASSERT_TRUE(divergence);
    // The label changed in the pass of the release frame and was shown at the next poll.
    EXPECT_NE(divergence->find("frame 4 (line"), std::string::npos) << *divergence;
    EXPECT_NE(divergence->find("the picture differs from the recording"), std::string::npos) << *divergence;
    EXPECT_NE(divergence->find("the poll's t=100.75"), std::string::npos) << *divergence;
    EXPECT_NE(divergence->find("outlined in red"), std::string::npos) << *divergence;

    // Both pictures are written next to the recording and take their names from it: session.rec
    // gives session.diverged.png and session.matched.png.
    const std::optional<Image> diverged = readPng((directory / "session.diverged.png").string());
    const std::optional<Image> matched = readPng((directory / "session.matched.png").string());
    ASSERT_TRUE(diverged && matched);
    // The red outline stands around what changed since the last picture that
    // matched: the button coming up and the label's new text.
    for (const Image* picture : {&*diverged, &*matched}) {
        // The limits start the wrong way round, so the first red pixel sets all four. If there is
        // none, right stays at -1 and the last check of the loop fails.
        int left = picture->width(), top = picture->height(), right = -1, bottom = -1;
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x)
                if ((picture->pixel(x, y) & 0xFFFFFF) == 0xFF0000) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        // The button starts at (20, 20), so an outline around it may stand one pixel outside, at
        // 19. The bottom must lie at 78 or below to prove that the label's text, which starts at
        // 70, is inside the outline too.
        EXPECT_GE(left, 19);
        EXPECT_GE(top, 19);
        EXPECT_LE(right, 20 + 100);
        EXPECT_LE(bottom, 70 + 16);
        EXPECT_GE(bottom, 70 + 8);
        EXPECT_LT(left, right);
    }
}

TEST(DifferingRect, IsTheSmallestRectangleAroundTheDifferences) {
    Image one(8, 6), other(8, 6);
    EXPECT_EQ(testing::differingRect(one, other), PixelRect{});
    other.setPixel(2, 1, 0xFF123456);
    EXPECT_EQ(testing::differingRect(one, other), (PixelRect{2, 1, 1, 1}));
    other.setPixel(6, 4, 0xFF123456);
    // The differing pixels (2, 1) and (6, 4) both belong to the rectangle, which makes it 6 - 2 +
    // 1 = 5 wide and 4 - 1 + 1 = 4 high.
    EXPECT_EQ(testing::differingRect(one, other), (PixelRect{2, 1, 5, 4}));
    // Alpha takes no part in drawing, so it is no difference.
    Image faded = one;
    faded.setPixel(0, 0, one.pixel(0, 0) ^ 0xFF000000);
    EXPECT_EQ(testing::differingRect(one, faded), PixelRect{});
    // Images of different sizes differ wherever one of them has no pixel, so 8 by 6 against 3 by 9
    // gives the larger of each side, 8 by 9.
    EXPECT_EQ(testing::differingRect(one, Image(3, 9)), (PixelRect{0, 0, 8, 9}));
}

// --- the gallery: the clock's readings ------------------------------------------

class GalleryRecordingTest : public RecordingTest {
protected:
    // Used for the recording, for the replay and for measuring the layout, so it resets the global
    // scheme each time and builds a new gallery in place of the old one.
    Pass startGallery() {
        SchemeSetByProgram = 0;
        SchemeShadeStep = 96;
        guiApplyScheme();
        tour = std::make_unique<gallery::Gallery>();
        EXPECT_TRUE(gallery::galleryShowPage(*tour, gallery::PageValues));
        return [this] { return gallery::galleryRunPass(*tour); };
    }
    void TearDown() override {
        // The gallery's widgets go before the screen they were drawn on is closed.
        tour.reset();
        RecordingTest::TearDown();
    }
    std::unique_ptr<gallery::Gallery> tour;
};

TEST_F(GalleryRecordingTest, ArrowHeldDownRepeatsAsOftenInTheReplay) {
    // Only the page's layout is needed to aim: build it once without recording.
    useHeadlessBackend();
    ASSERT_TRUE(openScreen());
    startGallery();
    const Widget& left = *tour->valueWidgets.left;
    // The centre is copied into plain numbers here, because the reference to the arrow is no
    // longer valid once the gallery is destroyed below.
    const int x = testing::centreX(left), y = testing::centreY(left);
    tour.reset();
    closeScreen();

    HeadlessBackend frames;
    // The button is held for 150 idle frames, long enough for the arrow to repeat. How often it
    // does depends on the clock, so the replay can only match if it is given the recorded
    // readings.
    Player(frames).moveTo(x, y).pressButton().idle(150).releaseButton().idle(3);
    std::vector<InputFrame> script;
    while (frames.framesLeft() > 0) {
        const MouseState mouse = frames.pollMouse();
        script.push_back({mouse.x, mouse.y, mouse.buttons, {}, {}});
    }
    const Image recorded = record(script, {{"program", "rgui-gallery"}}, [&] { return startGallery(); });
    // Kept now, because the replay builds a new gallery in place of this one.
    const int stepped = tour->values.stepper;
    const std::string text = fileText(recordingPath);
    // The search for readings starts at the first note, so a mention of the word in the heading
    // above it cannot be taken for one.
    const std::size_t firstFrame = text.find("\n@program");
    EXPECT_NE(text.find(" clock=", firstFrame), std::string::npos);

    Image replayed(1, 1);
    EXPECT_EQ(replay([&](const Recording&) { return startGallery(); }, &replayed), std::nullopt);
    EXPECT_EQ(tour->values.stepper, stepped);
    EXPECT_TRUE(replayed == recorded);

    // A reading left out: the replay notices the program reading more often.
    const std::size_t reading = text.find(" clock=", firstFrame);
    std::string fewer = text;
    // Removes one whole word: from the space before "clock=" up to the next space or line end. The
    // search starts one character later so as not to find that first space again.
    fewer.erase(reading, fewer.find_first_of(" \n", reading + 1) - reading);
    writeFile(recordingPath, fewer);
    const std::optional<std::string> divergence = replay([&](const Recording&) { return startGallery(); });
    ASSERT_TRUE(divergence);
    EXPECT_NE(divergence->find("the program read the clock more often than the recording says"), std::string::npos)
        << *divergence;
}

// --- the text form -------------------------------------------------------------

TEST(RecordingText, FramesAndNotesComeBackAsTheyWere) {
    // Together the frames cover the optional parts of a line: none at all, a time, clock readings,
    // a picture code with a leading zero, a key of byte 0, the pair -2 and 3 after the time, and
    // pastes mixed with typed keys.
    const std::vector<RecordedFrame> frames{
        {{-1, -1, 0, {}, {}}, {}, {}},
        {{12, 34, 5, {"a", std::string{'\xFF', 'M'}}, 1.25}, {1.25, 1.2500001}, 0x0123456789ABCDEFu},
        {{0, 0, 7, {std::string(1, '\0')}, {}}, {}, 0xFFFFFFFFFFFFFFFFu},
        {{5, 6, 0, {}, {}, -2, 3}, {}, {}},
        // "b" and "c" pasted with "a"; "d" typed after them, "e" and "f" a paste of their own.
        {{7, 8, 0, {"a", "b", "c", "d", "e", "f"}, {}, 0, 0, {false, true, true, false, false, true}}, {}, {}},
    };
    std::string text;
    for (const RecordedFrame& frame : frames)
        text += formatRecordedFrame(frame) + '\n';
    text = "@program test\n@bytes " + std::string("\\x00") + "\n" + text;
    const Recording recording = parseRecording(text);
    EXPECT_EQ(recording.frames, frames);
    EXPECT_EQ(recording.frameLines, (std::vector<int>{3, 4, 5, 6, 7}));
    // The marks turn into separators: "b" and "c" follow "a" after commas, "d" is not marked and
    // starts a new word, and "e" and "f" form a run of their own.
    EXPECT_EQ(formatRecordedFrame(frames.back()), "7 8 0 97,98,99 100 101,102");
    // Lines count from 1, so 0 is free to say that nothing is damaged.
    EXPECT_EQ(recording.damagedLine, 0);
    ASSERT_TRUE(recording.note("bytes"));
    EXPECT_EQ(*recording.note("bytes"), std::string(1, '\0'));
    EXPECT_EQ(recording.note("missing"), nullptr);
}

TEST_F(RecordingTest, NotesKeepEveryByte) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    // The program ends in its first pass and the script is empty, since the heading and the notes
    // are all this test needs.
    record({}, {{"program", "test"}, {"bytes", everyByte}, {"empty", ""}}, [] { return Pass([] { return false; }); });
    const std::optional<Recording> recording = readRecording(recordingPath.string());
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->notes,
              (std::vector<RecordingNote>{{"program", "test"}, {"bytes", everyByte}, {"empty", ""}}));
    const std::vector<std::string> lines = linesOf(fileText(recordingPath));
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        for (char c : line)
            EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "unreadable byte " << static_cast<int>(c);
}

// A character is written as U+ and its code point; read back, U+ names any
// character by the key the window gives for it.
TEST(RecordingText, CharactersReadAsTheKeysTheWindowGives) {
    const std::string euro{ExtendedKeyPrefix, scan::Character, '\xE2', '\x82', '\xAC'};
    struct Case {
        const char* word;
        std::string key;
    };
    // Small letters and leading zeros are accepted. A character that has its own byte, such as
    // U+00E9 or U+0041, comes back as that byte and not in the long form, because that is the key
    // the window would give.
    const Case cases[] = {
        {"U+20AC", euro},
        {"u+20ac", euro},
        {"U+0020AC", euro},
        {"U+10FFFF", std::string{ExtendedKeyPrefix, scan::Character, '\xF4', '\x8F', '\xBF', '\xBF'}},
        {"U+00E9", "\x82"},                          // é has its byte in the code page
        {"U+0041", "A"},
        {"U+263A", std::string{ExtendedKeyPrefix, scan::Character, '\xE2', '\x98', '\xBA'}},  // ☺ is byte 1, a control key
        {"255+0", std::string{ExtendedKeyPrefix, scan::Character}},  // byte codes read as ever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const Recording recording = parseRecording(std::string("1 2 0 ") + c.word + "\n");
        ASSERT_EQ(recording.damagedLine, 0) << recording.damage;
        ASSERT_EQ(recording.frames.size(), 1u);
        EXPECT_EQ(recording.frames[0].input.keys, std::vector<std::string>{c.key});
    }
    // Refused are control characters, the surrogate U+D800, a number above U+10FFFF, too few or
    // too many digits, and a sign. A character's key spelled out as bytes is refused as well,
    // which leaves U+ as the one way to write it.
    for (const char* word : {"U+000A", "U+0085", "U+D800", "U+110000", "U+12", "U+1234567", "U+ZZZZ", "U+-0041",
                             "U+", "U+20AC+1", "255+0+226+130+172"}) {
        const Recording recording = parseRecording(std::string("1 2 0 ") + word + "\n");
        EXPECT_EQ(recording.damagedLine, 1) << word;
    }
}

// A key held with Shift, Ctrl or Alt is written with their names before the
// key's own word, and read back as the same key.
TEST(RecordingText, ModifiedKeysReadBackAsWritten) {
    struct Case {
        std::string key;
        const char* word;
    };
    // The names come in a fixed order, Shift before Ctrl, whatever order the flags were joined in.
    // After them stands the key as it would be written alone, so "z" is 122.
    const Case cases[] = {
        {modifiedKey(KeyShift, extendedKey(scan::Left)), "Shift+255+75"},
        {modifiedKey(KeyCtrl | KeyShift, "z"), "Shift+Ctrl+122"},
        {modifiedKey(KeyAlt, extendedKey(scan::Down)), "Alt+255+80"},
        {modifiedKey(KeyCtrl, std::string(1, KeyBackspace)), "Ctrl+8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string line = formatRecordedFrame({{1, 2, 0, {c.key}, {}}, {}, {}});
        EXPECT_EQ(line, std::string("1 2 0 ") + c.word);
        const Recording recording = parseRecording(line + "\n");
        ASSERT_EQ(recording.damagedLine, 0) << recording.damage;
        EXPECT_EQ(recording.frames.at(0).input.keys, std::vector<std::string>{c.key});
    }
    // Names in any order read the same; a name twice, alone, or before a
    // character key or a byte code that is no key names nothing.
    EXPECT_EQ(parseRecording("1 2 0 Ctrl+Shift+122\n").frames.at(0).input.keys,
              std::vector<std::string>{modifiedKey(KeyCtrl | KeyShift, "z")});
    // In order: a name twice, a name with no key, a character key, a byte pair that is no key, a
    // number too large for a byte, and more bytes than one key has.
    for (const char* word : {"Ctrl+Ctrl+97", "Ctrl+", "Shift+U+20AC", "Alt+255+0", "Ctrl+256", "Ctrl+97+98+99"}) {
        EXPECT_EQ(parseRecording(std::string("1 2 0 ") + word + "\n").damagedLine, 1) << word;
    }
}

TEST(RecordingText, DamageIsReportedNeverFatal) {
    const std::vector<std::pair<std::string, int>> cases{
        {"1 2 3\n1 2\n", 2},
        {"1 2 3 picture=12\n", 1},
        {"1 2 3 clock=x\n", 1},
        {"@\n", 1},
        {"@name bad\\q\n", 1},
        {"@name bad\\x4\n", 1},
        {"1 2 3 256\n", 1},
        {"\n\n# comment\n1 2 3 t=1e999999\n", 4},
        {std::string("1 2 3\n\0\0\xFF", 9), 2},
        {"1 2 0 1+\n", 1},                // a '+' must join two bytes
        {"1 2 0 +1\n", 1},
        {"1 2 0 1,\n", 1},  // a ',' must join two keys
        {"1 2 0 ,1\n", 1},
        {"1 2 0 1,,2\n", 1},
        // Written as a recording (every line ended), a last line without its
        // end was cut, however whole it looks.
        {"# rgui recording: one line per poll\n1 2 0 t=1\n1 2 0 t=2.", 3},
    };
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text);
        const Recording recording = parseRecording(text);
        EXPECT_EQ(recording.damagedLine, line);
        EXPECT_FALSE(recording.damage.empty());
    }
}

TEST(RecordingText, ScriptsMayEndWithoutALineEnd) {
    // Without the heading of a recording the text counts as a script written by hand, and there a
    // last line with no line end is complete. The same line under that heading is damage, as the
    // test above shows.
    const Recording script = parseRecording("1 2 0 t=1\n1 2 0 t=2.");
    EXPECT_EQ(script.damagedLine, 0) << script.damage;
    EXPECT_EQ(script.frames.size(), 2u);
    EXPECT_EQ(parseInputScript("1 2 0\n@program x\n3 4 0"), (std::vector<InputFrame>{{1, 2, 0, {}, {}}, {3, 4, 0, {}, {}}}));
    int errorLine = 0;
    EXPECT_EQ(parseInputScript("1 2 0\n@bad \\q\n", &errorLine), std::nullopt);
    // A note that cannot be read makes the whole script fail, even though notes give no frames,
    // and the caller learns the line.
    EXPECT_EQ(errorLine, 2);
}

TEST(RecordingText, MessagesShowTheBadWordShortAndWhole) {
    struct Case {
        std::string word;
        std::string shown;
    };
    // A long word is cut to 40 characters and three dots, so that a million of them do not fill
    // the message. Bytes that cannot be printed are shown as \x and two digits.
    const std::vector<Case> cases{
        {std::string(1'000'000, 'x'), "'" + std::string(40, 'x') + "...'"},
        {std::string("a\0b", 3), "'a\\x00b'"},
        {"t=\xFFx", "'t=\\xFFx'"},
    };
    for (const Case& c : cases) {
        const Recording recording = parseRecording("1 2 0 " + c.word + "\n");
        EXPECT_EQ(recording.damagedLine, 1);
        EXPECT_NE(recording.damage.find(c.shown), std::string::npos) << recording.damage;
        EXPECT_LT(recording.damage.size(), 120u);
        EXPECT_EQ(recording.damage.find('\0'), std::string::npos);
    }
}

TEST(GameRecordingNotes, SeedMustFitInSixtyFourBits) {
    const auto directory = std::filesystem::temp_directory_path() / ("rgui-seed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    struct Case {
        const char* seed;
        std::optional<std::uint64_t> read;
    };
    // The first number is 2^64 - 1, the largest that fits; the second is one more and must be
    // refused, not wrapped round to 0. A sign or letters after the digits are refused too.
    for (const Case& c : {Case{"18446744073709551615", 18446744073709551615u}, Case{"18446744073709551616", {}},
                          Case{"99999999999999999999999", {}}, Case{"-1", {}}, Case{"12x", {}}}) {
        SCOPED_TRACE(c.seed);
        const Recording recording =
            parseRecording(std::string("@program numberguess\n@seed ") + c.seed + "\n@save-file-found no\n");
        std::string failure;
        EXPECT_EQ(numberguess::prepareGameReplay(recording, directory / numberguess::SaveFileName, failure), c.read);
        if (!c.read) {
            EXPECT_NE(failure.find("@seed"), std::string::npos) << failure;
        }
    }
    std::filesystem::remove_all(directory);
}

// --- where a recording may go ---------------------------------------------------

TEST_F(RecordingTest, ThePlayersSaveIsNeverARecordingsTarget) {
    const std::filesystem::path save = directory / numberguess::SaveFileName;
    writeFile(save, "1\r\n");
    std::filesystem::create_symlink(save, directory / "link.rec");
    const std::filesystem::path here = directory / "recorded";
    struct Case {
        std::filesystem::path target;
        bool gameFile;
    };
    // A target counts by the file it leads to, so a way round through ".." and a symbolic link are
    // both found out. The names of temporary files next to the save count as the game's too, but
    // the same file name in another directory does not.
    for (const Case& c : std::vector<Case>{
             {save, true},
             {here / ".." / numberguess::SaveFileName, true},
             {directory / "link.rec", true},
             {directory / "Savefile.sav.tmp", true},
             {directory / "Savefile.sav.2.tmp", true},
             {directory / "Savefile.sav.4242-1.tmp", true},
             {directory / "session.rec", false},
             {directory / "Savefile.sav.rec", false},
             {here / numberguess::SaveFileName, false},
         }) {
        EXPECT_EQ(numberguess::isGameFile(c.target, save), c.gameFile) << c.target;
    }
}

TEST_F(RecordingTest, APipeIsRefusedAtOnceWithOrWithoutAReader) {
    const std::filesystem::path fifo = directory / "pipe.rec";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string failure;
    // Nobody reads: opening must not wait for a reader, and says what the
    // file is, as with a reader.
    EXPECT_EQ(makeRecordingBackend(std::make_unique<HeadlessBackend>(), fifo.string(), {}, &failure), nullptr);
    EXPECT_EQ(failure, "cannot record into " + fifo.string() + ": not a regular file");
    // Someone reads: still refused, so the reader leaving cannot stop the program.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Emptied so that the comparison below sees the message of the second attempt and not that of
    // the first.
    failure.clear();
    EXPECT_EQ(makeRecordingBackend(std::make_unique<HeadlessBackend>(), fifo.string(), {}, &failure), nullptr);
    EXPECT_EQ(failure, "cannot record into " + fifo.string() + ": not a regular file");
    ::close(reader);
}

TEST_F(RecordingTest, AFullDiskStopsTheRecordingNotTheProgram) {
    // A file system of 16 KiB, where the machine lets the test mount one.
    const std::filesystem::path small = directory / "small";
    std::filesystem::create_directories(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    // Unmounts when the test body is left, also by a failed ASSERT. That has to happen before
    // TearDown() removes the directory, which could not be deleted with a file system mounted in
    // it.
    struct Unmount {
        std::filesystem::path at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{small};

    auto inner = std::make_unique<HeadlessBackend>();
    HeadlessBackend& display = *inner;
    // Far more frames than 16 KiB can hold, each with two keys and a time, so the disk fills up
    // long before the last poll.
    for (int i = 0; i < 2000; ++i)
        display.queue(InputFrame{i % 500, i % 300, i % 2, {"1", "2"}, i * 0.125});
    std::string failure;
    // Shared with the recorder, because the recorder is gone by the time the test asks how the
    // recording ended.
    auto status = std::make_shared<RecordingStatus>();
    auto recorder = makeRecordingBackend(std::move(inner), (small / "session.rec").string(), {{"program", "test"}},
                                         &failure, status);
    ASSERT_TRUE(recorder) << failure;
    useDisplayBackend(std::move(recorder));
    ASSERT_TRUE(openScreen());
    int polls = 0;
    while (display.framesLeft() > 0) {
        pollMouse();
        // Reads the frame's keys to the end, as a program would; the condition does the work.
        while (!pollKey().empty()) {
        }
        ++polls;
    }
    closeScreen();
    EXPECT_EQ(polls, 2000);  // the program went on to the end
    EXPECT_FALSE(status->complete);
    EXPECT_NE(status->failure.find("session.rec"), std::string::npos) << status->failure;
    // What was written reads as a recording cut short.
    const Recording recording = parseRecording(fileText(small / "session.rec"));
    // Some frames must have reached the disk and some must be missing; either alone would not show
    // that it filled up during the recording.
    EXPECT_GT(recording.frames.size(), 0u);
    EXPECT_LT(recording.frames.size(), 2000u);
}

// --- a crash -------------------------------------------------------------------

TEST_F(RecordingTest, CrashKeepsThePollInProgress) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child must never return from this block, or it would go on running the remaining tests
    // as a second copy of the test program. Here abort() sees to that.
    if (child == 0) {
        auto inner = std::make_unique<HeadlessBackend>();
        inner->queue({{10, 20, 0, {}, {}}, {30, 40, 1, {"7"}, {}}});
        useDisplayBackend(makeRecordingBackend(std::move(inner), recordingPath.string(), {{"program", "test"}}));
        openScreen();
        pollMouse();
        pollKey();
        pollMouse();
        pollKey();   // the key of the poll in progress
        timerSeconds();
        std::abort();  // a crash before the next poll
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The process must still die by the signal: saving the last line may delay the end but must
    // not turn it into a normal exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    const Recording recording = parseRecording(fileText(recordingPath));
    EXPECT_EQ(recording.damagedLine, 0) << recording.damage;
    // The second poll was never followed by a third, so its line can only have been written during
    // the crash. It has to hold the key and the clock reading that came after the poll.
    ASSERT_EQ(recording.frames.size(), 2u);
    EXPECT_EQ(recording.frames[1].input.keys, std::vector<std::string>{"7"});
    EXPECT_EQ(recording.frames[1].clockReadings.size(), 1u);
}

TEST_F(RecordingTest, ACrashSignalFromOutsideEndsTheProgramAfterOneLine) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto inner = std::make_unique<HeadlessBackend>();
        // Three frames are queued although two are polled before the signal, so a program that ran
        // on would find a third one and record it.
        inner->queue({{10, 20, 0, {}, {}}, {30, 40, 1, {"7"}, {}}, {50, 60, 0, {}, {}}});
        useDisplayBackend(makeRecordingBackend(std::move(inner), recordingPath.string(), {{"program", "test"}}));
        openScreen();
        pollMouse();
        pollMouse();
        pollKey();
        ::kill(::getpid(), SIGSEGV);  // sent, not a fault: nothing repeats it
        pollMouse();                  // must never run
        closeScreen();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Status 0 is reached only through the _exit() after the signal, so any other end of the child
    // is accepted.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program ran on";
    const Recording recording = parseRecording(fileText(recordingPath));
    EXPECT_EQ(recording.damagedLine, 0) << recording.damage;
    // Exactly two frames: the one in progress was written once, and the poll after the signal left
    // nothing behind.
    ASSERT_EQ(recording.frames.size(), 2u);
    EXPECT_EQ(recording.frames[1].input.keys, std::vector<std::string>{"7"});
}

}  // namespace
}  // namespace rgui
