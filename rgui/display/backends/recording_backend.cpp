// The recording backend: wraps another backend and writes, poll by poll,
// what the program received from it, in the text form of recording.cpp.
// A crash completes the poll in progress before the program ends.

#include <rgui/display/backends/recording.hpp>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <csignal>
#define RGUI_RECORDING_CRASH_LINE 1
#endif

namespace rgui {
namespace {

class RecordingBackend;

#ifdef RGUI_RECORDING_CRASH_LINE
// The recording to complete when the program crashes; one display service,
// so at most one at a time.
std::atomic<RecordingBackend*> crashingRecording{nullptr};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousActions[std::size(CrashSignals)];
void onCrash(int signal, siginfo_t* info, void* context);
#endif

// Writes all of `bytes` to `descriptor`; false when it cannot (a full disk).
bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

class RecordingBackend final : public DisplayBackend {
public:
    RecordingBackend(std::unique_ptr<DisplayBackend> inner, int descriptor, std::string path,
                     std::shared_ptr<RecordingStatus> status)
        : inner_(std::move(inner)), descriptor_(descriptor), path_(std::move(path)), status_(std::move(status)) {
#ifdef RGUI_RECORDING_CRASH_LINE
        RecordingBackend* none = nullptr;
        if (crashingRecording.compare_exchange_strong(none, this)) {
            struct sigaction action {};
            action.sa_sigaction = onCrash;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            for (std::size_t i = 0; i < std::size(CrashSignals); ++i)
                sigaction(CrashSignals[i], &action, &previousActions[i]);
        }
#endif
    }

    ~RecordingBackend() override {
#ifdef RGUI_RECORDING_CRASH_LINE
        RecordingBackend* self = this;
        if (crashingRecording.compare_exchange_strong(self, nullptr)) {
            for (std::size_t i = 0; i < std::size(CrashSignals); ++i)
                sigaction(CrashSignals[i], &previousActions[i], nullptr);
        }
#endif
        writePending();
        if (::close(descriptor_) != 0 && errno != EINTR) stop();
    }

    bool open(int width, int height, std::string& failure) override { return inner_->open(width, height, failure); }
    bool inputExhausted() override { return inner_->inputExhausted(); }
    void accessTreeChanged(const AccessTree& tree) override { inner_->accessTreeChanged(tree); }
    void accessAnnounce(const std::string& utf8Text) override { inner_->accessAnnounce(utf8Text); }
    void wake() override { inner_->wake(); }
    void present(const Image& picture) override {
        inner_->present(picture);
        shown_ = &picture;
    }
    void presentChanged(const Image& picture, std::span<const PixelRect> changed) override {
        inner_->presentChanged(picture, changed);
        shown_ = &picture;
    }

    MouseState pollMouse() override {
        const MouseState mouse = inner_->pollMouse();
        writePending();
        pending_ = RecordedFrame{};
        InputFrame& input = pending_->input;
        input.mouseX = mouse.x;
        input.mouseY = mouse.y;
        input.buttons = mouse.buttons;
        input.clockSeconds = inner_->timerSeconds();
        input.wheelX = mouse.wheelX;
        input.wheelY = mouse.wheelY;
        if (shown_) pending_->picture = pictureFingerprint(*shown_);
        shown_ = nullptr;
        pendingChanged();
        return mouse;
    }

    std::string pollKey() override {
        std::string key = inner_->pollKey();
        if (!key.empty() && pending_) {
            pending_->input.keys.push_back(key);
            pendingChanged();
        }
        return key;
    }

    std::string pollPastedKey() override {
        std::string key = inner_->pollPastedKey();
        if (!key.empty() && pending_) {
            InputFrame& input = pending_->input;
            input.keys.push_back(key);
            input.pasted.resize(input.keys.size());
            input.pasted.back() = true;
            pendingChanged();
        }
        return key;
    }

    void setTextRoom(int characters) override { inner_->setTextRoom(characters); }
    void setClipboardText(const std::string& utf8Text) override { inner_->setClipboardText(utf8Text); }

    void sleepMs(int milliseconds) override { inner_->sleepMs(milliseconds); }
    void setTitle(const std::string& utf8Title) override { inner_->setTitle(utf8Title); }
    void waitForInput(int milliseconds, int longestMs) override { inner_->waitForInput(milliseconds, longestMs); }

