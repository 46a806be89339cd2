// The clipboard's text read as an X client of its own: ask the owner to
// convert the CLIPBOARD selection to UTF8_STRING into a property of a
// hidden window, then read that property, or, when the owner answers with
// the INCR type, read the parts it puts there one after the other, each
// asked for by deleting the last.

#include <rgui/display/backends/sdl/internal/x11_clipboard.hpp>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace rgui {
namespace {

using Clock = std::chrono::steady_clock;

// Longest property read at once, in 32-bit units as X counts them.
constexpr long MostUnitsPerRead = 1L << 20;

// How often, and how far apart, a refused connection is tried.
constexpr int ConnectionAttempts = 5;
constexpr auto ConnectionRetryPause = std::chrono::milliseconds(20);

// The names a clipboard read uses, asked of the server once.
struct ClipboardAtoms {
    explicit ClipboardAtoms(Display* display)
        : clipboard(XInternAtom(display, "CLIPBOARD", False)),
          utf8(XInternAtom(display, "UTF8_STRING", False)),
          incremental(XInternAtom(display, "INCR", False)),
          property(XInternAtom(display, "RGUI_CLIPBOARD", False)) {}
    Atom clipboard;
    Atom utf8;
    Atom incremental;
    // Where the owner puts the text, on the reading window.
    Atom property;
};

// One read of the clipboard into a property of `window`, a window of this
// read alone: events left over from an earlier read that gave up (a late
// answer, a late part) name that read's window and are passed over.
class ClipboardTransfer {
public:
    ClipboardTransfer(Display* display, Window window, const ClipboardAtoms& atoms, const X11ClipboardLimits& limits)
        : display_(display),
          window_(window),
          limits_(limits),
          atoms_(atoms),
          wholeDeadline_(Clock::now() + limits.wholePatience) {}

    std::optional<std::string> read() {
        if (XGetSelectionOwner(display_, atoms_.clipboard) == None) return std::string();
        // Each part of an INCR transfer is announced as a new value of the
        // property.
        XSelectInput(display_, window_, PropertyChangeMask);
        XConvertSelection(display_, atoms_.clipboard, atoms_.utf8, atoms_.property, window_, CurrentTime);
        XFlush(display_);

        const Clock::time_point answerDeadline = stepDeadline();
        XEvent event;
        do {
            if (!nextEvent(event, answerDeadline)) return std::nullopt;
        } while (event.type != SelectionNotify || event.xselection.requestor != window_);
        // The owner could not give the text in this form.
        if (event.xselection.property == None) return std::string();

        const std::optional<Taken> answer = takeProperty();
        if (!answer) return std::string();
        if (answer->type == atoms_.incremental) return readParts();
        return std::move(text_);
    }

private:
    struct Taken {
        Atom type = None;
        bool empty = false;  // no bytes at all: the end of an INCR transfer
    };

    // Reads the property into text_ up to what is kept, and deletes it;
    // nullopt when it is not there.
    std::optional<Taken> takeProperty() {
        Taken taken;
        const std::size_t wanted = limits_.keepBytes - std::min(limits_.keepBytes, text_.size());
        const long units = static_cast<long>(std::min<std::size_t>(wanted / 4 + 1, MostUnitsPerRead));
        int format = 0;
        unsigned long items = 0;
        unsigned long bytesAfter = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window_, atoms_.property, 0, units, False, AnyPropertyType, &taken.type,
                               &format, &items, &bytesAfter, &data) != Success)
            return std::nullopt;
        const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
        if (taken.type == None) return std::nullopt;
        taken.empty = items == 0 && bytesAfter == 0;
        // Text comes as bytes (format 8); the INCR announcement's size, a
        // 32-bit number, is not text.
        if (format == 8 && taken.type != atoms_.incremental && data != nullptr) {
            const std::size_t room = limits_.keepBytes - std::min(limits_.keepBytes, text_.size());
            text_.append(reinterpret_cast<const char*>(data), std::min<std::size_t>(items, room));
        }
        // Deleting it asks an INCR owner for the next part.
        XDeleteProperty(display_, window_, atoms_.property);
        XFlush(display_);
        return taken;
    }

    // The parts of an INCR transfer, up to the empty one that ends it. Parts
    // beyond what is kept are still taken (only their size is read), so the
    // owner finishes, unless the whole transfer takes too long.
    std::optional<std::string> readParts() {
        Clock::time_point partDeadline = stepDeadline();
        XEvent event;
        while (nextEvent(event, partDeadline)) {
            if (event.type != PropertyNotify || event.xproperty.window != window_ ||
                event.xproperty.atom != atoms_.property || event.xproperty.state != PropertyNewValue)
                continue;
            const std::optional<Taken> part = takeProperty();
            if (!part) continue;
            if (part->empty) break;
            partDeadline = stepDeadline();
        }
        return std::move(text_);
    }

    // When the owner's next step is late: after the step's patience, and
    // never past the whole transfer's deadline.
    Clock::time_point stepDeadline() const { return std::min(Clock::now() + limits_.stepPatience, wholeDeadline_); }

    // The next event for this connection, waiting up to the deadline. False
    // when none came.
    bool nextEvent(XEvent& event, Clock::time_point deadline) {
        while (XPending(display_) == 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left.count()));
        }
        XNextEvent(display_, &event);
        return true;
    }

    Display* display_;
    const Window window_;
    const X11ClipboardLimits& limits_;
    const ClipboardAtoms& atoms_;
    const Clock::time_point wholeDeadline_;
    std::string text_;
};

}  // namespace

struct X11Clipboard::Connection {
    struct Closer {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };
    explicit Connection(Display* opened) : display(opened), atoms(opened) {}
    ~Connection() {
        if (lastWindow != None) XDestroyWindow(display.get(), lastWindow);
    }
    std::unique_ptr<Display, Closer> display;
    ClipboardAtoms atoms;
    // The window of the last read. It stays until the next read, so that
    // an owner answering after the read gave up writes to a window that is
    // still there: an owner may not survive the error (SDL's error handler
    // ends the program, and the owner may be the program itself).
    Window lastWindow = None;
};

X11Clipboard::X11Clipboard(const std::string& displayName) {
    Display* display = nullptr;
    for (int attempt = 0; display == nullptr && attempt < ConnectionAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(ConnectionRetryPause);
        display = XOpenDisplay(displayName.c_str());
    }
    if (display != nullptr) connection_ = std::make_unique<Connection>(display);
}

X11Clipboard::~X11Clipboard() = default;

std::optional<std::string> X11Clipboard::read(const X11ClipboardLimits& limits) {
    if (!connection_) return std::nullopt;
    Display* display = connection_->display.get();
    if (connection_->lastWindow != None) XDestroyWindow(display, connection_->lastWindow);
    connection_->lastWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    return ClipboardTransfer(display, connection_->lastWindow, connection_->atoms, limits).read();
}

bool X11Clipboard::ownedBy(unsigned long window) {
    if (!connection_) return false;
    return XGetSelectionOwner(connection_->display.get(), connection_->atoms.clipboard) == window;
}

}  // namespace rgui
