#pragma once

// Scripted input for composite widgets (list box, scrolled list view). A
// composite runs its child root's own frame update inside the caller's
// frame, and that update polls the pointer once more. A real mouse answers
// the same both times, so every step here queues its frame twice, the keys
// only with the first. Each frame carries its clock reading, 1/32 s after the
// previous one: exact in binary, so timing rules compare without rounding.

#include <cmath>
#include <string>
#include <vector>

#include <rgui/display/headless_backend.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui::testing {

class CompositePlayer {
public:
    static constexpr double FrameSeconds = 1.0 / 32;

    explicit CompositePlayer(HeadlessBackend& display) : display_(display) {}

    CompositePlayer& moveTo(int x, int y) {
        x_ = x;
        y_ = y;
        return frame();
    }
    CompositePlayer& press() {
        buttons_ = MouseLeftBit;
        return frame();
    }
    // Frames in which nothing changes; with the button down, held frames.
    CompositePlayer& hold(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            frame();
        return *this;
    }
    CompositePlayer& release() {
        buttons_ = 0;
        return frame();
    }
    // Press and release at (x, y), the button held for one frame between.
    CompositePlayer& click(int x, int y) { return moveTo(x, y).press().hold().release(); }
    // One frame in which these keys arrive, all waiting at its first poll.
    CompositePlayer& keys(std::vector<std::string> waiting) { return frame(std::move(waiting)); }

    // The clock reading of the frame queued last.
    double clock() const { return clock_; }

private:
    CompositePlayer& frame(std::vector<std::string> waiting = {}) {
        clock_ += FrameSeconds;
        display_.queue(InputFrame{x_, y_, buttons_, std::move(waiting), clock_});
        display_.queue(InputFrame{x_, y_, buttons_, {}, clock_});
        return *this;
    }

    HeadlessBackend& display_;
    int x_ = -1;
    int y_ = -1;
    int buttons_ = 0;
    double clock_ = 100.0;
};

// What one frame of the caller's root reported.
struct ReportedFrame {
    double clock;  // when the frame's widgets read the clock
    Widget* clicked;
    std::string key;
};

// Runs the caller's frame updates until the script is used up.
inline std::vector<ReportedFrame> runScript(HeadlessBackend& display, GuiRoot& root) {
    std::vector<ReportedFrame> frames;
    while (display.framesLeft() > 0) {
        guiUpdate(root, 0, 1);
        // The frame's widgets saw the clock reading of its polls; the
        // update's pauses (a millisecond each) have advanced it since.
        const double polled =
            std::floor(timerSeconds() / CompositePlayer::FrameSeconds) * CompositePlayer::FrameSeconds;
        frames.push_back({polled, root.clickedWidget, root.key});
    }
    return frames;
}

}  // namespace rgui::testing
