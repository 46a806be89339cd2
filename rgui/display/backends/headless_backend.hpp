#pragma once

// A display without a window: the framebuffer lives only in memory, input
// comes from a script of frames, and time is a virtual clock that sleepMs()
// advances. This is the test harness of the toolkit and of programs built on it.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <rgui/display/backends/recording.hpp>
#include <rgui/display/appearance.hpp>
#include <rgui/display/display.hpp>
#include <rgui/display/image.hpp>

namespace rgui {

class HeadlessBackend final : public DisplayBackend {
public:
    bool open(int width, int height, std::string& failure) override;
    void present(const Image& picture) override;
    void presentChanged(const Image& picture, std::span<const PixelRect> changed) override;
    MouseState pollMouse() override;
    std::string pollKey() override;
    // The frame's keys marked as pasted with the key before them
    // (InputFrame::pasted) come one by one here as well.
    std::string pollPastedKey() override;
    // Kept for tests to read; the scripted keys are not cut by it.
    void setTextRoom(int characters) override { textRoom_ = characters; }
    int textRoom() const { return textRoom_; }
    // Kept for tests to read, as the system's clipboard would keep it.
    void setClipboardText(const std::string& utf8Text) override { clipboardText_ = utf8Text; }
    const std::string& clipboardText() const { return clipboardText_; }
    void sleepMs(int milliseconds) override;
    // Counted, then the same as sleepMs: the virtual clock moves by
    // `milliseconds`, never by `longestMs`, so a program runs here exactly
    // as it would if the service never offered to wait.
    void waitForInput(int milliseconds, int longestMs) override;
    // The virtual clock in seconds; starts at 0 and moves only when the
    // program sleeps, a frame carries a clock reading, or advanceClock() is called.
    double timerSeconds() override;

    // Keeps the title the program gave its window (UTF-8).
    void setTitle(const std::string& utf8Title) override { title_ = utf8Title; }
    // That title; empty when the program named nothing.
    const std::string& title() const { return title_; }

    // Keeps what the program announced for screen readers, in order, and
    // counts the descriptions it was handed (the description itself is the
    // service's accessTree()).
    void accessAnnounce(const std::string& utf8Text) override { announcements_.push_back(utf8Text); }
    void accessTreeChanged(const AccessTree&) override { ++accessTreeCount_; }
    const std::vector<std::string>& announcements() const { return announcements_; }
    void clearAnnouncements() { announcements_.clear(); }
    int accessTreeCount() const { return accessTreeCount_; }

    // Moves the clock forward by `seconds` without consuming an input frame,
    // as if the program had been busy that long. Negative and NaN amounts
    // leave the clock where it is.
    void advanceClock(double seconds);

    // Appends frames to the script; each poll of the mouse consumes one.
    void queue(InputFrame frame) { script_.push_back(std::move(frame)); }

    // The user's wish for the system's colours, as a test sets it; the
    // program sees it from the next systemAppearance() on.
    void setAppearance(const Appearance& appearance) { appearance_ = appearance; }
    Appearance appearance() override { return appearance_; }
    void queue(const std::vector<InputFrame>& frames);
    // True once every scripted frame has been polled and every key read.
    bool scriptFinished() const { return script_.empty() && keys_.empty(); }
    bool inputExhausted() override { return scriptFinished(); }
    // Scripted frames not yet polled.
    std::size_t framesLeft() const { return script_.size(); }
    // How often the service handed the backend a changed framebuffer.
    int presentCount() const { return presentCount_; }
    // The rectangles the latest present named as changed.
    const std::vector<PixelRect>& lastChanged() const { return lastChanged_; }
    // Pixels inside the changed rectangles of all presents so far.
    long long uploadedPixels() const { return uploadedPixels_; }
    // How often the mouse was polled, scripted frames or not.
    int pollCount() const { return pollCount_; }
    // Pauses so far, and how many of them the service offered as waits for
    // input; whether the latest pause was such a wait.
    int pauseCount() const { return pauseCount_; }
    int inputWaitCount() const { return inputWaitCount_; }
    bool lastPauseWaitedForInput() const { return lastPauseWaited_; }
    // The picture the latest present showed (null before the first), and the
    // clock's value then. Reading them does not read the clock.
    const Image* shownPicture() const { return shownPicture_; }
    double shownAtSeconds() const { return shownAtSeconds_; }

    // Replays a recording (recording.hpp): queues its frames and checks, poll
    // by poll, that the program shows the recorded pictures and reads the
    // clock as often as it did. At the first difference, or at a damaged
    // line, the rest of the script is dropped (so scriptFinished() holds and
    // a replay loop ends) and divergence() names the frame and the line.
    // Call finishReplay() once the program has ended or run out of frames.
    void replay(const Recording& recording);
    // Checks what can only be seen at the end: frames the program never
    // polled, clock readings it never made, a damaged line after the last
    // frame. Returns divergence().
    const std::optional<std::string>& finishReplay();
    // The first difference from the recording being replayed, as one line:
    // "frame 12 (line 15): ...". Empty while the replay agrees.
    const std::optional<std::string>& divergence() const { return divergence_; }
    // After a divergence: the picture the program showed at the poll that
    // differed (null when it had shown none), the latest picture that agreed
    // with the recording (null when none had yet), and the time the poll
    // carried (the t= of its line; empty when it carried none).
    const Image* divergedPicture() const { return divergedPicture_ ? &*divergedPicture_ : nullptr; }
    const Image* lastMatchedPicture() const { return matchedPicture_ ? &*matchedPicture_ : nullptr; }
    std::optional<double> divergedAtSeconds() const { return divergedAt_; }

private:
    void diverge(std::string what);
    void checkFrame(const RecordedFrame& frame);

    std::deque<InputFrame> script_;
    struct QueuedKey {
        std::string key;
        bool pastedWithPrevious = false;
    };
    std::deque<QueuedKey> keys_;
    int textRoom_ = NoTextRoom;
    std::string clipboardText_;
    MouseState mouse_;
    double clock_ = 0.0;
    std::deque<double> clockReadings_;
    // Replay bookkeeping: what the recording says of each frame still to
    // come and the line it stands on, how many of its frames were polled,
    // its damage, and the latest picture shown.
    bool replaying_ = false;
    std::deque<RecordedFrame> recorded_;
    std::vector<int> frameLines_;
    std::size_t framesReplayed_ = 0;
    int damagedLine_ = 0;
    std::string damage_;
    std::optional<std::string> divergence_;
    std::optional<Image> matchedPicture_;
    std::optional<Image> divergedPicture_;
    std::optional<double> pollSeconds_;  // the t= of the frame being checked
    std::optional<double> divergedAt_;
    const Image* shownPicture_ = nullptr;
    double shownAtSeconds_ = 0.0;
    bool shownSincePoll_ = false;
    int presentCount_ = 0;
    std::vector<PixelRect> lastChanged_;
    long long uploadedPixels_ = 0;
    int pollCount_ = 0;
    std::string title_;
    Appearance appearance_;
    std::vector<std::string> announcements_;
    int accessTreeCount_ = 0;
    int pauseCount_ = 0;
    int inputWaitCount_ = 0;
    bool lastPauseWaited_ = false;
};

// Makes a fresh headless backend the display service's choice for the next
// openScreen() and returns it. The reference stays valid for as long as this
// backend is the service's: until closeScreen(), or until another backend is
// chosen before this one was opened.
//
//     rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
//     rgui::openScreen();
//     display.queue({{100, 150, rgui::MouseLeftBit, {}, {}}});
HeadlessBackend& useHeadlessBackend();

}  // namespace rgui
