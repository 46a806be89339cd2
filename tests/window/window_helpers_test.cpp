// The window's arithmetic and input bookkeeping, without a display.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/backends/sdl/sdl_backend.hpp>
#include <rgui/display/backends/window_input.hpp>

namespace rgui {
namespace {

struct PlacementCase {
    int areaWidth;
    int areaHeight;
    PicturePlacement expected;
};

TEST(PicturePlacementTest, LargestWholeScaleCentred) {
    const PlacementCase cases[] = {
        {512, 384, {0, 0, 1}},      {1024, 768, {0, 0, 2}},    {1200, 900, {88, 66, 2}},
        {1590, 1200, {27, 24, 3}},  {1024, 500, {256, 58, 1}},  // the height limits the scale
        {2000, 800, {488, 16, 2}},                              // the width has room for more
        {300, 200, {-106, -92, 1}},                             // too small: cropped, never shrunk
        {0, 0, {-256, -192, 1}},
    };
    for (const PlacementCase& c : cases) {
        EXPECT_EQ(placePicture(c.areaWidth, c.areaHeight, ScreenWidth, ScreenHeight), c.expected)
            << c.areaWidth << " x " << c.areaHeight;
    }
}

TEST(PicturePlacementTest, APageSmallerThanThePictureShowsItShrunkToFit) {
    const struct {
        int areaWidth, areaHeight;
        PictureFit expected;
    } cases[] = {
        {1100, 900, {38, 66, 1024, 768, ScreenWidth, ScreenHeight}},  // whole factors as in the window
        {512, 384, {0, 0, 512, 384, ScreenWidth, ScreenHeight}},
        {400, 275, {16, 0, 367, 275, ScreenWidth, ScreenHeight}},  // the height decides
        {256, 600, {0, 204, 256, 192, ScreenWidth, ScreenHeight}},  // the width decides
        {511, 2000, {0, 808, 511, 383, ScreenWidth, ScreenHeight}},
        {1, 1, {0, 0, 1, 1, ScreenWidth, ScreenHeight}},
        {0, 0, {0, 0, 1, 1, ScreenWidth, ScreenHeight}},
    };
    for (const auto& c : cases) {
        const PictureFit fit = fitPicture(c.areaWidth, c.areaHeight, ScreenWidth, ScreenHeight);
        EXPECT_EQ(fit, c.expected) << c.areaWidth << " x " << c.areaHeight;
        EXPECT_EQ(fit.shrunk(), c.areaWidth < ScreenWidth || c.areaHeight < ScreenHeight);
    }

    // Points map back to the picture pixel under them, across the whole picture.
    const PictureFit half = fitPicture(256, 192, ScreenWidth, ScreenHeight);
    EXPECT_EQ(picturePointAt(half, 0, 0), (PicturePoint{0, 0}));
    EXPECT_EQ(picturePointAt(half, 100, 50), (PicturePoint{200, 100}));
    EXPECT_EQ(picturePointAt(half, 255, 191), (PicturePoint{510, 382}));
    EXPECT_EQ(picturePointAt(half, 256, 10), PicturePoint{});
    EXPECT_EQ(picturePointAt(half, -1, 10), PicturePoint{});
    const PictureFit twice = fitPicture(1100, 900, ScreenWidth, ScreenHeight);
    EXPECT_EQ(picturePointAt(twice, 38 + 201, 66 + 3), (PicturePoint{100, 1}));
}

TEST(PicturePlacementTest, InitialScaleLeavesRoomForDecorations) {
    struct Case {
        int usableWidth;
        int usableHeight;
        int scale;
    };
    const Case cases[] = {
        {1280, 1024, 2}, {1600, 1280, 3}, {1920, 1080, 2},
        {3840, 2160, 5}, {1024, 768, 1},  // exactly twice the picture leaves no room for a title bar
        {800, 600, 1},   {300, 200, 1},   {0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(initialWindowScale(c.usableWidth, c.usableHeight, ScreenWidth, ScreenHeight), c.scale)
            << c.usableWidth << " x " << c.usableHeight;
    }
}

TEST(PicturePlacementTest, PointsMapToPicturePixelsOrOffPicture) {
    struct Case {
        PicturePlacement placement;
        int x;
        int y;
        PicturePoint expected;
    };
    const PicturePoint off{-1, -1};
    const Case cases[] = {
        {{88, 66, 2}, 88, 66, {0, 0}},
        {{88, 66, 2}, 289, 167, {100, 50}},  // last window pixel of the doubled pixel
        {{88, 66, 2}, 88 + 1023, 66 + 767, {511, 383}},
        {{88, 66, 2}, 87, 66, off},  // letterbox
        {{88, 66, 2}, 88, 65, off},
        {{88, 66, 2}, 88 + 1024, 66, off},
        {{88, 66, 2}, 88, 66 + 768, off},
        {{0, 0, 2}, -1, 5, off},  // just left of the window must not round to column 0
        {{0, 0, 3}, 5, -2, off},
        {{0, 0, 1}, 511, 383, {511, 383}},
        {{-106, -92, 1}, 0, 0, {106, 92}},  // cropped picture
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picturePointAt(c.placement, ScreenWidth, ScreenHeight, c.x, c.y), c.expected)
            << "at " << c.x << "," << c.y << " with offset " << c.placement.x << "," << c.placement.y << " scale "
            << c.placement.scale;
    }
}

std::vector<int> codes(const std::vector<std::string>& keys) {
    std::vector<int> result;
    for (const std::string& key : keys) {
        for (char byte : key)
            result.push_back(static_cast<unsigned char>(byte));
        if (key.size() != 1) result.push_back(-1);  // marks a key that is not one byte
    }
    return result;
}

// The key of a character that code page 437 lacks (or has only as a byte
// that reads as a control key).
std::string characterKey(std::string_view utf8) { return std::string{ExtendedKeyPrefix, scan::Character}.append(utf8); }

TEST(TextKeysTest, EveryTypedCharacterGivesAKey) {
    const std::string replacement = characterKey("\xEF\xBF\xBD");
    struct Case {
        const char* what;
        std::string utf8;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"ASCII", "aZ9 ~", {"a", "Z", "9", " ", "~"}},
        {"German letters: their code-page-437 bytes", "äöüÄÖÜß",
         {"\x84", "\x94", "\x81", "\x8E", "\x99", "\x9A", "\xE1"}},
        {"more of the code page", "é£½\u00A0", {"\x82", "\x9C", "\xAB", "\xFF"}},
        {"missing from the code page", "a€b", {"a", characterKey("€"), "b"}},
        {"Polish, Danish, Russian, Greek", "ł ø ж λ",
         {characterKey("ł"), " ", characterKey("ø"), " ", characterKey("ж"), " ", characterKey("λ")}},
        {"wide and beyond the first plane", "語😀", {characterKey("語"), characterKey("😀")}},
        {"symbols whose bytes would read as control keys", "☺◘⌂", {characterKey("☺"), characterKey("◘"), characterKey("⌂")}},
        {"control characters type nothing", "\t\r\n\x7f\u0085a", {"a"}},
        {"a combining mark is taken as it comes", "e\u0301", {"e", characterKey("\u0301")}},
        {"a cut sequence", "\xC3" "a", {replacement, "a"}},
        {"stray bytes", "\xFF\x80" "b", {replacement, replacement, "b"}},
        {"an overlong '/'", "\xC0\xAF", {replacement, replacement}},
        {"beyond Unicode", "\xF4\x90\x80\x80", {replacement, replacement, replacement, replacement}},
        {"a surrogate", "x\xED\xA0\x80y", {"x", replacement, replacement, replacement, "y"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keysFromText(c.utf8), c.expected);
    }
}

// characterOfKey reads back exactly the keys keyForCharacter makes, and no
// other key.
TEST(TextKeysTest, AKeysCharacterIsTheOneItWasMadeFor) {
    for (const char32_t character : {U'a', U' ', U'~', U'ä', U'\u00A0', U'☺', U'⌂', U'€', U'ł', U'語', U'\uFFFD',
                                     U'\uE000', U'\U0001F600', U'\U0010FFFF'}) {
        const std::string key = keyForCharacter(character);
        EXPECT_EQ(characterOfKey(key), character) << static_cast<unsigned>(character);
        EXPECT_TRUE(typesCharacter(key));
    }
    for (const char32_t character : {U'\0', U'\t', U'\x1F', U'\x7F', U'\u009F', char32_t{0xD800}, char32_t{0x110000}})
        EXPECT_EQ(keyForCharacter(character), "") << static_cast<unsigned>(character);
    const std::string typesNothing[] = {
        std::string(1, KeyEnter),
        std::string(1, '\x7F'),
        extendedKey(scan::Left),
        extendedKey(scan::Character),               // no character at all
        characterKey("ab"),                         // two of them
        characterKey("\xC3"),                       // a cut one
        characterKey("\xED\xA0\x80"),               // a surrogate
        characterKey("\xC3\xA9"),                   // é has its byte, 130
        characterKey("\x0A"),                       // a control character
        std::string{ExtendedKeyPrefix, 'K', 'x'},   // not a character's key
    };
    for (const std::string& key : typesNothing) {
        EXPECT_EQ(characterOfKey(key), std::nullopt) << key;
        EXPECT_FALSE(typesCharacter(key)) << key;
    }
}

TEST(TextKeysTest, AtMostSoManyKeysAndTheRestUnread) {
    EXPECT_EQ(codes(keysFromText("a\nbcd", 2)), (std::vector<int>{97, 98}));  // what gives no key takes no room
    EXPECT_EQ(codes(keysFromText("ab", 0)), std::vector<int>{});
    // Far more text than keys wanted.
    EXPECT_EQ(keysFromText(std::string(1 << 20, 'x'), 3).size(), 3u);
}

// Keys waiting in a window, and the paste cut to the focused text input's
// room: the typed keys already waiting come first, the rest of the paste is
// dropped at once, and a character is never split.
TEST(KeyQueueTest, APasteTakesNoMoreThanTheTextInputsRoom) {
    struct Case {
        const char* what;
        int room;
        std::vector<std::string> waiting;  // typed before the paste
        std::string pasted;                // UTF-8
        std::vector<std::string> expected;  // the keys of the paste that are kept
    };
    const std::string longText(4096, '7');
    const Case cases[] = {
        {"an empty field of 40", 40, {}, "123", {"1", "2", "3"}},
        {"longer than the room", 40, {}, longText, std::vector<std::string>(40, "7")},
        {"a field partly filled", 3, {}, "12345", {"1", "2", "3"}},
        {"a full field", 0, {}, "12345", {}},
        {"typed keys waiting fill it first", 4, {"a", "b"}, "12345", {"1", "2"}},
        {"keys that type nothing take no room", 2, {std::string(1, KeyEnter), std::string{ExtendedKeyPrefix, scan::Left}},
         "12345", {"1", "2"}},
        {"a typed character of any script fills it too", 3, {characterKey("ж")}, "12345", {"1", "2"}},
        {"more waiting than room", 1, {"a", "b"}, "12345", {}},
        {"several bytes a character", 3, {}, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", {"\x84", "\x94", "\x81"}},
        {"lines and other characters", 4, {}, "a\r\n€bcde", {"a", characterKey("€"), "b", "c"}},
        {"a character of four bytes is one", 2, {}, "😀ab", {characterKey("😀"), "a"}},
        {"no text input: nothing", NoTextRoom, {}, longText, {}},
        {"a room beyond the queue", 1 << 30, {}, std::string(10000, 'x'), std::vector<std::string>(100, "x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyQueue queue(100);
        for (const std::string& key : c.waiting)
            queue.push(key);
        // A clipboard read stops after four bytes a key of the paste's
        // room; what it leaves unread holds none of the keys kept.
        KeyQueue readInPart = queue;
        const std::size_t bytesRead = std::min(c.pasted.size(), queue.pasteRoom(c.room) * 4);
        EXPECT_EQ(readInPart.paste(std::string_view(c.pasted).substr(0, bytesRead), c.room), c.expected.size());
        EXPECT_EQ(queue.paste(c.pasted, c.room), c.expected.size());
        std::vector<std::string> typed;
        for (std::size_t i = 0; i < c.waiting.size(); ++i)
            typed.push_back(queue.pop());
        EXPECT_EQ(typed, c.waiting);
        std::vector<std::string> pasted;
        if (!queue.empty()) pasted.push_back(queue.pop());
        for (std::string key = queue.popPasted(); !key.empty(); key = queue.popPasted())
            pasted.push_back(key);
        EXPECT_EQ(pasted, c.expected);
        EXPECT_TRUE(queue.empty());
    }
}

TEST(KeyQueueTest, APasteIsOneRunBetweenTypedKeys) {
    KeyQueue queue(100);
    queue.push("x");
    queue.paste("abc", 40);
    queue.push(std::string(1, KeyEnter));
    queue.paste("de", 40);
    EXPECT_EQ(queue.popPasted(), "");  // "x" was typed on its own
    EXPECT_EQ(queue.pop(), "x");
    EXPECT_EQ(queue.popPasted(), "");  // the paste's first key comes as any key
    EXPECT_EQ(queue.pop(), "a");
    EXPECT_EQ(queue.popPasted(), "b");
    EXPECT_EQ(queue.popPasted(), "c");
    EXPECT_EQ(queue.popPasted(), "");  // Enter ends the run
    EXPECT_EQ(queue.pop(), std::string(1, KeyEnter));
    EXPECT_EQ(queue.pop(), "d");
    EXPECT_EQ(queue.pop(), "e");  // read one by one, a paste is typed keys
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.typing(), 0u);
}

TEST(KeyQueueTest, FullQueueDropsAllButTheCloseRequest) {
    KeyQueue queue(2);
    queue.push("a");
    EXPECT_EQ(queue.paste("bcd", 40), 1u);
    queue.push("e");
    queue.pushAlways(std::string{ExtendedKeyPrefix, scan::CloseWindow});
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.back(), (std::string{ExtendedKeyPrefix, scan::CloseWindow}));
}

// A run of pastes against an owner that holds each one up as long as it may
// (one that never answers, or never ends its transfer) holds the program up
// once: the pastes share the time, which comes back slowly.
TEST(PastePatienceTest, PastesShareTheirTimeAndRegainItSlowly) {
    using std::chrono::milliseconds;
    using Clock = PastePatience::Clock;
    struct Read {
        const char* what;
        int atMs;
        int tookMs;    // if it reads at all
        int leftMs;    // the time it may take
    };
    const Read reads[] = {
        {"the first: the whole time", 0, 3000, 3000},
        {"right after it: nothing, so no read", 3000, 0, 0},
        {"a tenth of two seconds back: still too little", 5000, 0, 0},
        {"a tenth of 2.5 s back: enough to read", 5500, 100, 250},
        {"what the last one left, and a tenth of the time since", 7600, 0, 350},
        {"much later: the whole again and no more", 100000, 5, 3000},
    };
    PastePatience patience;
    const Clock::time_point start{};
    for (const Read& read : reads) {
        SCOPED_TRACE(read.what);
        const Clock::time_point at = start + milliseconds(read.atMs);
        EXPECT_EQ(patience.left(at), milliseconds(read.leftMs));
        if (read.tookMs > 0) patience.spent(at, at + milliseconds(read.tookMs));
    }
    // Owners that answer at once spend less than comes back in between.
    Clock::time_point at = start + milliseconds(200000);
    for (int read = 0; read < 1000; ++read, at += milliseconds(50))
        patience.spent(at, at + milliseconds(3));
    EXPECT_EQ(patience.left(at), PastePatience::Whole);
}

TEST(NamedKeysTest, WebKeyNamesGiveTheWindowsKeys) {
    struct Case {
        const char* name;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"Enter", {13}},
        {"Backspace", {8}},
        {"Tab", {9}},
        {"Escape", {27}},
        {"ArrowLeft", {255, 'K', -1}},
        {"ArrowRight", {255, 'M', -1}},
        {"ArrowUp", {255, 'H', -1}},
        {"ArrowDown", {255, 'P', -1}},
        {"Home", {255, 'G', -1}},
        {"End", {255, 'O', -1}},
        {"PageUp", {255, 'I', -1}},
        {"PageDown", {255, 'Q', -1}},
        {"Insert", {255, 'R', -1}},
        {"Delete", {255, 'S', -1}},
        {"F1", {255, ';', -1}},
        {"F10", {255, 'D', -1}},
        // Held with Shift, Ctrl or Alt, in any order; a letter only with Ctrl.
        {"Shift+ArrowLeft", {255, 1, '1', 255, 'K', -1}},
        {"Ctrl+Shift+End", {255, 1, '3', 255, 'O', -1}},
        {"Alt+ArrowDown", {255, 1, '4', 255, 'P', -1}},
        {"Ctrl+a", {255, 1, '2', 'a', -1}},
        {"Shift+Ctrl+Z", {255, 1, '3', 'z', -1}},
        {"Ctrl+Backspace", {255, 1, '2', 8, -1}},
        {"Shift+a", {}},
        {"Ctrl+1", {}},
        {"Ctrl+Ctrl+a", {}},
        // Keys the window does not map, and names that are no key.
        {"F11", {}},
        {"Shift", {}},
        {"enter", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::string key = keyFromKeyName(c.name);
        std::vector<std::string> keys;
        if (!key.empty()) keys.push_back(key);
        EXPECT_EQ(codes(keys), c.expected) << c.name;
    }
}

// One poll's expectation: the buttons, and the pointer position the poll
// reports (100, 100 stands for "the current position").
struct Poll {
    int buttons;
    int x = 100;
    int y = 100;
};

void expectPolls(ButtonTracker& tracker, const std::vector<Poll>& polls, const char* scenario) {
    for (std::size_t i = 0; i < polls.size(); ++i) {
        int x = 100;
        int y = 100;
        const int buttons = tracker.poll(x, y);
        EXPECT_EQ(buttons, polls[i].buttons) << scenario << ", poll " << i;
        EXPECT_EQ(x, polls[i].x) << scenario << ", poll " << i;
        EXPECT_EQ(y, polls[i].y) << scenario << ", poll " << i;
        tracker.paused();  // each poll here is a frame of its own
    }
}

TEST(ButtonTrackerTest, TapBetweenPollsIsDownThenUp) {
    ButtonTracker tracker;
    tracker.change(MouseLeftBit, true, 10, 20);
    tracker.change(MouseLeftBit, false, 30, 40);
    expectPolls(tracker, {{MouseLeftBit, 10, 20}, {0}, {0}}, "tap");
}

TEST(ButtonTrackerTest, EveryChangeIsSeenInOrder) {
    ButtonTracker held;
    held.change(MouseLeftBit, true, 1, 1);
    expectPolls(held, {{MouseLeftBit}, {MouseLeftBit}}, "hold");
    held.change(MouseLeftBit, false, 1, 1);
    expectPolls(held, {{0}}, "hold");

    ButtonTracker doubleClick;
    doubleClick.change(MouseLeftBit, true, 1, 2);
    doubleClick.change(MouseLeftBit, false, 3, 4);
    doubleClick.change(MouseLeftBit, true, 5, 6);
    doubleClick.change(MouseLeftBit, false, 7, 8);
    expectPolls(doubleClick, {{MouseLeftBit, 1, 2}, {0, 3, 4}, {MouseLeftBit, 5, 6}, {0}, {0}}, "double click");

    ButtonTracker reclick;
    reclick.change(MouseLeftBit, true, 1, 1);
    expectPolls(reclick, {{MouseLeftBit}}, "reclick");
    reclick.change(MouseLeftBit, false, 2, 2);
    reclick.change(MouseLeftBit, true, 3, 3);
    expectPolls(reclick, {{0, 2, 2}, {MouseLeftBit}}, "reclick");

    // Different buttons change together; each button only once per poll.
    ButtonTracker twoButtons;
    twoButtons.change(MouseLeftBit, true, 1, 1);
    twoButtons.change(MouseRightBit, true, 2, 2);
    twoButtons.change(MouseLeftBit, false, 3, 3);
    twoButtons.change(MouseMiddleBit, true, 4, 4);
    expectPolls(twoButtons, {{MouseLeftBit | MouseRightBit, 2, 2}, {MouseRightBit | MouseMiddleBit}}, "two buttons");
}

TEST(ButtonTrackerTest, EveryPollOfAFrameSeesItsChange) {
    // A composite widget polls again inside its caller's frame: both polls
    // see the tap's press, and the release comes with the next frame.
    ButtonTracker tracker;
    tracker.change(MouseLeftBit, true, 10, 20);
    tracker.change(MouseLeftBit, false, 30, 40);
    for (int pollInFrame = 0; pollInFrame < 2; ++pollInFrame) {
        int x = 100, y = 100;
        EXPECT_EQ(tracker.poll(x, y), MouseLeftBit) << pollInFrame;
        EXPECT_EQ(x, 10) << pollInFrame;
        EXPECT_EQ(y, 20) << pollInFrame;
    }
    tracker.paused();
    expectPolls(tracker, {{0}}, "the frame after the tap");

    // A program that never pauses still sees the release, a few polls on.
    tracker.change(MouseLeftBit, true, 1, 1);
    tracker.change(MouseLeftBit, false, 1, 1);
    int polls = 0;
    for (int x = 0, y = 0; tracker.poll(x, y) != 0 || polls == 0; ++polls)
        ASSERT_LT(polls, 10);
    EXPECT_GT(polls, 1);
}

TEST(ButtonTrackerTest, ReleaseWithoutPressChangesNothing) {
    ButtonTracker tracker;
    tracker.change(MouseRightBit, false, 1, 1);
    tracker.change(0, true, 1, 1);  // a button without a bit (side buttons)
    expectPolls(tracker, {{0}}, "stray release");
}

}  // namespace
}  // namespace rgui
