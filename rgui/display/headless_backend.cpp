#include <rgui/display/headless_backend.hpp>

#include <array>
#include <charconv>
#include <memory>
#include <locale>
#include <sstream>
#include <string>

namespace rgui {

bool HeadlessBackend::open(int, int, std::string&) { return true; }

void HeadlessBackend::present(const Image& picture) {
    presentChanged(picture, std::array{PixelRect{0, 0, picture.width(), picture.height()}});
}

void HeadlessBackend::presentChanged(const Image&, std::span<const PixelRect> changed) {
    ++presentCount_;
    lastChanged_.assign(changed.begin(), changed.end());
    for (const PixelRect& rect : changed)
        uploadedPixels_ += static_cast<long long>(rect.width) * rect.height;
}

MouseState HeadlessBackend::pollMouse() {
    ++pollCount_;
    if (script_.empty()) return mouse_;  // the pointer stays where the script left it
    InputFrame frame = std::move(script_.front());
    script_.pop_front();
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

std::string HeadlessBackend::pollKey() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void HeadlessBackend::sleepMs(int milliseconds) {
    ++pauseCount_;
    lastPauseWaited_ = false;
    clock_ += milliseconds / 1000.0;
}

void HeadlessBackend::waitForInput(int milliseconds, int) {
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
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

// The fewest significant digits that read back as the same value.
std::string shortestText(double value) {
    std::string text;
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

std::string formatInputScript(const std::vector<InputFrame>& frames) {
    std::ostringstream out;
    for (const InputFrame& frame : frames) {
        out << frame.mouseX << ' ' << frame.mouseY << ' ' << frame.buttons;
        if (frame.clockSeconds) out << " t=" << shortestText(*frame.clockSeconds);
        if (frame.wheelX != 0) out << " wx=" << frame.wheelX;
        if (frame.wheelY != 0) out << " wy=" << frame.wheelY;
        for (const std::string& key : frame.keys) {
            out << ' ';
            for (std::size_t i = 0; i < key.size(); ++i)
                out << (i ? "+" : "") << static_cast<int>(static_cast<unsigned char>(key[i]));
        }
        out << '\n';
    }
    return out.str();
}

namespace {

template <typename Number>
bool readNumber(std::string_view word, Number& number) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), number);
    return result.ec == std::errc{} && result.ptr == word.data() + word.size();
}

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

std::optional<std::vector<InputFrame>> parseInputScript(std::string_view text, int* errorLine) {
    std::vector<InputFrame> frames;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::vector<std::string_view> words = splitWords(line);
        if (words.empty() || words[0].front() == '#') continue;
        InputFrame frame;
        bool good = words.size() >= 3 && readNumber(words[0], frame.mouseX) && readNumber(words[1], frame.mouseY) &&
                    readNumber(words[2], frame.buttons);
        for (std::size_t i = 3; good && i < words.size(); ++i) {
            if (words[i].starts_with("t=")) {
                double seconds = 0;
                good = readSeconds(words[i].substr(2), seconds);
                frame.clockSeconds = seconds;
            } else if (words[i].starts_with("wx=")) {
                good = readNumber(words[i].substr(3), frame.wheelX);
            } else if (words[i].starts_with("wy=")) {
                good = readNumber(words[i].substr(3), frame.wheelY);
            } else {
                std::string key;
                good = readKey(words[i], key);
                frame.keys.push_back(std::move(key));
            }
        }
        if (!good) {
            if (errorLine) *errorLine = lineNumber;
            return std::nullopt;
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace rgui
