// The X clipboard reader against owners that behave well and badly: a
// clipboard owner of our own, on its own connection and thread, answers the
// reader's request as each case says. Runs on a virtual X server (DISPLAY).

#include <rgui/display/backends/sdl/internal/x11_clipboard.hpp>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A busy virtual server refuses a connection now and then (EAGAIN).
Display* openDisplay() {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) return display;
        std::this_thread::sleep_for(20ms);
    }
    return nullptr;
}

// How an owner answers a request for the clipboard's text.
enum class Answer {
    Whole,       // the text at once, in the property
    InParts,     // INCR: announced, then each part after the last is taken
    Refuse,      // no text in that form
    Never,       // no answer at all
    PartsStall,  // INCR, but silent after the first part
    PartsEndless // INCR, a part after every part, never the end
};

struct OwnerScript {
    Answer answer = Answer::Whole;
    std::vector<std::string> parts;  // Whole: the first is the text
};

// Owns the CLIPBOARD selection while it lives and answers as its script
// says. partsTaken() counts the parts the reader took (deleted), the empty
// one that ends a transfer included.
class ClipboardOwner {
public:
    explicit ClipboardOwner(OwnerScript script) : script_(std::move(script)) {
        // A reader that gives up destroys the window the owner writes to;
        // Xlib's own handler would end the whole test for it.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display_ = openDisplay();
        if (display_ == nullptr) return;
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        incremental_ = XInternAtom(display_, "INCR", False);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        XSync(display_, False);
        thread_ = std::thread([this] { serve(); });
    }
    ~ClipboardOwner() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    bool ready() const { return display_ != nullptr; }
    int partsTaken() const { return partsTaken_; }
    bool transferEnded() const { return transferEnded_; }

private:
    void serve() {
        while (!stop_) {
            if (XPending(display_) == 0) {
                pollfd connection{ConnectionNumber(display_), POLLIN, 0};
                poll(&connection, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == SelectionRequest) answer(event.xselectionrequest);
            if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
                event.xproperty.window == requestor_ && event.xproperty.atom == property_)
                sendNextPart();
        }
    }

    void answer(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = request.display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.property = request.property;
        reply.time = request.time;
        switch (script_.answer) {
            case Answer::Never: return;
            case Answer::Refuse: reply.property = None; break;
            case Answer::Whole: put(request.requestor, request.property, script_.parts.at(0)); break;
            case Answer::InParts:
            case Answer::PartsStall:
            case Answer::PartsEndless: {
                requestor_ = request.requestor;
                property_ = request.property;
                nextPart_ = 0;
                transferEnded_ = false;
                XSelectInput(display_, requestor_, PropertyChangeMask);
                long size = 0;
                for (const std::string& part : script_.parts) size += static_cast<long>(part.size());
                XChangeProperty(display_, requestor_, property_, incremental_, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(&size), 1);
                break;
            }
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display_);
    }

    // The announcement or the last part was taken: the next part, or the
    // empty one that ends the transfer.
    void sendNextPart() {
        if (nextPart_ > 0) ++partsTaken_;
        if (transferEnded_ || (script_.answer == Answer::PartsStall && nextPart_ == 1)) return;
        std::string part;
        if (script_.answer == Answer::PartsEndless)
            part = script_.parts.at(0);
        else if (nextPart_ < script_.parts.size())
            part = script_.parts[nextPart_];
        else
            transferEnded_ = true;
        ++nextPart_;
        put(requestor_, property_, part);
        XFlush(display_);
    }

    void put(Window window, Atom property, const std::string& text) {
        XChangeProperty(display_, window, property, utf8_, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    }

    OwnerScript script_;
    Display* display_ = nullptr;
    Atom clipboard_ = None, utf8_ = None, incremental_ = None;
    Window window_ = None;
    Window requestor_ = None;
    Atom property_ = None;
    std::size_t nextPart_ = 0;
    std::atomic<int> partsTaken_{0};
    std::atomic<bool> transferEnded_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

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
    OwnerScript owner;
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
    // the next request.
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