    double timerSeconds() override {
        const double seconds = inner_->timerSeconds();
        if (pending_) {
            pending_->clockReadings.push_back(seconds);
            pendingChanged();
        }
        return seconds;
    }

#ifdef RGUI_RECORDING_CRASH_LINE
    // Called from a signal handler: only write(2) and the prepared bytes.
    void writeCrashLine() const {
        if (crashLineLength_ == 0) return;
        const ssize_t written = ::write(descriptor_, crashLine_, crashLineLength_);
        (void)written;
    }
#endif

private:
    void writePending() {
        if (!pending_) return;
        const std::string line = formatRecordedFrame(*pending_) + '\n';
        pending_.reset();
        crashLineLength_ = 0;
        if (!stopped_ && !writeAll(descriptor_, line)) stop();
    }

    // A line could not be written: the recording ends here, the program
    // goes on, and the status says why.
    void stop() {
        if (stopped_) return;
        stopped_ = true;
        crashLineLength_ = 0;
        if (status_) {
            status_->complete = false;
            status_->failure = "cannot write " + path_ + ": " + std::strerror(errno);
        }
    }

    // Keeps the line of the poll in progress ready for a crash.
    void pendingChanged() {
        crashLineLength_ = 0;
        if (stopped_) return;
        const std::string line = formatRecordedFrame(*pending_) + '\n';
        if (line.size() > sizeof crashLine_) return;  // too long to keep; the crash loses this one poll
        std::memcpy(crashLine_, line.data(), line.size());
        crashLineLength_ = line.size();
    }

    std::unique_ptr<DisplayBackend> inner_;
    int descriptor_;
    std::string path_;
    std::shared_ptr<RecordingStatus> status_;
    bool stopped_ = false;
    std::optional<RecordedFrame> pending_;
    const Image* shown_ = nullptr;
    char crashLine_[4096];
    volatile std::size_t crashLineLength_ = 0;
};

#ifdef RGUI_RECORDING_CRASH_LINE
void onCrash(int signal, siginfo_t* info, void*) {
    if (RecordingBackend* recording = crashingRecording.exchange(nullptr)) recording->writeCrashLine();
    // The program's earlier handler (or the default) takes over. A fault the
    // processor raised repeats at once when the handler returns; a signal
    // sent by a process (kill, abort) is raised again, since returning would
    // let the program run on past its recording's last line.
    for (std::size_t i = 0; i < std::size(CrashSignals); ++i)
        sigaction(CrashSignals[i], &previousActions[i], nullptr);
    const bool fault = signal != SIGABRT && info != nullptr && info->si_code > 0;
    if (!fault) raise(signal);
}
#endif

}  // namespace

std::unique_ptr<DisplayBackend> makeRecordingBackend(std::unique_ptr<DisplayBackend> inner, const std::string& path,
                                                     const std::vector<RecordingNote>& notes, std::string* failure,
                                                     std::shared_ptr<RecordingStatus> status) {
    if (!inner) {
        if (failure) *failure = "no backend to record";
        return nullptr;
    }
    // Opened without waiting (a pipe nobody reads would hold the program
    // before its window opened) and only when it is a regular file: a
    // recording into a pipe would stop the program when the reader lags or
    // leaves. Emptied only once that is known.
    // Whatever is there and not a regular file is named so, whether opening
    // it failed (a pipe nobody reads, a directory) or not (a pipe with a reader).
    const std::string notRegular = "cannot record into " + path + ": not a regular file";
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat info {};
    if (descriptor < 0) {
        const int openError = errno;
        if (failure)
            *failure = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)
                           ? notRegular
                           : "cannot create " + path + ": " + std::strerror(openError);
        return nullptr;
    }
    const auto refuse = [&](const std::string& why) -> std::unique_ptr<DisplayBackend> {
        ::close(descriptor);
        if (failure) *failure = why;
        return nullptr;
    };
    if (::fstat(descriptor, &info) != 0) return refuse("cannot create " + path + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return refuse(notRegular);
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(descriptor, 0) != 0)
        return refuse("cannot create " + path + ": " + std::strerror(errno));
    if (!writeAll(descriptor, formatRecordingHead(notes))) return refuse("cannot write " + path + ": " + std::strerror(errno));
    return std::make_unique<RecordingBackend>(std::move(inner), descriptor, path, std::move(status));
}

}  // namespace rgui
