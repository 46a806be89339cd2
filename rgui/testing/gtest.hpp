#pragma once

// GoogleTest on top of <rgui/testing.hpp>: a fixture that opens the headless
// screen for every test, and picture assertions that print why they failed.
// Header only; link GTest::gtest (and GTest::gtest_main) and rgui::testing.
//
//     class MyScreen : public rgui::testing::HeadlessTest {};
//     TEST_F(MyScreen, TypedTextShows) {
//         rgui::testing::Player player(display());
//         ...
//         EXPECT_TRUE(rgui::testing::screenMatchesReference("typed"));
//     }
//
// Reference pictures are <referenceDirectory()>/<name>.png. Compiling the
// tests with RGUI_REFERENCE_DIR defined as a folder makes that folder the
// reference directory:
//     target_compile_definitions(my_tests PRIVATE RGUI_REFERENCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/reference")

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <rgui/gui/look.hpp>
#include <rgui/testing.hpp>

namespace rgui::testing {

// Opens the headless screen before each test and closes it after.
class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest() : backend_(std::make_unique<HeadlessBackend>()), display_(backend_.get()) {
#ifdef RGUI_REFERENCE_DIR
        setReferenceDirectory(RGUI_REFERENCE_DIR);
#endif
    }
    void SetUp() override {
        useDisplayBackend(std::move(backend_));
        std::string failure;
        ASSERT_TRUE(openScreen(&failure)) << failure;
    }
    void TearDown() override { closeScreen(); }

    // The toolkit's default scheme applied to a cleared screen.
    void applyDefaultScheme() {
        guiFollowSystemScheme();
        SchemeShadeStep = 96;
        guiApplyScheme();
    }

    HeadlessBackend& display() { return *display_; }

private:
    std::unique_ptr<HeadlessBackend> backend_;  // until SetUp() hands it to the display service
    HeadlessBackend* display_;
};

inline ::testing::AssertionResult asAssertion(const Comparison& comparison) {
    if (comparison) return ::testing::AssertionSuccess() << comparison.message;
    return ::testing::AssertionFailure() << comparison.message;
}

// The whole screen against <referenceDirectory()>/<name>.png.
inline ::testing::AssertionResult screenMatchesReference(const std::string& name) {
    return asAssertion(compareScreen(referenceDirectory() / (name + ".png")));
}

// The rectangle `area` of the screen against <referenceDirectory()>/<name>.png.
inline ::testing::AssertionResult rectMatchesReference(const std::string& name, PixelRect area) {
    return asAssertion(compareScreen(referenceDirectory() / (name + ".png"), area));
}

// EXPECT_TRUE(replaysRecording(display(), "bug.rec", start, pass)): the
// recording plays back with the same pictures (replayRecording).
inline ::testing::AssertionResult replaysRecording(HeadlessBackend& display, const std::filesystem::path& path,
                                                   const std::function<bool(const Recording&)>& start,
                                                   const std::function<bool()>& pass) {
    return asAssertion(replayRecording(display, path, start, pass));
}

}  // namespace rgui::testing
