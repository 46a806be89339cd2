#pragma once

// A clipboard owner of our own, well-behaved or hostile: it owns the
// CLIPBOARD selection on a connection and thread of its own and answers
// each request for the clipboard's text as its script says. The clipboard
// reader's test (x11_clipboard_test.cpp) and the window's paste test
// (clipboard_owner.cpp, driven by window_test.sh) both use it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace clipboard_testing {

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

// A busy virtual server refuses a connection now and then (EAGAIN).
inline Display* openDisplay() {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

// Owns the CLIPBOARD selection while it lives and answers as its script
// says. requests() counts the requests for the text, partsTaken() the parts
// the reader took (deleted), the empty one that ends a transfer included;
// lost() tells that another client took the clipboard. `report`, when
// given, hears of each request ("asked <count>") and of the loss ("lost")
// as they happen, on the owner's thread.
class ClipboardOwner {
public:
    explicit ClipboardOwner(OwnerScript script, std::function<void(const std::string&)> report = {})
        : script_(std::move(script)), report_(std::move(report)) {
        // A reader that gives up destroys the window the owner writes to;
        // Xlib's own handler would end the whole program for it.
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
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    bool ready() const { return display_ != nullptr; }
    Window window() const { return window_; }
    int requests() const { return requests_; }
    int partsTaken() const { return partsTaken_; }
    bool transferEnded() const { return transferEnded_; }
    bool lost() const { return lost_; }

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
            if (event.type == SelectionRequest) {
                ++requests_;
                if (report_) report_("asked " + std::to_string(requests_));
                answer(event.xselectionrequest);
            }
            if (event.type == SelectionClear && event.xselectionclear.window == window_) {
                lost_ = true;
                if (report_) report_("lost");
            }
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
    std::function<void(const std::string&)> report_;
    Display* display_ = nullptr;
    Atom clipboard_ = None, utf8_ = None, incremental_ = None;
    Window window_ = None;
    Window requestor_ = None;
    Atom property_ = None;
    std::size_t nextPart_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<int> partsTaken_{0};
    std::atomic<bool> transferEnded_{false};
    std::atomic<bool> lost_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace clipboard_testing
