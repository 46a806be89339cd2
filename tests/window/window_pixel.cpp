// Prints the colour a window shows at some of its points, as RRGGBB in hex,
// one line per point, so a script can check what the window really shows.
// Usage: window_pixel <window id> <x> <y> [<x> <y> ...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

#include "x11_pixels.hpp"

using window_test::channel;
using window_test::parse;

int main(int argc, char** argv) {
    unsigned long window = 0;
    if (argc < 4 || argc % 2 != 0 || !parse(argv[1], window)) {
        std::fprintf(stderr, "usage: window_pixel <window id> <x> <y> [<x> <y> ...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_pixel: cannot open the X display\n");
        return 1;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        std::fprintf(stderr, "window_pixel: no such window\n");
        XCloseDisplay(display);
        return 1;
    }
    int status = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        unsigned long x = 0;
        unsigned long y = 0;
        if (!parse(argv[i], x) || !parse(argv[i + 1], y) || x >= static_cast<unsigned long>(attributes.width) ||
            y >= static_cast<unsigned long>(attributes.height)) {
            std::fprintf(stderr, "window_pixel: point off the window: %s %s\n", argv[i], argv[i + 1]);
            status = 1;
            break;
        }
        XImage* image = XGetImage(display, window, static_cast<int>(x), static_cast<int>(y), 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            std::fprintf(stderr, "window_pixel: cannot read the window\n");
            status = 1;
            break;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0);
        std::printf("%02x%02x%02x\n", channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                    channel(pixel, image->blue_mask));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return status;
}
