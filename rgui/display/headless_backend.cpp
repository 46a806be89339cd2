/*
 * Stands in for a display without opening a window: input comes from a queue of scripted frames,
 * time is a number that sleeps and frames move on, and shown pictures are counted and remembered.
 * Each pollMouse() takes one frame, handing out its pointer and wheel at once and its keys through
 * pollKey(). When a recording is replayed, pollMouse() and timerSeconds() also compare the
 * program's pictures and clock reads with it, and the first mismatch is kept while the rest of the
 * input is dropped. replay() has to come before the polls it checks, finishReplay() after the
 * last. The functions at the end turn frames into lines of text and back.
 */
#include <rgui/display/headless_backend.hpp>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <charconv>
#include <memory>
#include <locale>
#include <sstream>
#include <string>

#include <rgui/display/recording.hpp>

namespace rgui {

bool HeadlessBackend::open(int, int, std::string&) { return true; }

void HeadlessBackend::present(const Image& picture) {
    presentChanged(picture, std::array{PixelRect{0, 0, picture.width(), picture.height()}});
}

// Keeps only the picture's address, so the picture must outlive the polls and the finishReplay()
// that follow, which read it as it is by then.
void HeadlessBackend::presentChanged(const Image& picture, std::span<const PixelRect> changed) {
    ++presentCount_;
    lastChanged_.assign(changed.begin(), changed.end());
    // The cast comes before the multiplication so that the product is formed as a long long.
    // Overlapping rectangles count their shared pixels twice.
    for (const PixelRect& rect : changed)
        uploadedPixels_ += static_cast<long long>(rect.width) * rect.height;
    shownPicture_ = &picture;
    shownAtSeconds_ = clock_;
    shownSincePoll_ = true;
}

// First settles the frame handed out by the previous poll, then takes the next one. A frame's
// picture is compared with what was shown before its poll, while its clock readings are the ones
// expected after it.
MouseState HeadlessBackend::pollMouse() {
    ++pollCount_;
    if (replaying_ && !divergence_) {
        // Readings still queued here were due before this poll. diverge() empties the script, so
        // the poll then ends in the branch below with the pointer unmoved.
        if (!clockReadings_.empty()) {
            diverge("the program read the clock " + std::to_string(clockReadings_.size()) +
                    " times less than the recording says");
        } else if (script_.empty() && damagedLine_ != 0) {
            // Counts the unreadable line as a frame, so that diverge() finds it just past the last
            // good one and names its line.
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
        // Set before the check, so that a mismatch found there reports this poll's time.
        pollSeconds_ = recorded_.front().input.clockSeconds;
        checkFrame(recorded_.front());
        if (!divergence_)
            clockReadings_.assign(recorded_.front().clockReadings.begin(), recorded_.front().clockReadings.end());
        // A mismatch in checkFrame() has already emptied the queue, and popping an empty one is
        // undefined.
        if (!recorded_.empty()) recorded_.pop_front();
    }
    // Cleared only after checkFrame() has read it; from here on it speaks for the next frame.
    shownSincePoll_ = false;
    if (divergence_) return mouse_;
    mouse_ = {frame.mouseX, frame.mouseY, frame.buttons};
    for (std::string& key : frame.keys)
        keys_.push_back(std::move(key));
    if (frame.clockSeconds) clock_ = *frame.clockSeconds;
    // The wheel turns in this poll only; the pointer and buttons stay.
    MouseState polled = mouse_;
    polled.wheelX = frame.wheelX;
    polled.wheelY = frame.wheelY;
    return polled;
}

// In a replay each call uses up one recorded reading and sets the clock to it, so later sleeps
// count from there. Reads before the first replayed frame are not checked, as no frame has
// supplied readings yet.
double HeadlessBackend::timerSeconds() {
    if (!clockReadings_.empty()) {
        clock_ = clockReadings_.front();
        clockReadings_.pop_front();
    } else if (replaying_ && !divergence_ && framesReplayed_ > 0) {
        diverge("the program read the clock more often than the recording says");
    }
    return clock_;
}

// Both queues get the same frames in the same order; pollMouse() relies on this when it takes the
// front of each together.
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

// Empty when the replay matched or none was started. Once a mismatch is known, further calls
// return that same one.
const std::optional<std::string>& HeadlessBackend::finishReplay() {
    if (!replaying_ || divergence_) return divergence_;
    if (!script_.empty()) {
        const std::size_t left = script_.size();
        // The frame to name is the first one not polled: with 10 recorded and 7 polled, the
        // message says frame 8 and 3 frames left. Missing clock reads below belong to the last
        // polled frame, so there the count stays.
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

// May call diverge(), which empties the queue that `frame` refers into, so `frame` must not be
// used after such a call.
void HeadlessBackend::checkFrame(const RecordedFrame& frame) {
    if (frame.picture) {
        if (!shownSincePoll_ || shownPicture_ == nullptr) {
            diverge("the recording shows a new picture here, the replay still the one before");
            return;
        }
        const std::uint64_t seen = pictureFingerprint(*shownPicture_);
        // A copy, since the program may draw over its picture later; it holds the last picture
        // that agreed.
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
    if (shownPicture_) divergedPicture_ = *shownPicture_;
    // Without input left, later polls return the last pointer state and later clock reads are no
    // longer checked.
    script_.clear();
    recorded_.clear();
    keys_.clear();
    clockReadings_.clear();
}

// An empty string means that no key is waiting. Keys arrive with their frame, so they appear only
// after the pollMouse() that takes it.
std::string HeadlessBackend::pollKey() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

// Returns at once and only moves the clock: 250 ms adds 0.25 s.
void HeadlessBackend::sleepMs(int milliseconds) {
    ++pauseCount_;
    lastPauseWaited_ = false;
    clock_ += milliseconds / 1000.0;
}

void HeadlessBackend::waitForInput(int milliseconds, int) {
    // Goes first because sleepMs() marks the pause as a plain one. A wait therefore counts among
    // the pauses too.
    sleepMs(milliseconds);
    ++inputWaitCount_;
    lastPauseWaited_ = true;
}

void HeadlessBackend::advanceClock(double seconds) {
    // Time does not run backwards here: zero, negative and NaN steps are ignored.
    if (seconds > 0) clock_ += seconds;
}

void HeadlessBackend::queue(const std::vector<InputFrame>& frames) {
    for (const InputFrame& frame : frames)
        script_.push_back(frame);
}

HeadlessBackend& useHeadlessBackend() {
    auto backend = std::make_unique<HeadlessBackend>();
    // Taken before the pointer is moved away. The caller gets a reference only, good for as long
    // as the installed backend lives.
    HeadlessBackend& display = *backend;
    useDisplayBackend(std::move(backend));
    return display;
}

namespace {

// Clock readings are written and read in the C locale whatever the program's
// locale, with iostreams, which every supported standard library converts
// correctly (not all of them convert floating-point numbers with
// to_chars/from_chars).
bool readSeconds(std::string_view word, double& seconds) {
    if (word.empty() || word.front() == '+' || word.front() == ' ') return false;
    std::istringstream in{std::string(word)};
    in.imbue(std::locale::classic());
    in >> seconds;
    // The whole word must be used up, so "1.5x" fails. fail() is asked first because peek() on a
    // stream already at its end sets the fail bit itself.
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

// The fewest significant digits that read back as the same value.
std::string shortestText(double value) {
    std::string text;
    // 12.5 gives "1e+01", then "12", then "12.5", which reads back equal and ends the loop.
    // Seventeen digits are enough for any finite double.
    for (int precision = 1; precision <= 17; ++precision) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(precision);
        out << value;
        text = out.str();
        double back = 0.0;
        if (readSeconds(text, back) && back == value) break;
    }
    return text;
}

}  // namespace

std::string formatRecordedFrame(const RecordedFrame& recorded) {
    const InputFrame& frame = recorded.input;
    std::ostringstream out;
    out << frame.mouseX << ' ' << frame.mouseY << ' ' << frame.buttons;
    if (frame.clockSeconds) out << " t=" << shortestText(*frame.clockSeconds);
    if (frame.wheelX != 0) out << " wx=" << frame.wheelX;
    if (frame.wheelY != 0) out << " wy=" << frame.wheelY;
    for (double reading : recorded.clockReadings)
        out << " clock=" << shortestText(reading);
    if (recorded.picture) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "%016" PRIx64, *recorded.picture);
        out << " picture=" << hex;
    }
    for (const std::string& key : frame.keys) {
        out << ' ';
        // Bytes are written as decimal numbers joined by '+', so the two bytes 0 and 72 become
        // "0+72". The unsigned cast keeps bytes above 127 from printing as negative.
        for (std::size_t i = 0; i < key.size(); ++i)
            out << (i ? "+" : "") << static_cast<int>(static_cast<unsigned char>(key[i]));
    }
    return out.str();
}

std::string formatInputScript(const std::vector<InputFrame>& frames) {
    std::string text;
    for (const InputFrame& frame : frames) {
        // The empty braces leave out clock readings and picture, so only input is written.
        text += formatRecordedFrame({frame, {}, {}});
        text += '\n';
    }
    return text;
}

namespace {

template <typename Number>
bool readNumber(std::string_view word, Number& number) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), number);
    // Rejects trailing characters as well as numbers too large for the type.
    return result.ec == std::errc{} && result.ptr == word.data() + word.size();
}

// The reverse of the key text above: one or two codes from 0 to 255, so "0+72" gives two bytes and
// "300" or "1+2+3" fails.
bool readKey(std::string_view word, std::string& key) {
    key.clear();
    while (!word.empty()) {
        const std::size_t plus = word.find('+');
        int code = 0;
        if (!readNumber(word.substr(0, plus), code) || code < 0 || code > 255) return false;
        key.push_back(static_cast<char>(code));
        if (plus == std::string_view::npos) break;
        word.remove_prefix(plus + 1);
    }
    return !key.empty() && key.size() <= 2;
}

bool readFingerprint(std::string_view word, std::uint64_t& value) {
    // The fixed length matches what "%016" writes and cannot overflow 64 bits.
    if (word.size() != 16) return false;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    return result.ec == std::errc{} && result.ptr == word.data() + word.size();
}

// The words are views into `line`, which must outlive them. '\r' counts as a blank, so lines
// ending in "\r\n" read the same.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
            ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

}  // namespace

