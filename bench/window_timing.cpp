// Times real windows from outside, through the X server: how long a program
// takes to show its first picture, and how long a mouse press takes to change
// the picture. Used by measure_performance.py.
//
//   window_timing start <title> <program> [arguments...]
//       starts the program and prints "pid <pid>" and "first_picture_ms <ms>":
//       the time from starting it to the first moment its window, titled
//       <title>, shows a pixel that is not black. The program keeps running.
//   window_timing click <title> <x> <y> <count> <pause_ms> [<rest_ms>]
//       presses and releases the left button <count> times at window pixel
//       (x, y) and prints "click_ms <ms>" for each press: from sending the
//       press until the pixels around (x, y) differ from before it. The
//       button stays down <pause_ms>; before each press the program rests
//       <rest_ms> (default <pause_ms>) with nothing happening, so the press
//       finds it as a user's first click after a pause would.
//   window_timing pause_loop
//       does nothing but pause 11 ms at a time, as an idle game's main loop
//       does, until it is ended: what waking up alone costs on this machine.
//   window_timing checksum <title>
//       prints "checksum <hex>" of all the window's pixels, so that a caller
//       can tell whether the picture changed.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Window findWindow(Display* display, Window parent, const std::string& title) {
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            XWindowAttributes attributes;
            if (title == name && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        if (found == 0) found = findWindow(display, children[i], title);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The pixels of a small square, or nothing while the window cannot be read.
std::vector<unsigned long> readSquare(Display* display, Window window, int x, int y, int size) {
    std::vector<unsigned long> pixels;
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XImage* image =
        XGetImage(display, window, x, y, static_cast<unsigned>(size), static_cast<unsigned>(size), AllPlanes, ZPixmap);
    XSetErrorHandler(previous);
    if (image == nullptr) return pixels;
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
}

int start(Display* display, const std::string& title, char** command) {
    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        // The program's output is not ours: a caller reading ours to its
        // end must not wait for the program too.
        const int nowhere = open("/dev/null", O_WRONLY);
        if (nowhere >= 0) {
            dup2(nowhere, STDOUT_FILENO);
            dup2(nowhere, STDERR_FILENO);
        }
        execvp(command[0], command);
        _exit(127);
    }
    std::printf("pid %d\n", static_cast<int>(pid));
    std::fflush(stdout);
    Window window = 0;
    while (millisecondsSince(started) < 20000) {
        if (window == 0) window = findWindow(display, DefaultRootWindow(display), title);
        if (window != 0) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, window, &attributes) != 0) {
                const std::vector<unsigned long> middle =
                    readSquare(display, window, attributes.width / 2 - 8, attributes.height / 2 - 8, 16);
                for (unsigned long pixel : middle) {
                    if (pixel != 0) {
                        std::printf("first_picture_ms %.3f\n", millisecondsSince(started));
                        return 0;
                    }
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::fprintf(stderr, "window_timing: no picture from %s within 20 s\n", command[0]);
    return 1;
}

int click(Display* display, const std::string& title, int x, int y, int count, int pauseMs, int restMs) {
    const Window window = findWindow(display, DefaultRootWindow(display), title);
    if (window == 0) {
        std::fprintf(stderr, "window_timing: no window titled '%s'\n", title.c_str());
        return 1;
    }
    int screenX = 0;
    int screenY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &screenX, &screenY, &child);
    XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime);
    XSync(display, False);
    constexpr int Square = 16;
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(restMs));
        const std::vector<unsigned long> before = readSquare(display, window, x - Square / 2, y - Square / 2, Square);
        const Clock::time_point pressed = Clock::now();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
        bool changed = false;
        while (!changed && millisecondsSince(pressed) < 2000)
            changed = readSquare(display, window, x - Square / 2, y - Square / 2, Square) != before;
        const double latency = millisecondsSince(pressed);
        if (changed)
            std::printf("click_ms %.3f\n", latency);
        else
            std::printf("click_missed\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    return 0;
}

int checksum(Display* display, const std::string& title) {
    const Window window = findWindow(display, DefaultRootWindow(display), title);
    XWindowAttributes attributes;
    if (window == 0 || XGetWindowAttributes(display, window, &attributes) == 0) {
        std::fprintf(stderr, "window_timing: no window titled '%s'\n", title.c_str());
        return 1;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return 1;
    unsigned long long hash = 1469598103934665603ull;  // FNV-1a
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            hash ^= XGetPixel(image, x, y) & 0xFFFFFFu;
            hash *= 1099511628211ull;
        }
    XDestroyImage(image);
    std::printf("checksum %016llx\n", hash);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "pause_loop") == 0) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(11));
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_timing: cannot open the display\n");
        return 1;
    }
    int status = 2;
    if (argc >= 4 && std::strcmp(argv[1], "start") == 0) {
        status = start(display, argv[2], argv + 3);
    } else if ((argc == 7 || argc == 8) && std::strcmp(argv[1], "click") == 0) {
        const int pauseMs = std::atoi(argv[6]);
        status = click(display, argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), pauseMs,
                       argc == 8 ? std::atoi(argv[7]) : pauseMs);
    } else if (argc == 3 && std::strcmp(argv[1], "checksum") == 0) {
        status = checksum(display, argv[2]);
    } else {
        std::fprintf(stderr,
                     "usage: window_timing start <title> <program> [arguments...]\n"
                     "       window_timing click <title> <x> <y> <count> <pause_ms> [<rest_ms>]\n"
                     "       window_timing checksum <title>\n");
    }
    XCloseDisplay(display);
    return status;
}
