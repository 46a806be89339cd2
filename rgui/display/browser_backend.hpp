#pragma once

// The page of a web browser as the window: the framebuffer is shown on the
// page's canvas, enlarged by the largest whole factor that fits the page and
// centred (shrunk to fit, smoothly, on a page smaller than the picture), and
// the page's pointer (mouse, touch or pen), wheel, keyboard, pasted text and
// clock are the service's input. Built only for the browser (with emscripten); its page side lives
// in browser_backend.js. The program's blocking main loop keeps running as it
// is: a pause hands control back to the browser until the time is up or
// input arrives.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <rgui/display/display.hpp>
#include <rgui/display/window_input.hpp>

namespace rgui {

class BrowserBackend final : public DisplayBackend {
public:
    BrowserBackend();
    ~BrowserBackend() override;
    BrowserBackend(const BrowserBackend&) = delete;
    BrowserBackend& operator=(const BrowserBackend&) = delete;

    bool open(int width, int height, std::string& failure) override;
    void present(const Image& framebuffer) override;
    MouseState pollMouse() override;
    std::string pollKey() override;
    // Short pauses are joined to the next one, and every pause hands the
    // page its turn in one wait that a press or a key ends.
    void sleepMs(int milliseconds) override;
    void waitForInput(int milliseconds, int longestMs) override;
    double timerSeconds() override;
    // The page's title (document.title).
    void setTitle(const std::string& utf8Title) override;
    // Screen readers read the page: the description is mirrored there as
    // elements with ARIA roles over the canvas, announcements go to a live
    // region, and a reader's click or focus on an element comes back as the
    // program's input.
    void accessTreeChanged(const AccessTree& tree) override;
    void accessAnnounce(const std::string& utf8Text) override;
    void wake() override;

private:
    void pause(int milliseconds, int longestMs);
    // Takes the pause joined so far, before the program looks at its input
    // or the clock.
    void takeOwedPause();
    // Input that the next polls would see and that the program reads.
    bool inputUnread() const;
    void pumpEvents();
    void placeCanvas();
    void queueKey(std::string key);
    // A program that polls without ever sleeping still lets the page live.
    void yieldWhenBusy();

    bool opened_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> rgba_;
    PictureFit placement_;

    bool pointerInside_ = false;
    // The pointer moved (or the picture did, or the wheel turned) since the
    // program last polled the mouse.
    bool pointerMoved_ = false;
    int pointerX_ = 0;  // device pixels of the page's picture area
    int pointerY_ = 0;
    ButtonTracker buttons_;
    WheelSteps wheel_;
    std::deque<std::string> keys_;

    double clockStartMs_ = 0.0;
    double lastYieldMs_ = 0.0;
    // The pause asked for and not yet taken; when the latest pause was a
    // wait for input, the longest it may last (else 0).
    bool pauseOwed_ = false;
    int owedMs_ = 0;
    int owedLongestMs_ = 0;
    bool keysPolled_ = false;
    // Something the program's next frame reads arrived outside the polls
    // (a reader's action): the next wait for input does not wait.
    bool woken_ = false;
};

}  // namespace rgui
