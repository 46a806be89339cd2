/*
 * Runs a program against queued input frames and a virtual clock, and during a replay compares
 * what it does with a recording. Each mouse poll takes one frame, which sets the pointer, appends
 * keys for the key polls and may set the clock. A replay fills two queues in step: the input to
 * feed and the record to check it against. A poll judges what happened since the poll before it,
 * namely pictures shown and clock readings left over. The first difference goes through diverge(),
 * which empties the queues so that later polls find nothing more to play.
 */
#include <rgui/display/backends/headless_backend.hpp>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

namespace rgui {

bool HeadlessBackend::open(int, int, std::string&) { return true; }

void HeadlessBackend::present(const Image& picture) {
    presentChanged(picture, std::array{PixelRect{0, 0, picture.width(), picture.height()}});
}

void HeadlessBackend::presentChanged(const Image& picture, std::span<const PixelRect> changed) {
    ++presentCount_;
    lastChanged_.assign(changed.begin(), changed.end());
    // The product is taken in 64 bits, and rectangles that overlap are counted once each.
    for (const PixelRect& rect : changed)
        uploadedPixels_ += static_cast<long long>(rect.width) * rect.height;
    shownPicture_ = &picture;
    shownAtSeconds_ = clock_;
    shownSincePoll_ = true;
}

// Leftover clock readings belong to the frame polled before, so they are checked before the next
// frame is taken and the frame number is not raised. For a damaged line it is raised first, so
// that the message names the line after the last good frame. Either way diverge() empties the
// script, and the poll ends in the early return.
MouseState HeadlessBackend::pollMouse() {
    ++pollCount_;
    if (replaying_ && !divergence_) {
        if (!clockReadings_.empty()) {
            diverge("the program read the clock " + std::to_string(clockReadings_.size()) +
                    " times less than the recording says");
        } else if (script_.empty() && damagedLine_ != 0) {
            ++framesReplayed_;
            diverge("cannot be read: " + damage_);
        }
    }
    clockReadings_.clear();
    if (script_.empty()) {  // the pointer stays where the script left it
        shownSincePoll_ = false;
        return mouse_;
    }
    InputFrame frame = std::move(script_.front());
    script_.pop_front();
    if (replaying_ && !recorded_.empty()) {
        ++framesReplayed_;
        pollSeconds_ = recorded_.front().input.clockSeconds;
        checkFrame(recorded_.front());
        // After a divergence checkFrame() has already emptied recorded_, hence the test here and
        // the one before the pop.
        if (!divergence_)
            clockReadings_.assign(recorded_.front().clockReadings.begin(), recorded_.front().clockReadings.end());
        if (!recorded_.empty()) recorded_.pop_front();
    }
    shownSincePoll_ = false;
    if (divergence_) return mouse_;
    mouse_ = {frame.mouseX, frame.mouseY, frame.buttons};
    // Keys still unread from earlier frames stay in front. The pasted flags may be fewer than the
    // keys; a key without a flag counts as typed.
    for (std::size_t i = 0; i < frame.keys.size(); ++i)
        keys_.push_back({std::move(frame.keys[i]), i < frame.pasted.size() && frame.pasted[i]});
    if (frame.clockSeconds) clock_ = *frame.clockSeconds;
    // The wheel turns in this poll only; the pointer and buttons stay.
    MouseState polled = mouse_;
    polled.wheelX = frame.wheelX;
    polled.wheelY = frame.wheelY;
    return polled;
}

double HeadlessBackend::timerSeconds() {
    if (!clockReadings_.empty()) {
        clock_ = clockReadings_.front();
        // Before the first replayed poll there is no frame whose readings could be used up, so
        // reading the clock then is no difference.
        clockReadings_.pop_front();
    } else if (replaying_ && !divergence_ && framesReplayed_ > 0) {
        diverge("the program read the clock more often than the recording says");
    }
    return clock_;
}

void HeadlessBackend::replay(const Recording& recording) {
    replaying_ = true;
    for (const RecordedFrame& frame : recording.frames) {
        script_.push_back(frame.input);
        recorded_.push_back(frame);
    }
    frameLines_.insert(frameLines_.end(), recording.frameLines.begin(), recording.frameLines.end());
    damagedLine_ = recording.damagedLine;
    damage_ = recording.damage;
}

const std::optional<std::string>& HeadlessBackend::finishReplay() {
    if (!replaying_ || divergence_) return divergence_;
    if (!script_.empty()) {
        // Counted before diverge() clears the script. With 3 of 5 frames polled, the message names
        // frame 4 and says 2 frames are left.
        const std::size_t left = script_.size();
        ++framesReplayed_;
        diverge("the program ended here, but the recording goes on for " + std::to_string(left) + " frames");
    } else if (!clockReadings_.empty()) {
        diverge("the program read the clock " + std::to_string(clockReadings_.size()) +
                " times less than the recording says");
    } else if (damagedLine_ != 0) {
        ++framesReplayed_;
        diverge("cannot be read: " + damage_);
    }
    return divergence_;
}

// The frame is a reference into recorded_, which diverge() clears, so nothing may read it after
// that call.
void HeadlessBackend::checkFrame(const RecordedFrame& frame) {
    if (frame.picture) {
        if (!shownSincePoll_ || shownPicture_ == nullptr) {
            diverge("the recording shows a new picture here, the replay still the one before");
            return;
        }
        const std::uint64_t seen = pictureFingerprint(*shownPicture_);
        if (seen == *frame.picture) matchedPicture_ = *shownPicture_;
        if (seen != *frame.picture) {
            char text[96];
            std::snprintf(text, sizeof text, "the picture differs from the recording (%016" PRIx64 ", recorded %016" PRIx64 ")",
                          seen, *frame.picture);
            diverge(text);
        }
    } else if (shownSincePoll_) {
        diverge("the replay shows a new picture here, the recording still the one before");
    }
}

void HeadlessBackend::diverge(std::string what) {
    // Frames count from 1 and frameLines_ from 0: frame 12 stands on the line in frameLines_[11].
    const std::size_t frame = framesReplayed_;
    std::string where = "frame " + std::to_string(frame);
    if (frame >= 1 && frame <= frameLines_.size())
        where += " (line " + std::to_string(frameLines_[frame - 1]) + ")";
    else if (frame == frameLines_.size() + 1 && damagedLine_ != 0)
        where += " (line " + std::to_string(damagedLine_) + ")";
    divergence_ = where + ": " + what;
    divergedAt_ = pollSeconds_;
    if (pollSeconds_) {
        char time[48];
        std::snprintf(time, sizeof time, "; the poll's t=%.9g", *pollSeconds_);
        *divergence_ += time;
    }
    // Copied, because shownPicture_ only points at the caller's image, which the program may go on
    // drawing into.
    if (shownPicture_) divergedPicture_ = *shownPicture_;
    script_.clear();
    recorded_.clear();
    keys_.clear();
    clockReadings_.clear();
}

std::string HeadlessBackend::pollKey() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front().key);
    keys_.pop_front();
    return key;
}

std::string HeadlessBackend::pollPastedKey() {
    if (keys_.empty() || !keys_.front().pastedWithPrevious) return {};
    return pollKey();
}

void HeadlessBackend::sleepMs(int milliseconds) {
    ++pauseCount_;
    lastPauseWaited_ = false;
    clock_ += milliseconds / 1000.0;
}

void HeadlessBackend::waitForInput(int milliseconds, int) {
    // sleepMs() resets lastPauseWaited_, so the flag is set after it.
    sleepMs(milliseconds);
    ++inputWaitCount_;
    lastPauseWaited_ = true;
}

void HeadlessBackend::advanceClock(double seconds) {
    if (seconds > 0) clock_ += seconds;
}

void HeadlessBackend::queue(const std::vector<InputFrame>& frames) {
    for (const InputFrame& frame : frames)
        script_.push_back(frame);
}

HeadlessBackend& useHeadlessBackend() {
    auto backend = std::make_unique<HeadlessBackend>();
    // Taken before the move: the object stays where it is on the heap while its ownership passes
    // to the service.
    HeadlessBackend& display = *backend;
    useDisplayBackend(std::move(backend));
    return display;
}

}  // namespace rgui
