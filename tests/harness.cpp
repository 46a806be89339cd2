/*
 * Drives the GUI without a real screen and reads back what was drawn. The fixture hands a headless
 * backend to the library and opens the screen on it, and the player turns mouse and key actions
 * into input frames queued on the display. Checks then work on the resulting pixels, either by
 * recognising text cell by cell or by comparing the whole screen with a stored PNG. Queuing only
 * records input, so the code under test has to consume the frames before a check can see their
 * effect.
 */
#include "tests/harness.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <rgui/display/font.hpp>
#include <rgui/display/png_file.hpp>
#include <rgui/gui/look.hpp>

namespace rgui::testing {

// The raw pointer is taken here because SetUp moves the ownership away and leaves backend_ empty.
HeadlessTest::HeadlessTest() : backend_(std::make_unique<HeadlessBackend>()), display_(backend_.get()) {}

void HeadlessTest::SetUp() {
    useDisplayBackend(std::move(backend_));
    std::string failure;
    ASSERT_TRUE(openScreen(&failure)) << failure;
}

void HeadlessTest::TearDown() { closeScreen(); }

void HeadlessTest::applyDefaultScheme() {
    SchemeSetByProgram = 0;
    SchemeShadeStep = 96;
    guiApplyScheme();
}

Player& Player::moveTo(int x, int y) {
    x_ = x;
    y_ = y;
    frame();
    return *this;
}

// Takes three frames: arrive with the buttons as they were, press, release.
Player& Player::click(int x, int y) {
    moveTo(x, y);
    pressButton();
    return releaseButton();
}

Player& Player::click(const Widget& widget) { return click(centreX(widget), centreY(widget)); }

// The bit stays set in later frames until releaseButton, so a moveTo in between is a drag.
Player& Player::pressButton() {
    buttons_ |= MouseLeftBit;
    frame();
    return *this;
}

Player& Player::releaseButton() {
    buttons_ &= ~MouseLeftBit;
    frame();
    return *this;
}

// One frame per byte, so a character of several UTF-8 bytes is spread over as many frames.
Player& Player::type(std::string_view text) {
    for (char character : text)
        frame(std::string(1, character));
    return *this;
}

Player& Player::press(const std::string& key) {
    frame(key);
    return *this;
}

Player& Player::idle(int frames) {
    for (int i = 0; i < frames; ++i)
        frame();
    return *this;
}

// Position and buttons carry over from frame to frame, while a key belongs to this frame alone; an
// empty key queues a frame without keys.
void Player::frame(std::string key) {
    InputFrame input{x_, y_, buttons_, {}, {}};
    if (!key.empty()) input.keys.push_back(std::move(key));
    display_.queue(std::move(input));
}

// Rebuilds each cell's bit rows from the pixels of exactly this colour, leftmost pixel in the top
// bit: columns 0 and 3 set give 0x90. The lowest code with the same rows wins, and a cell that
// matches none reads as '?'.
std::string textAt(int x, int y, int length, Colour colour) {
    std::string text;
    for (int cell = 0; cell < length; ++cell) {
        GlyphRows seen{};
        for (int row = 0; row < GlyphHeight; ++row)
            for (int column = 0; column < GlyphWidth; ++column)
                if (readPixel(x + 8 * cell + column, y + row) == colour)
                    seen[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80u >> column);
        char found = '?';
        for (int code = 32; code < 256; ++code) {
            if (glyphRows(static_cast<std::uint8_t>(code)) == seen) {
                found = static_cast<char>(code);
                break;
            }
        }
        text.push_back(found);
    }
    return text;
}

// An assertion message formats each value on its own, so stream
// manipulators such as std::hex would not reach the next value.
static std::string hexColour(Colour colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
    return text;
}

::testing::AssertionResult screenMatchesReference(const std::string& name) {
    const std::filesystem::path reference = std::filesystem::path(RGUI_REFERENCE_DIR) / (name + ".png");
    const Image& screen = screenImage();
    if (const char* update = std::getenv("RGUI_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        std::filesystem::create_directories(reference.parent_path());
        if (!writePng(screen, reference.string())) return ::testing::AssertionFailure() << "cannot write " << reference;
        return ::testing::AssertionSuccess() << "wrote " << reference;
    }
    const std::optional<Image> expected = readPng(reference.string());
    if (!expected)
        return ::testing::AssertionFailure()
               << "no reference image " << reference << " (run with RGUI_UPDATE_REFERENCES=1 to create it)";

    constexpr Colour Rgb = 0x00FFFFFF;
    // With unequal sizes every screen pixel counts as differing, and the reference is never read
    // outside its bounds.
    bool sameSize = expected->width() == screen.width() && expected->height() == screen.height();
    Image difference(screen.width(), screen.height(), 0xFF000000u);
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (sameSize && (screen.pixel(x, y) & Rgb) == (expected->pixel(x, y) & Rgb)) {
                // Unchanged pixels show dimmed, so the differences stand out.
                const Colour c = screen.pixel(x, y);
                // The mask drops bits shifted in from the neighbouring channel: 0xFF8040 becomes
                // 0x3F2010.
                difference.setPixel(x, y, 0xFF000000u | ((c >> 2) & 0x003F3F3Fu));
                continue;
            }
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
            difference.setPixel(x, y, 0xFFFF0000u);
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();

    // Beside the reference, where a reviewer looks first; git ignores them.
    const auto actualPath = reference.parent_path() / (name + ".actual.png");
    const auto diffPath = reference.parent_path() / (name + ".diff.png");
    writePng(screen, actualPath.string());
    writePng(difference, diffPath.string());
    auto failure = ::testing::AssertionFailure();
    failure << "screen differs from " << reference << " in " << differing << " pixels";
    if (sameSize)
        failure << ", first at (" << firstX << ", " << firstY << "): expected "
                << hexColour(expected->pixel(firstX, firstY) & Rgb) << ", got "
                << hexColour(screen.pixel(firstX, firstY) & Rgb);
    return failure << "; see " << actualPath << " and " << diffPath;
}

}  // namespace rgui::testing
