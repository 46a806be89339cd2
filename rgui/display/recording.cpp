/*
 * Records a program's input as text and reads such text back. The recording backend wraps another
 * backend, forwards its calls and gathers one frame per mouse poll; keys and clock readings that
 * follow join that frame until the next poll, or the destructor, writes it as a line. Where crash
 * signals are available, the unfinished line is also kept formatted in memory, so that a signal
 * handler can still write it. The parser collects notes and frames up to the first line it cannot
 * read and keeps everything before it.
 */
#include <rgui/display/recording.hpp>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <csignal>
#include <unistd.h>
#define RGUI_RECORDING_CRASH_LINE 1
#endif

namespace rgui {
namespace {

// Note values: printable ASCII stays, a backslash and every other byte are
// escaped (\r, \n, \t, \\ and \xHH), so a value stays on its line.
std::string escapeValue(std::string_view value) {
    std::string text;
    for (const char c : value) {
        // Unsigned, so that byte 0xE9 is above 0x7E and prints as \xE9; a negative char would be
        // widened to eight hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\t') {
            text += "\\t";
        } else if (byte < 0x20 || byte > 0x7E) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses escapeValue. A lone backslash at the end, an unknown letter or an incomplete \x makes
// the whole value invalid rather than being kept as text.
std::optional<std::string> unescapeValue(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            value += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\': value += '\\'; break;
        case 'r': value += '\r'; break;
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 'x': {
            // i stands on the x here. In \x41 it is 1 and the size 4, so both digits exist and
            // give 4 * 16 + 1 = 65, an A; in \x4 the size is 3 and the value is refused.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            value += static_cast<char>(high * 16 + low);
            // Leaves i on the second digit; the loop's own step moves past it.
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return value;
}

constexpr const char* RecordingHeader =
    "# rgui recording: one line per poll of the mouse, \"x y buttons\", then t= the\n"
    "# poll's time, clock= each clock reading the program made after it, picture=\n"
    "# the fingerprint of a new picture shown before it, and the keys it read\n"
    "# as byte codes (255+77 is the right arrow).\n";

// Declared early because the pointer and handler below are needed inside the class, while the
// handler's body needs the complete class and so follows it.
class RecordingBackend;

#ifdef RGUI_RECORDING_CRASH_LINE
// The recording to complete when the program crashes; one display service,
// so at most one at a time.
std::atomic<RecordingBackend*> crashingRecording{nullptr};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Entry i belongs to CrashSignals[i]. The backend that claims crashingRecording fills it; its
// destructor or onCrash puts the actions back.
struct sigaction previousActions[std::size(CrashSignals)];
void onCrash(int signal);
#endif

class RecordingBackend final : public DisplayBackend {
public:
    RecordingBackend(std::unique_ptr<DisplayBackend> inner, std::FILE* file)
        : inner_(std::move(inner)), file_(file) {
#ifdef RGUI_RECORDING_CRASH_LINE
        RecordingBackend* none = nullptr;
        // Claims the crash slot only when it is free. A second backend alive at the same time
        // still records, but leaves the handlers and the saved actions alone; otherwise it would
        // save onCrash itself as the previous action.
        if (crashingRecording.compare_exchange_strong(none, this)) {
            struct sigaction action {};
            action.sa_handler = onCrash;
            sigemptyset(&action.sa_mask);
            for (std::size_t i = 0; i < std::size(CrashSignals); ++i)
                sigaction(CrashSignals[i], &action, &previousActions[i]);
        }
#endif
    }

    ~RecordingBackend() override {
#ifdef RGUI_RECORDING_CRASH_LINE
        RecordingBackend* self = this;
        // Succeeds only for the backend holding the slot. After onCrash has emptied it, the
        // handler restores the actions, so nothing is done here.
        if (crashingRecording.compare_exchange_strong(self, nullptr)) {
            for (std::size_t i = 0; i < std::size(CrashSignals); ++i)
                sigaction(CrashSignals[i], &previousActions[i], nullptr);
        }
#endif
        // The last poll has no later one to write it, so it is written here, before the file
        // closes.
        writePending();
        std::fclose(file_);
    }

    bool open(int width, int height, std::string& failure) override { return inner_->open(width, height, failure); }
    bool inputExhausted() override { return inner_->inputExhausted(); }
    void present(const Image& picture) override {
        inner_->present(picture);
        // Only the address is kept; the fingerprint is taken at the next poll. The picture must
        // therefore live until then, and several presents between two polls leave one fingerprint,
        // of the latest.
        shown_ = &picture;
    }
    void presentChanged(const Image& picture, std::span<const PixelRect> changed) override {
        inner_->presentChanged(picture, changed);
        // The picture passed is the whole one, so the fingerprint covers all of it and not just
        // the changed rectangles.
        shown_ = &picture;
    }

    MouseState pollMouse() override {
        const MouseState mouse = inner_->pollMouse();
        // The previous frame is complete only now, since keys and clock readings were added to it
        // up to this poll.
        writePending();
        pending_ = RecordedFrame{};
        InputFrame& input = pending_->input;
        input.mouseX = mouse.x;
        input.mouseY = mouse.y;
        input.buttons = mouse.buttons;
        // Asks the inner backend directly: this class's own timerSeconds() would also list the
        // poll's time among the program's clock readings.
        input.clockSeconds = inner_->timerSeconds();
        input.wheelX = mouse.wheelX;
        input.wheelY = mouse.wheelY;
        if (shown_) pending_->picture = pictureFingerprint(*shown_);
        // Cleared so that a poll with nothing newly presented before it records no picture.
        shown_ = nullptr;
        pendingChanged();
        return mouse;
    }

    std::string pollKey() override {
        std::string key = inner_->pollKey();
        // Keys read before the first poll reach the program but are not recorded, as there is no
        // frame to hold them.
        if (!key.empty() && pending_) {
            pending_->input.keys.push_back(key);
            pendingChanged();
        }
        return key;
    }

    void sleepMs(int milliseconds) override { inner_->sleepMs(milliseconds); }
    void setTitle(const std::string& utf8Title) override { inner_->setTitle(utf8Title); }
    void waitForInput(int milliseconds, int longestMs) override { inner_->waitForInput(milliseconds, longestMs); }

    double timerSeconds() override {
        const double seconds = inner_->timerSeconds();
        // As with keys, a reading made before the first poll is passed on without being recorded.
        if (pending_) {
            pending_->clockReadings.push_back(seconds);
            pendingChanged();
        }
        return seconds;
    }

#ifdef RGUI_RECORDING_CRASH_LINE
    // Called from a signal handler: only write(2) and the prepared bytes.
    void writeCrashLine() const {
        // Zero means that no line is waiting or that the buffer is being rewritten.
        if (crashLineLength_ == 0) return;
        const ssize_t written = ::write(fileno(file_), crashLine_, crashLineLength_);
        (void)written;
    }
#endif

private:
    void writePending() {
        if (!pending_) return;
        const std::string line = formatRecordedFrame(*pending_) + '\n';
        pending_.reset();
        // Withdrawn before the line goes to the file, so that a crash during the write does not
        // append the same line again.
        crashLineLength_ = 0;
        std::fputs(line.c_str(), file_);
        // Flushing each line leaves stdio's buffer empty, so the handler's direct write lands
        // behind the earlier lines.
        std::fflush(file_);
    }

    // Keeps the line of the poll in progress ready for a crash.
    void pendingChanged() {
        // The length is zero while the bytes change and is set again last, so a signal arriving in
        // between finds no line instead of a half-copied one.
        crashLineLength_ = 0;
        const std::string line = formatRecordedFrame(*pending_) + '\n';
        if (line.size() > sizeof crashLine_) return;  // too long to keep; the crash loses this one poll
        std::memcpy(crashLine_, line.data(), line.size());
        crashLineLength_ = line.size();
    }

    std::unique_ptr<DisplayBackend> inner_;
    std::FILE* file_;
    // Empty until the first poll; afterwards it holds the latest poll, whose line is not in the
    // file yet.
    std::optional<RecordedFrame> pending_;
    const Image* shown_ = nullptr;
    // A fixed array inside the object, because the handler must not allocate or format anything.
    char crashLine_[4096];
    volatile std::size_t crashLineLength_ = 0;
};

#ifdef RGUI_RECORDING_CRASH_LINE
void onCrash(int signal) {
    // The exchange hands the recording out once, so a further crash signal cannot write the line
    // twice.
    if (RecordingBackend* recording = crashingRecording.exchange(nullptr)) recording->writeCrashLine();
    // The program's earlier handler (or the default) takes over: a fault
    // repeats at once, abort() raises again.
    for (std::size_t i = 0; i < std::size(CrashSignals); ++i)
        sigaction(CrashSignals[i], &previousActions[i], nullptr);
    // In practice this is SIGABRT. The signal is blocked while its handler runs, so the raised one
    // arrives on return and meets the restored action.
    if (signal != SIGSEGV && signal != SIGBUS && signal != SIGFPE && signal != SIGILL) raise(signal);
}
#endif

}  // namespace

// With duplicate names the first note wins. The pointer leads into notes and is valid only while
// that vector is unchanged.
const std::string* Recording::note(std::string_view name) const {
    for (const RecordingNote& note : notes)
        if (note.name == name) return &note.value;
    return nullptr;
}

Recording parseRecording(std::string_view text) {
    Recording recording;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank lines and comments are skipped, so the numbers match those of a
        // text editor.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const bool lastLineCut = end == std::string_view::npos;
        std::string_view line = text.substr(0, end);
        text.remove_prefix(lastLineCut ? text.size() : end + 1);
        // Accepts files whose lines end in \r\n. A \r belonging to a note's value is unaffected,
        // as it is written as an escape.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        std::string why;
        if (line[first] == '@') {
            const std::string_view rest = line.substr(first + 1);
            const std::size_t space = rest.find(' ');
            // The name ends at the first space and the rest is the value, further spaces included.
            // Without a space the value is empty, which is how makeRecordingBackend writes an
            // empty one.
            const std::string_view name = rest.substr(0, space);
            const std::optional<std::string> value =
                unescapeValue(space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1));
            if (!name.empty() && value) {
                recording.notes.push_back({std::string(name), *value});
                continue;
            }
            why = "a note is \"@name value\", the value with \\r, \\n, \\t, \\\\ and \\xHH escapes";
        } else if (std::optional<RecordedFrame> frame = parseRecordedFrame(line, &why)) {
            recording.frames.push_back(std::move(*frame));
            // Kept in step with frames: entry i is the line that frame i came from.
            recording.frameLines.push_back(lineNumber);
            continue;
        }
        recording.damagedLine = lineNumber;
        // A last line without its newline counts as cut off only when it fails to parse; if it
        // reads well, it was already accepted above.
        recording.damage = lastLineCut ? "the recording ends in the middle of this line" : why;
        break;
    }
    return recording;
}

std::optional<Recording> readRecording(const std::string& path, std::string* failure) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (failure) *failure = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        if (failure) *failure = "cannot read " + path;
        return std::nullopt;
    }
    return parseRecording(text.str());
}

