#pragma once

// The rest watch: telling when a program is waiting for its user, so that its
// pauses may wait for input instead of waking it again and again for nothing
// (see sleepMs in display.hpp). The display service tells the watch what the
// program did between two pauses; nothing else uses this header. Not
// installed, and hidden from the shared library's interface.

#include <rgui/display/display.hpp>

namespace rgui {

class [[gnu::visibility("hidden")]] RestWatch {
public:
    void reset() { *this = RestWatch{}; }
    // The program polled the mouse: a pointer that moved, a button that
    // changed or a turn of the wheel is input, and so is a button held
    // down, which a program may act on in every pass.
    void mousePolled(const MouseState& mouse) {
        if (mouse != lastMouse_ || mouse.buttons != 0 || mouse.wheelX != 0 || mouse.wheelY != 0) active_ = true;
        lastMouse_ = mouse;
    }
    // A key read, a change shown or the clock read: the program did
    // something it can tell from resting.
    void activity() { active_ = true; }
    // The program pauses `milliseconds`, with `presents` pictures shown
    // since the screen opened. True when the pause may wait for input:
    // nothing happened in this pass (a picture shown is a change), nor in
    // the passes before it for at least QuietBeforeInputWaitMs of the pauses
    // they asked for.
    bool pauseMayWait(int milliseconds, int presents) {
        if (presents != presentsAtPause_) {
            presentsAtPause_ = presents;
            active_ = true;
        }
        if (active_) {
            active_ = false;
            quietMs_ = 0;
            return false;
        }
        if (quietMs_ >= QuietBeforeInputWaitMs) return true;
        quietMs_ += milliseconds;
        return false;
    }

private:
    MouseState lastMouse_;
    bool active_ = false;
    // The pauses asked for since the program last did anything, added up.
    int quietMs_ = 0;
    // The pictures shown by the latest pause.
    int presentsAtPause_ = 0;
};

}  // namespace rgui
