// The X clipboard reader against owners that behave well and badly: a
// clipboard owner of our own (clipboard_owner.hpp) answers the reader's
// request as each case says. Runs on a virtual X server (DISPLAY).

#include <rgui/display/backends/sdl/internal/x11_clipboard.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "clipboard_owner.hpp"

namespace {

using namespace std::chrono_literals;
using clipboard_testing::Answer;
using clipboard_testing::ClipboardOwner;
using clipboard_testing::openDisplay;

std::string displayName() {
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? name : "";
}

std::optional<std::string> readClipboard(const rgui::X11ClipboardLimits& limits) {
    rgui::X11Clipboard clipboard(displayName());
    if (!clipboard.connected()) ADD_FAILURE() << "the reader could not connect";
    return clipboard.read(limits);
}

rgui::X11ClipboardLimits keeping(std::size_t bytes) {
    rgui::X11ClipboardLimits limits;
    limits.keepBytes = bytes;
    limits.stepPatience = 300ms;
    limits.wholePatience = 2s;
    return limits;
}

struct ReadCase {
    const char* name;
    clipboard_testing::OwnerScript owner;
    std::size_t keepBytes;
    std::optional<std::string> expected;
};

class X11ClipboardRead : public testing::TestWithParam<ReadCase> {};

TEST_P(X11ClipboardRead, GivesWhatTheOwnerHandsOverUpToWhatIsKept) {
    const ReadCase& test = GetParam();
    ClipboardOwner owner(test.owner);
    ASSERT_TRUE(owner.ready()) << "no X display: run under xvfb-run";
    EXPECT_EQ(readClipboard(keeping(test.keepBytes)), test.expected);
}

const std::string Kilobyte(1000, '7');

INSTANTIATE_TEST_SUITE_P(
    Owners, X11ClipboardRead,
    testing::Values(
        ReadCase{"whole", {Answer::Whole, {"Hallo 42"}}, 100, "Hallo 42"},
        ReadCase{"whole_cut", {Answer::Whole, {"0123456789"}}, 4, "0123"},
        ReadCase{"in_parts", {Answer::InParts, {"12", "34", "56"}}, 100, "123456"},
        // A character split between two parts is whole again.
        ReadCase{"character_across_parts", {Answer::InParts, {"a\xC3", "\xA4" "b"}}, 100, "a\xC3\xA4" "b"},
        ReadCase{"in_parts_cut", {Answer::InParts, {Kilobyte, Kilobyte, Kilobyte}}, 1500, std::string(1500, '7')},
        ReadCase{"in_parts_none_kept", {Answer::InParts, {Kilobyte}}, 0, ""},
        ReadCase{"refused", {Answer::Refuse, {}}, 100, ""},
        ReadCase{"never_answered", {Answer::Never, {}}, 100, std::nullopt},
        // An owner that stops halfway, or never ends, leaves what came.
        ReadCase{"parts_stall", {Answer::PartsStall, {"12", "34"}}, 100, "12"},
        ReadCase{"parts_endless", {Answer::PartsEndless, {"7"}}, 3, "777"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(X11ClipboardRead, EmptyWithoutAnOwner) {
    Display* display = openDisplay();
    ASSERT_NE(display, nullptr) << "no X display: run under xvfb-run";
    XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), None, CurrentTime);
    XSync(display, False);
    EXPECT_EQ(readClipboard(keeping(100)), "");
    XCloseDisplay(display);
}

TEST(X11ClipboardRead, TakesEveryPartSoTheOwnerFinishes) {
    ClipboardOwner owner({Answer::InParts, {Kilobyte, Kilobyte, Kilobyte, Kilobyte}});
    ASSERT_TRUE(owner.ready());
    EXPECT_EQ(readClipboard(keeping(10)), std::string(10, '7'));
    // The empty part that ends it was taken as well: the owner is free for
    // the next request. The owner hears of that last deletion on its own
    // connection, possibly after the read is over.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (owner.partsTaken() < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(owner.partsTaken(), 5);
    EXPECT_TRUE(owner.transferEnded());
}

TEST(X11ClipboardRead, NoDisplayIsNoText) {
    rgui::X11Clipboard clipboard("unix:no-such-display");
    EXPECT_FALSE(clipboard.connected());
    EXPECT_EQ(clipboard.read(keeping(100)), std::nullopt);
}

// One connection serves paste after paste, also after a read that gave up
// on an owner that never answered.
TEST(X11ClipboardRead, ReadsAgainAfterAnOwnerThatNeverAnswered) {
    rgui::X11Clipboard clipboard(displayName());
    ASSERT_TRUE(clipboard.connected());
    {
        ClipboardOwner silent({Answer::Never, {}});
        ASSERT_TRUE(silent.ready());
        EXPECT_EQ(clipboard.read(keeping(100)), std::nullopt);
    }
    ClipboardOwner owner({Answer::InParts, {"4", "2"}});
    ASSERT_TRUE(owner.ready());
    EXPECT_EQ(clipboard.read(keeping(100)), "42");
    EXPECT_EQ(clipboard.read(keeping(100)), "42");
}

}  // namespace