std::optional<RecordedFrame> parseRecordedFrame(std::string_view line, std::string* why) {
    const std::vector<std::string_view> words = splitWords(line);
    RecordedFrame recorded;
    InputFrame& frame = recorded.input;
    const auto fail = [&](std::string reason) -> std::optional<RecordedFrame> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (words.size() < 3 || !readNumber(words[0], frame.mouseX) || !readNumber(words[1], frame.mouseY) ||
        !readNumber(words[2], frame.buttons))
        return fail("a frame starts with the pointer's x, y and the buttons, three whole numbers");
    // The remaining words may come in any order. A repeated t=, wx=, wy= or picture= replaces the
    // earlier one, while clock readings and keys add up in the order written.
    for (std::size_t i = 3; i < words.size(); ++i) {
        const std::string_view word = words[i];
        double seconds = 0;
        if (word.starts_with("t=")) {
            if (!readSeconds(word.substr(2), seconds)) return fail("'" + std::string(word) + "' is not a time");
            frame.clockSeconds = seconds;
        } else if (word.starts_with("wx=") || word.starts_with("wy=")) {
            int& steps = word[1] == 'x' ? frame.wheelX : frame.wheelY;
            if (!readNumber(word.substr(3), steps)) return fail("'" + std::string(word) + "' is not a number of wheel steps");
        } else if (word.starts_with("clock=")) {
            if (!readSeconds(word.substr(6), seconds)) return fail("'" + std::string(word) + "' is not a time");
            recorded.clockReadings.push_back(seconds);
        } else if (word.starts_with("picture=")) {
            std::uint64_t fingerprint = 0;
            if (!readFingerprint(word.substr(8), fingerprint))
                return fail("'" + std::string(word) + "' is not a picture's 16 hexadecimal digits");
            recorded.picture = fingerprint;
        } else {
            std::string key;
            if (!readKey(word, key)) return fail("'" + std::string(word) + "' is not a key");
            frame.keys.push_back(std::move(key));
        }
    }
    return recorded;
}

// One bad line voids the whole script. `errorLine` may be null and is written only on failure,
// counting from 1 with skipped lines included.
std::optional<std::vector<InputFrame>> parseInputScript(std::string_view text, int* errorLine) {
    std::vector<InputFrame> frames;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::vector<std::string_view> words = splitWords(line);
        if (words.empty() || words[0].front() == '#' || words[0].front() == '@') continue;
        std::optional<RecordedFrame> frame = parseRecordedFrame(line);
        if (!frame) {
            if (errorLine) *errorLine = lineNumber;
            return std::nullopt;
        }
        // Clock readings and a picture must be well formed to get here, but are then dropped: a
        // script only supplies input.
        frames.push_back(std::move(frame->input));
    }
    return frames;
}

}  // namespace rgui