std::uint64_t pictureFingerprint(const Image& picture) {
    // 64-bit FNV-1a over the size and then one step per pixel's colour.
    std::uint64_t hash = 0xCBF29CE484222325u;
    constexpr std::uint64_t Prime = 0x100000001B3u;
    hash = (hash ^ static_cast<std::uint32_t>(picture.width())) * Prime;
    hash = (hash ^ static_cast<std::uint32_t>(picture.height())) * Prime;
    const Colour* pixel = picture.data();
    const std::size_t count = static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    // The mask leaves out the alpha byte, so 0xFF336699 and 0x00336699 count as the same colour.
    for (std::size_t i = 0; i < count; ++i)
        hash = (hash ^ (pixel[i] & 0x00FFFFFFu)) * Prime;
    return hash;
}

std::unique_ptr<DisplayBackend> makeRecordingBackend(std::unique_ptr<DisplayBackend> inner, const std::string& path,
                                                     const std::vector<RecordingNote>& notes, std::string* failure) {
    // Checked before the file is opened, because opening it empties an existing recording.
    if (!inner) {
        if (failure) *failure = "no backend to record";
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        if (failure) *failure = "cannot create " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::string head = RecordingHeader;
    for (const RecordingNote& note : notes) {
        // The name is written unescaped, so it must be free of spaces and line breaks for
        // parseRecording to read it back whole.
        head += '@' + note.name;
        if (!note.value.empty()) head += ' ' + escapeValue(note.value);
        head += '\n';
    }
    std::fputs(head.c_str(), file);
    // Puts the header and notes in the file before the first poll, and ahead of anything the crash
    // handler writes directly.
    std::fflush(file);
    // The backend takes over the open file and closes it in its destructor.
    return std::make_unique<RecordingBackend>(std::move(inner), file);
}

}  // namespace rgui
